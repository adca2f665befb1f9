// The keyboard on Picture1: a cursor, a world point shown with the readout
// Kursor_lbl beside it, that the keys move, zoom about and mark an interval
// with.
//   arrows              move the cursor by Mas / 20 (Ctrl: by one pixel); at
//                       the edge the view pans to keep it inside
//   + and -             zoom in and out about the cursor, as clicks there do
//   Home                re-centre on the origin, as CentrOsei_cmnd does
//   Shift+Left/Right    mark an interval from the cursor, with the markers of
//                       a right drag; as in a text field, further Shift+arrows
//                       extend it from the same start, and an arrow without
//                       Shift drops it
//   Menu, Shift+F10     the analysis menu for the marked interval
//   Esc                 drop the marked interval
// Enter, Tab and F1 pass on as on any control; Enter drops a marked interval
// first, since the redraw it brings would leave the markers behind. The
// cursor starts at the centre of the view when the plot gets the focus from
// the keyboard; + and -, Home and the mouse on the plot drop a marked
// interval, and the mouse hides the cursor until the next key.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include "formula/F_mdl.h"
#include "ui/common/Beep.h"
#include "ui/main/CursorOps.h"
#include "ui/main/GestureHost.h"
#include "ui/main/IntervalText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/PlotGestures.h"
#include "ui/main/ViewState.h"
#include "ui/main/ViewText.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace {

const QString kDescriptionSeparator = QStringLiteral("; ");
const QString kNoValue = QStringLiteral("нет значения");

bool FromKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

// The focus went to a popup or another window and comes back to where it was.
bool Passing(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
         reason == Qt::MenuBarFocusReason;
}

}  // namespace

bool PlotGestures::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &canvas_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (Picture1_KeyDown(static_cast<const QKeyEvent&>(*event))) return true;
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      Picture1_FocusChange(static_cast<const QFocusEvent&>(*event));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      // The mouse takes over: the keys start afresh from the centre next time.
      HideCursor();
      break;
    case QEvent::Leave:
      // The readout tells the point under the pointer only while there is one.
      if (!state_.MouseIsDown) HidePointerReadout();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool PlotGestures::Picture1_KeyDown(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (key == Qt::Key_Shift) {
    if (!event.isAutoRepeat()) markRefused_ = false;
    return false;
  }
  // A pointer gesture owns the plot until its release.
  if (state_.MouseIsDown) return false;
  const bool menuKey =
      key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier));
  if (menuKey) {
    OpenIntervalMenu();
    return true;
  }
  // Enter passes on to the default button, whose redraw the markers would
  // not follow.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && keyInterval_) DropInterval();
  if (key == Qt::Key_Escape) {
    if (!keyInterval_) return false;
    DropInterval();
    return true;
  }
  // Alt with an arrow or a sign belongs to the desktop.
  if (modifiers & Qt::AltModifier) return false;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      CursorArrow(key, modifiers);
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // "+" without Shift on most layouts
      CursorZoom(true);
      return true;
    case Qt::Key_Minus:
      CursorZoom(false);
      return true;
    case Qt::Key_Home:
      CursorHome();
      return true;
    default:
      return false;
  }
}

void PlotGestures::Picture1_FocusChange(const QFocusEvent& event) {
  if (event.gotFocus()) {
    if (FromKeyboard(event.reason())) StartCursor();
    return;
  }
  if (!Passing(event.reason())) HideCursor();
}

// Where a key finds the cursor: where it stands, or the centre of the view
// when the view no longer shows it (the view moved without it, or it was
// hidden).
cursor_ops::Point PlotGestures::KeyStart() const {
  return cursorShown_ && cursor_ops::Inside(state_, cursor_) ? cursor_ : cursor_ops::Centre(state_);
}

void PlotGestures::StartCursor() { ShowCursorAt(cursor_ops::Centre(state_)); }

// The square, the readout beside it as the pointer's, and the description a
// screen reader gives of the plot.
void PlotGestures::ShowCursorAt(cursor_ops::Point at) {
  cursor_ = at;
  cursorShown_ = true;
  square_->ShowAt(at.x, at.y);
  SetKursorText(at.x, at.y);
  PlaceKursor(at.x, at.y, true);
  readoutOf_ = Readout::Cursor;
  readout_.show();
  canvas_.setAccessibleDescription(CursorDescription(at.x));
}

void PlotGestures::HideCursor() {
  if (keyInterval_) DropInterval();
  // Its readout tells a point no longer shown.
  if (readoutOf_ == Readout::Cursor) {
    readoutOf_ = Readout::None;
    readout_.hide();
  }
  cursorShown_ = false;
  square_->HideMark();
  canvas_.setAccessibleDescription(QString());
}

// "x; y" of the current formula at the cursor's x, in the readout's numbers.
QString PlotGestures::CursorDescription(float X) const {
  const QString x = view_text::CoordinateText(X, state_.Fmt);
  double y = 0.0;
  if (!F_mdl::CalcF(host_.CurrentSlot(), static_cast<double>(X), y)) {
    return x + kDescriptionSeparator + kNoValue;
  }
  return x + kDescriptionSeparator + view_text::ValueText(y, state_.Fmt);
}

void PlotGestures::CursorArrow(int key, Qt::KeyboardModifiers modifiers) {
  cursor_ops::Point cursor = KeyStart();
  const float step = (modifiers & Qt::ControlModifier) ? canvas_.WorldWidthOf(1.0)
                                                       : state_.Mas / cursor_ops::kStepsPerSpan;
  float dx = 0.0f;
  float dy = 0.0f;
  if (key == Qt::Key_Left) dx = -step;
  if (key == Qt::Key_Right) dx = step;
  if (key == Qt::Key_Up) dy = step;
  if (key == Qt::Key_Down) dy = -step;

  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  // As in a text field: an arrow without Shift drops the interval.
  if (!shift && keyInterval_) DropInterval();
  const bool starts = shift && dx != 0.0f && !keyInterval_;
  if (starts) {
    // As the press of a right drag: a pending edit is translated silently
    // first, and only a curve that is shown can be searched.
    host_.ApplyPendingEdit();
    if (!host_.CurrentShown()) {
      if (!markRefused_) ui::Beep();
      markRefused_ = true;
      ShowCursorAt(cursor);
      return;
    }
  }
  const float anchor = cursor.x;
  const float left = state_.Xmin;
  const float bottom = state_.Ymin;
  if (!cursor_ops::Move(state_, cursor, dx, dy)) {
    ui::Beep();
    ShowCursorAt(cursor);
    return;
  }
  cursor_ = cursor;
  // The markers of an interval follow the panned view (ViewDrawn).
  if (state_.Xmin != left || state_.Ymin != bottom) host_.Prorisovka(true);
  if (starts) {
    keyInterval_ = StartInterval(anchor, cursor.x);
  } else if (shift && keyInterval_) {
    ExtendInterval(cursor.x);
  }
  ShowCursorAt(cursor);
}

// A press and release at the cursor without a move: the pending edit is
// translated silently, then the click zoom with its refusals and beeps.
void PlotGestures::CursorZoom(bool in) {
  if (keyInterval_) DropInterval();
  const cursor_ops::Point at = KeyStart();
  SettleFormula();
  ClickZoom(in, at.x, at.y);
  ShowCursorAt(at);
}

void PlotGestures::CursorHome() {
  if (keyInterval_) DropInterval();
  host_.CentreOnOrigin();
  StartCursor();
}

// The end of a right drag, at the cursor: the same menu, the same commands
// on Line1 and Line2.
void PlotGestures::OpenIntervalMenu() {
  if (!keyInterval_) {
    ui::Beep();
    return;
  }
  keyInterval_ = false;
  EndInterval(cursor_.x, cursor_.y);
}
