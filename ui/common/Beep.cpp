/*
 * Sounds the beep through a replaceable handler kept in a function-local static, falling back to
 * Qt's when it is empty.
 */
#include "ui/common/Beep.h"

#include <QApplication>

namespace ui {
namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void Beep() {
  if (Handler()) {
    Handler()();
  } else {
    QApplication::beep();
  }
}

void SetBeepHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace ui
