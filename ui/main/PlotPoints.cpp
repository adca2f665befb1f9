/*
 * Keeps the rings over the plot in step with the drawn view and turns pointer, click and key input
 * into picks of a ring. A drawing only marks a finding as due and queues it; input that comes
 * sooner runs it through FindNow, and the queued call then finds nothing due. Find fills shown_
 * and the marks in one loop, so an index into one serves the other. While a ring is picked, the
 * canvas carries its label as accessible description, and Unpick puts the saved one back.
 */
#include "ui/main/PlotPoints.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

#include "ui/main/PointsInView.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRequest.h"
#include "ui/plot/PointMarks.h"

PlotPoints::PlotPoints(PlotCanvas& canvas, QAction& option, PointsHost& host, QObject* parent)
    : QObject(parent),
      canvas_(canvas),
      option_(option),
      host_(host),
      marks_(new PointMarksView(canvas)) {
  canvas.installEventFilter(this);
  connect(&option, &QAction::toggled, this, [this](bool on) { OptionToggled(on); });
  connect(&canvas, &PlotCanvas::Moved, this, [this](Qt::MouseButtons buttons, float X, float Y) {
    if (buttons == Qt::NoButton) PointerMoved(X, Y);
  });
}

void PlotPoints::ViewDrawn() {
  if (!option_.isChecked()) return;
  due_ = true;
  // Several drawings before the timer fires share one finding, made on the last of them.
  if (scheduled_) return;
  scheduled_ = true;
  // After the events queued now, among them the repaint that shows the plot.
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    FindNow();
  });
}

void PlotPoints::FindNow() {
  if (!due_) return;
  due_ = false;
  Find();
}

void PlotPoints::OptionToggled(bool on) {
  if (on) {
    // After the menu that may have been chosen from is gone, and with it the
    // status line it gives back.
    ViewDrawn();
    return;
  }
  due_ = false;
  Unpick();
  shown_.clear();
  marks_->Clear();
  // Forgotten here, so that switching the option on again tells of the same kinds once more.
  saidTooMany_.clear();
}

void PlotPoints::Find() {
  // Done while the old marks still stand, so the plot's own description is back before the picked
  // ring is replaced.
  Unpick();
  shown_.clear();
  const int slot = host_.CurrentSlot();
  if (!option_.isChecked() || slot < 0 || !host_.EntryTicked(slot)) {
    marks_->Clear();
    return;
  }
  std::vector<PointsPartner> partners;
  for (int entry = 0; entry < host_.EntryCount(); ++entry) {
    if (entry != slot && host_.EntryTicked(entry)) {
      partners.push_back(PointsPartner{entry, host_.EntryText(entry)});
    }
  }
  const PointsInView found =
      FindPointsInView(host_.DrawnView(), canvas_.World().PixelWidth(), slot, partners);
  std::vector<PointMark> marks;
  for (const PointInView& point : found.points) {
    marks.push_back(PointMark{point.x, point.y, point.label});
    shown_.push_back(Shown{point.x, point.y, point.status});
  }
  marks_->SetMarks(std::move(marks));

  // Told once, until the kinds beyond the limit change.
  if (!found.tooMany.isEmpty() && found.tooMany != saidTooMany_) {
    host_.ShowStatus(TooManyText(found.tooMany));
  }
  // Stored even when empty: "нули" in two findings running is told once, but is told again after a
  // finding with nothing over the limit.
  saidTooMany_ = found.tooMany;
}

void PlotPoints::PickMark(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= marks_->Marks().size()) return;
  // Saved only on the first pick; going straight from ring to ring would otherwise save the first
  // ring's label as the plot's own description.
  if (!picked_) description_ = canvas_.accessibleDescription();
  picked_ = true;
  marks_->Pick(index);
  canvas_.setAccessibleDescription(marks_->Marks()[static_cast<std::size_t>(index)].label);
}

void PlotPoints::Unpick() {
  if (!picked_) return;
  picked_ = false;
  marks_->Pick(-1);
  canvas_.setAccessibleDescription(description_);
}

void PlotPoints::PointerMoved(float X, float Y) {
  if (!option_.isChecked()) return;
  FindNow();
  const int near = marks_->MarkNear(canvas_.LogicalAt(X, Y), kPickReach);
  if (near >= 0) {
    PickMark(near);
  } else {
    Unpick();
  }
}

bool PlotPoints::Clicked(float X, float Y) {
  if (!option_.isChecked()) return false;
  // Brings shown_ up to the drawn view before an index into it is used.
  FindNow();
  const int near = marks_->MarkNear(canvas_.LogicalAt(X, Y), kPickReach);
  if (near < 0) return false;
  const Shown& point = shown_[static_cast<std::size_t>(near)];
  host_.MarkPointOfInterest(point.x, point.y);
  host_.ShowStatus(point.status);
  return true;
}

// Page Down and Page Up: the next point right or left of the keyboard
// cursor, or the first or the last one while the cursor is not shown.
bool PlotPoints::StepKey(bool forward) {
  FindNow();
  const std::vector<PointMark>& marks = marks_->Marks();
  if (marks.empty()) return true;
  int target = forward ? 0 : static_cast<int>(marks.size()) - 1;
  float cx = 0.0f;
  float cy = 0.0f;
  if (host_.CursorShownAt(cx, cy)) {
    const int picked = marks_->Picked();
    // MoveCursorTo was given singles, so the mark is rounded the same way before comparing. On the
    // picked ring the step goes by index, which also reaches a neighbour whose x rounds to the
    // same single.
    const bool onPicked = picked >= 0 && SaturateToSingle(marks[picked].x) == cx &&
                          SaturateToSingle(marks[picked].y) == cy;
    if (onPicked) {
      target = picked + (forward ? 1 : -1);
    } else {
      target = -1;
      for (std::size_t i = 0; i < marks.size(); ++i) {
        const float x = SaturateToSingle(marks[i].x);
        if (forward && x > cx) {
          target = static_cast<int>(i);
          break;
        }
        // No break here: the marks run in x order, so the last match is the nearest on the left.
        // With marks at 1, 2 and 3 and the cursor at 2.5, Page Down takes index 2 and Page Up
        // index 1.
        if (!forward && x < cx) target = static_cast<int>(i);
      }
    }
  }
  // Past either end nothing moves, yet the key still counts as handled and does not reach the
  // canvas.
  if (target < 0 || static_cast<std::size_t>(target) >= marks.size()) return true;
  const PointMark& mark = marks[static_cast<std::size_t>(target)];
  host_.MoveCursorTo(SaturateToSingle(mark.x), SaturateToSingle(mark.y));
  // The cursor's own description gives way to the point's.
  picked_ = false;
  // With picked_ cleared, PickMark saves the description as it stands after the cursor's move, and
  // Unpick later restores that one.
  PickMark(target);
  return true;
}

bool PlotPoints::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_ && option_.isChecked()) {
    if (event->type() == QEvent::KeyPress) {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
      if (plain && key.key() == Qt::Key_PageDown) return StepKey(true);
      if (plain && key.key() == Qt::Key_PageUp) return StepKey(false);
      // Any other key moves the cursor off the point, or leaves it.
      Unpick();
    } else if (event->type() == QEvent::Leave) {
      Unpick();
    }
  }
  return QObject::eventFilter(watched, event);
}
