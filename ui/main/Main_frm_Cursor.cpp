// The keyboard on Picture1: a cursor, a world point shown with the readout
// Kursor_lbl beside it, that the keys move, zoom about and mark an interval
// with.
//   arrows              move the cursor by Mas / 20 (Ctrl: by one pixel); at
//                       the edge the view pans to keep it inside
//   + and -             zoom in and out about the cursor, as clicks there do
//   Home                re-centre on the origin, as CentrOsei_cmnd does
//   Shift+Left/Right    mark an interval from where Shift went down, with the
//                       markers of a right drag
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
#include <QListWidget>
#include <QObject>
#include <functional>
#include <utility>

#include "formula/F_mdl.h"
#include "ui/common/Beep.h"
#include "ui/main/CursorOps.h"
#include "ui/main/IntervalText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/ViewText.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace {

const QString kDescriptionSeparator = QStringLiteral("; ");
const QString kNoValue = QStringLiteral("нет значения");

// Hands the plot's events to the window before the plot sees them.
class EventRelay : public QObject {
 public:
  EventRelay(QObject* owner, std::function<bool(QEvent&)> handle)
      : QObject(owner), handle_(std::move(handle)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (handle_(*event)) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool(QEvent&)> handle_;
};

bool FromKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

// The focus went to a popup or another window and comes back to where it was.
bool Passing(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
         reason == Qt::MenuBarFocusReason;
}

// Where a key finds the cursor: where it stands, or the centre of the view
// when the view no longer shows it (the view moved without it, or it was
// hidden).
cursor_ops::Point KeyStart(const KeyboardCursor& cursor, const ViewState& state) {
  const cursor_ops::Point at{cursor.X(), cursor.Y()};
  return cursor.MarkShown() && cursor_ops::Inside(state, at) ? at : cursor_ops::Centre(state);
}

}  // namespace

void Main_frm::SetUpCursor() {
  cursor_ = new KeyboardCursor(*Picture1);
  cursor_->setObjectName(QStringLiteral("KeyboardCursor"));
  // Installed after the F1 filter, so it sees the keys first and leaves F1 alone.
  cursorKeys_ = new EventRelay(this, [this](QEvent& event) {
    switch (event.type()) {
      case QEvent::KeyPress:
        return Picture1_KeyDown(static_cast<const QKeyEvent&>(event));
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        Picture1_FocusChange(static_cast<const QFocusEvent&>(event));
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        Picture1_PointerUsed();
        return false;
      default:
        return false;
    }
  });
  Picture1->installEventFilter(cursorKeys_);
}

bool Main_frm::Picture1_KeyDown(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (key == Qt::Key_Shift) {
    if (!event.isAutoRepeat()) {
      shiftPressed_ = true;
      markRefused_ = false;
    }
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

void Main_frm::Picture1_FocusChange(const QFocusEvent& event) {
  if (event.gotFocus()) {
    if (FromKeyboard(event.reason())) StartCursor();
    return;
  }
  if (!Passing(event.reason())) HideCursor();
}

// The mouse takes over: the keys start afresh from the centre next time.
void Main_frm::Picture1_PointerUsed() { HideCursor(); }

void Main_frm::StartCursor() {
  const cursor_ops::Point centre = cursor_ops::Centre(state_);
  ShowCursorAt(centre.x, centre.y);
}

// The square, the readout beside it as the pointer's, and the description a
// screen reader gives of the plot.
void Main_frm::ShowCursorAt(float X, float Y) {
  cursor_->ShowAt(X, Y);
  SetKursorText(X, Y);
  PlaceKursor(X, Y);
  Kursor_lbl->show();
  Picture1->setAccessibleDescription(CursorDescription(X));
}

void Main_frm::HideCursor() {
  if (keyInterval_) DropInterval();
  cursor_->HideMark();
  Picture1->setAccessibleDescription(QString());
}

// "x; y" of the current formula at the cursor's x, in the readout's numbers.
QString Main_frm::CursorDescription(float X) const {
  const QString x = view_text::CoordinateText(X, state_.Fmt);
  double y = 0.0;
  if (!F_mdl::CalcF(F_lst->currentRow(), static_cast<double>(X), y)) {
    return x + kDescriptionSeparator + kNoValue;
  }
  return x + kDescriptionSeparator + view_text::ValueText(y, state_.Fmt);
}

void Main_frm::CursorArrow(int key, Qt::KeyboardModifiers modifiers) {
  cursor_ops::Point cursor = KeyStart(*cursor_, state_);
  const float step = (modifiers & Qt::ControlModifier) ? Picture1->WorldWidthOf(1.0)
                                                       : state_.Mas / cursor_ops::kStepsPerSpan;
  float dx = 0.0f;
  float dy = 0.0f;
  if (key == Qt::Key_Left) dx = -step;
  if (key == Qt::Key_Right) dx = step;
  if (key == Qt::Key_Up) dy = step;
  if (key == Qt::Key_Down) dy = -step;

  const bool marking = dx != 0.0f && (modifiers & Qt::ShiftModifier);
  const bool startsInterval = marking && (shiftPressed_ || !keyInterval_);
  if (startsInterval) {
    shiftPressed_ = false;
    if (keyInterval_) DropInterval();
    // As the press of a right drag: a pending edit is translated silently
    // first, and only a curve that is shown can be searched.
    if (state_.FEdited) ApplyChanges(false, false);
    if (!EntryTicked(F_lst->currentRow())) {
      if (!markRefused_) ui::Beep();
      markRefused_ = true;
      ShowCursorAt(cursor.x, cursor.y);
      return;
    }
  }
  const float anchor = cursor.x;
  const float left = state_.Xmin;
  const float bottom = state_.Ymin;
  if (!cursor_ops::Move(state_, cursor, dx, dy)) {
    ui::Beep();
    ShowCursorAt(cursor.x, cursor.y);
    return;
  }
  if (state_.Xmin != left || state_.Ymin != bottom) {
    Prorisovka(true);
    // The markers stand at world x: they follow the panned view.
    if (keyInterval_) {
      Picture1->PlaceMarker(*Line1, Line1->X(), state_.Ymin, state_.Ymax);
      Picture1->PlaceMarker(*Line2, Line2->X(), state_.Ymin, state_.Ymax);
    }
  }
  if (startsInterval) {
    keyInterval_ = true;
    Picture1->PlaceMarker(*Line1, anchor, state_.Ymin, state_.Ymax);
    Line1->show();
    Line2->show();
  }
  if (marking && keyInterval_) {
    Picture1->PlaceMarker(*Line2, cursor.x, state_.Ymin, state_.Ymax);
    ShowInterval(kSelectingPrefix);
  }
  ShowCursorAt(cursor.x, cursor.y);
}

// A press and release at the cursor without a move: the pending edit is
// translated silently, then the click zoom with its refusals and beeps.
void Main_frm::CursorZoom(bool in) {
  if (keyInterval_) DropInterval();
  const cursor_ops::Point at = KeyStart(*cursor_, state_);
  if (state_.FEdited) {
    ApplyChanges(false, false);
  } else {
    RefreshStatus(false);
  }
  ClickZoom(in, at.x, at.y);
  ShowCursorAt(at.x, at.y);
}

void Main_frm::CursorHome() {
  if (keyInterval_) DropInterval();
  CentrOsei_cmnd_Click();
  StartCursor();
}

// The end of a right drag, at the cursor: the same menu, the same commands
// on Line1 and Line2.
void Main_frm::OpenIntervalMenu() {
  if (!keyInterval_) {
    ui::Beep();
    return;
  }
  keyInterval_ = false;
  const float x = cursor_->X();
  const float y = cursor_->Y();
  EndSelection(x, y);
}

void Main_frm::DropInterval() {
  keyInterval_ = false;
  Line1->hide();
  Line2->hide();
  RefreshStatus(false);
}
