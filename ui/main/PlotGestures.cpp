// The pointer's gestures on Picture1, the interval that both hands mark, and
// the readout. Positions arrive in world units, in the frame of the last
// drawing.
#include "ui/main/PlotGestures.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/common/Beep.h"
#include "ui/common/NumberText.h"
#include "ui/common/Twips.h"
#include "ui/main/GestureHost.h"
#include "ui/main/IntervalText.h"
#include "ui/main/ViewOps.h"
#include "ui/main/ViewState.h"
#include "ui/main/ViewText.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/IntegralShade.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace {

const QString kReadoutSeparator = QStringLiteral(" ; ");

// The popup's place is kept this many logical pixels around the plotting
// area, whatever world position the release reports.
constexpr double kPopupReach = 1 << 16;

// The readout keeps this many logical pixels away from the backing of the
// found mark's (or the integral's) label.
constexpr double kLabelMargin = 3.0;

// Both readouts keep this many logical pixels inside the plot's edges, clear
// of the keyboard's focus frame.
constexpr double kReadoutInset = KeyboardCursor::kFrameWidth + 1.0;

bool SameFrame(const WorldFrame& a, const WorldFrame& b) {
  return a.Left() == b.Left() && a.Right() == b.Right() && a.Top() == b.Top() &&
         a.Bottom() == b.Bottom() && a.PixelWidth() == b.PixelWidth() &&
         a.PixelHeight() == b.PixelHeight();
}

}  // namespace

PlotGestures::PlotGestures(PlotCanvas& canvas, QLabel& readout, LineMarker& line1,
                           LineMarker& line2, ViewState& state, GestureHost& host, QObject* parent)
    : QObject(parent),
      canvas_(canvas),
      readout_(readout),
      line1_(line1),
      line2_(line2),
      state_(state),
      host_(host) {
  // The readout sits at the pointer; the plot behind it must keep receiving
  // the moves, presses and releases, as it does under the markers.
  readout_.setAttribute(Qt::WA_TransparentForMouseEvents);
  // F1 and the cursor keys work on the plot, so a click or Tab gives it the
  // keyboard focus.
  canvas_.setFocusPolicy(Qt::StrongFocus);
  square_ = new KeyboardCursor(canvas_);
  square_->setObjectName(QStringLiteral("KeyboardCursor"));
  // Its keys, focus changes, presses and the pointer's leaving; F1 passes on.
  canvas_.installEventFilter(this);
}

// --- the interval ---------------------------------------------------------

// Both markers over the whole height of the view; false when the current
// formula is not shown, since only a shown curve can be searched.
bool PlotGestures::StartInterval(float from, float to) {
  if (!host_.CurrentShown()) return false;
  canvas_.PlaceMarker(line1_, from, state_.Ymin, state_.Ymax);
  canvas_.PlaceMarker(line2_, to, state_.Ymin, state_.Ymax);
  line1_.show();
  line2_.show();
  ShowInterval(kSelectingPrefix);
  return true;
}

// Line1 keeps the start; Line2 follows.
void PlotGestures::ExtendInterval(float to) {
  canvas_.PlaceMarker(line2_, to, line2_.Y1(), line2_.Y2());
  ShowInterval(kSelectingPrefix);
}

// The press end first and the last move second, as marked, not sorted.
void PlotGestures::ShowInterval(const QString& prefix) {
  host_.EchoStatus(prefix + ui::FormatPicture(line1_.X(), state_.Fmt) + kIntervalMiddle +
                   ui::FormatPicture(line2_.X(), state_.Fmt));
}

// The status, then MainMenu at (X, Y); a dismissed menu gives the status
// line back to the formula.
void PlotGestures::EndInterval(float X, float Y) {
  ShowInterval(kSelectedPrefix);
  state_.MenuDone = false;

  // At the point: back in the widget's pixels, kept near the plot.
  QPoint at = QCursor::pos();
  const QPointF local = canvas_.LogicalAt(X, Y);
  if (std::isfinite(local.x()) && std::isfinite(local.y())) {
    at = canvas_
             .mapToGlobal(QPointF(std::clamp(local.x(), -kPopupReach, kPopupReach),
                                  std::clamp(local.y(), -kPopupReach, kPopupReach)))
             .toPoint();
  }
  // Modal: the chosen command runs inside, setting MenuDone.
  const QPointer<PlotGestures> alive(this);
  host_.PopUpMainMenu(at);
  if (!alive) return;

  if (!state_.MenuDone) host_.RefreshStatus(false);
  line1_.hide();
  line2_.hide();
}

void PlotGestures::DropInterval() {
  keyInterval_ = false;
  line1_.hide();
  line2_.hide();
  host_.RefreshStatus(false);
}

void PlotGestures::SettleFormula() {
  if (!host_.ApplyPendingEdit()) host_.RefreshStatus(false);
}

// --- the readout ----------------------------------------------------------

void PlotGestures::SetKursorText(float X, float Y) {
  readout_.setText(view_text::CoordinateText(X, state_.Fmt) + kReadoutSeparator +
                   view_text::CoordinateText(Y, state_.Fmt));
  readout_.adjustSize();
}

// Centred on the point with its bottom edge at the point, unless that would
// leave the plot or cover the found mark's label. The keyboard cursor's
// readout stands off its square, where the square stands.
void PlotGestures::PlaceKursor(float X, float Y, bool atCursor) {
  QPointF at = canvas_.LogicalAt(X, Y);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  double clearance = 0.0;
  if (atCursor) {
    at = KeyboardCursor::SquareCentre(QSizeF(canvas_.size()), at);
    clearance = KeyboardCursor::kSquareReach;
  }
  // Clear of the focus frame along the edges.
  const QPointF inset(kReadoutInset, kReadoutInset);
  std::optional<QRectF> avoid = MarkLabelBox();
  if (avoid) avoid->translate(-inset);
  const QRectF box = cursor_ops::ReadoutBox(
      QSizeF(canvas_.size()) - QSizeF(2.0 * kReadoutInset, 2.0 * kReadoutInset), at - inset,
      QSizeF(readout_.size()), avoid, clearance);
  readout_.move(static_cast<int>(std::floor(box.left() + kReadoutInset + 0.5)),
                static_cast<int>(std::floor(box.top() + kReadoutInset + 0.5)));
  readoutFrame_ = canvas_.World();
  readoutPoint_ = {X, Y};
}

void PlotGestures::MarkChanged() {
  if (readoutOf_ != Readout::None && readout_.isVisible())
    PlaceKursor(readoutPoint_.x, readoutPoint_.y, readoutOf_ == Readout::Cursor);
}

void PlotGestures::HidePointerReadout() {
  if (readoutOf_ != Readout::Pointer) return;
  readoutOf_ = Readout::None;
  readout_.hide();
}

// Where the found mark's label stands, in logical pixels, as its overlay
// paints it, widened by the readout's clearance; none while there is no mark
// or its point is out of the view, which leaves no label.
std::optional<QRectF> PlotGestures::MarkLabelBox() {
  QRectF box;
  // The shading of an integral is the other mark there can be.
  if (const auto* shade = canvas_.findChild<IntegralShadeView*>(); shade && shade->Shade()) {
    box = shade->LabelBox();
  } else {
    if (!foundMark_) foundMark_ = canvas_.findChild<FoundMarkView*>();
    if (foundMark_) box = foundMark_->LabelBox();
  }
  if (box.isEmpty()) return std::nullopt;
  const double scale = canvas_.devicePixelRatioF();
  return QRectF(box.topLeft() / scale, box.size() / scale)
      .adjusted(-kLabelMargin, -kLabelMargin, kLabelMargin, kLabelMargin);
}

void PlotGestures::ViewDrawn() {
  if (pointerDrawing_ || state_.MouseIsDown) return;
  if (keyInterval_) {
    canvas_.PlaceMarker(line1_, line1_.X(), state_.Ymin, state_.Ymax);
    canvas_.PlaceMarker(line2_, line2_.X(), state_.Ymin, state_.Ymax);
  }
  if (SameFrame(readoutFrame_, canvas_.World())) return;
  if (readoutOf_ == Readout::Pointer) {
    HidePointerReadout();
  } else if (readoutOf_ == Readout::Cursor && cursorShown_) {
    if (cursor_ops::Inside(state_, cursor_)) {
      ShowCursorAt(cursor_);
    } else {
      readoutOf_ = Readout::None;
      readout_.hide();
    }
  }
}

// --- the pointer ----------------------------------------------------------

void PlotGestures::Picture1_MouseDown(Qt::MouseButton button, float X, float Y) {
  if (state_.MouseIsDown) return;
  state_.MouseIsDown = true;
  // A wrong formula shows its error on the status line without a beep.
  SettleFormula();
  // The middle button selects like the right one.
  state_.LeftBtn = button == Qt::LeftButton;
  state_.ClickOnly = true;
  state_.X0 = X;
  state_.Y0 = Y;
}

void PlotGestures::Picture1_MouseMove(float X, float Y) {
  if (!state_.MouseIsDown) {
    SetKursorText(X, Y);
    PlaceKursor(X, Y);
    readoutOf_ = Readout::Pointer;
    readout_.show();
    return;
  }

  if (state_.LeftBtn) {
    pointerDrawing_ = true;
    if (state_.ClickOnly) {
      // The retained image is cleared while it is still the drawing target;
      // the drag then draws straight to the screen, fast, in line mode.
      canvas_.Clear();
      canvas_.SetPersistent(false);
      view_ops::Pan(state_, X, Y);
      host_.Prorisovka(false);
      state_.ClickOnly = false;
    } else {
      view_ops::Pan(state_, X, Y);
      PlaceKursor(X, Y);  // its text stays what it was before the press
      readoutOf_ = Readout::Pointer;
      host_.Prorisovka(true);
    }
    pointerDrawing_ = false;
    return;
  }

  if (state_.ClickOnly) {
    state_.ClickOnly = false;
    // Only a curve that is shown can be searched: the gesture is over.
    if (!StartInterval(state_.X0, X)) {
      ui::Beep();
      state_.MouseIsDown = false;
    }
  } else {
    ExtendInterval(X);
    PlaceKursor(X, Y);
    SetKursorText(X, Y);
    readoutOf_ = Readout::Pointer;
  }
}

void PlotGestures::Picture1_MouseUp(float X, float Y) {
  if (!state_.MouseIsDown) return;
  state_.MouseIsDown = false;
  pointerDrawing_ = true;
  if (state_.ClickOnly) {
    if (!state_.LeftBtn || !host_.PlotClicked(X, Y)) ClickZoom(state_.LeftBtn, X, Y);
  } else if (state_.LeftBtn) {
    EndPan(X, Y);
  } else {
    pointerDrawing_ = false;
    EndInterval(X, Y);
  }
  pointerDrawing_ = false;
}

// A left click makes the clicked point the centre and halves the scale; any
// other click keeps the centre and doubles it. A zoom that would leave the
// single range or give a view the plot cannot draw is refused with a beep
// and keeps the view; the rest still runs.
void PlotGestures::ClickZoom(bool in, float X, float Y) {
  host_.RefreshStatus(false);
  const double width = twips::FromPixels(canvas_.width());
  const double height = twips::FromPixels(canvas_.height());
  const bool zoomed =
      in ? view_ops::ZoomDrawable(state_, width, height,
                                  [&](ViewState& s) { return view_ops::ZoomIn(s, X, Y); })
         : view_ops::ZoomDrawable(state_, width, height,
                                  [](ViewState& s) { return view_ops::ZoomOut(s); });
  if (!zoomed) ui::Beep();
  FinishZoom();
}

// Each notch away from the user halves the scale, each towards the user
// doubles it, about (X, Y), with the refusals of the click zoom; the first
// refused notch ends the turn. The point under the pointer stays, and so
// does what the readout says of it.
void PlotGestures::WheelZoom(int notches, float X, float Y) {
  const bool in = notches > 0;
  const double width = twips::FromPixels(canvas_.width());
  const double height = twips::FromPixels(canvas_.height());
  for (int n = std::abs(notches); n > 0; --n) {
    if (!view_ops::ZoomDrawable(state_, width, height,
                                [&](ViewState& s) { return view_ops::ZoomAbout(s, X, Y, in); })) {
      ui::Beep();
      break;
    }
  }
  pointerDrawing_ = true;
  FinishZoom();
  pointerDrawing_ = false;
}

void PlotGestures::FinishZoom() {
  // The field now shows the applied scale: an unapplied edit of it is gone,
  // and the next Enter must not read the rounded whole number back.
  host_.ShowScale();
  state_.MasChanged = false;
  // A plotting area with no height keeps the previous XDop.
  view_ops::UpdateXDop(state_, twips::FromPixels(canvas_.width()),
                       twips::FromPixels(canvas_.height()));
  host_.Prorisovka(true);
  readoutFrame_ = canvas_.World();
}

void PlotGestures::EndPan(float X, float Y) {
  // The retained image is still the one cleared at the first move; the full
  // drawing goes into it in the mode BestVid_check chooses.
  canvas_.SetPersistent(true);
  host_.Prorisovka(false);
  PlaceKursor(X, Y);
  readoutOf_ = Readout::Pointer;
  readout_.show();
}
