// Ends the process with a message when one step of a test runs far longer
// than any step may: a drawing loop that cannot end would otherwise hold the
// run until CTest's timeout without saying which step it was.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class ActionWatchdog {
 public:
  explicit ActionWatchdog(std::chrono::milliseconds limit)
      : limit_(limit), thread_([this] { Watch(); }) {}

  ~ActionWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  ActionWatchdog(const ActionWatchdog&) = delete;
  ActionWatchdog& operator=(const ActionWatchdog&) = delete;

  // A step begins; `what` is printed if it does not end in time.
  void Start(std::string what) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      what_ = std::move(what);
      deadline_ = std::chrono::steady_clock::now() + limit_;
      running_ = true;
    }
    wake_.notify_all();
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      if (!running_) {
        wake_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && running_ &&
          deadline_ == deadline && !quit_) {
        std::fprintf(stderr, "FAIL: this step did not end within %lld ms, it hangs: %s\n",
                     static_cast<long long>(limit_.count()), what_.c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string what_;
  std::chrono::steady_clock::time_point deadline_{};
  bool running_ = false;
  bool quit_ = false;
  std::thread thread_;  // last: it starts running at construction
};
