// Pointer gestures on Picture1: the coordinate readout, panning, click
// zooms and the interval selection that opens MainMenu. Positions arrive
// in world units, in the frame of the last drawing.
//
// One gesture at a time: the first press starts it, presses of further
// buttons are ignored, and the first release of any button ends it.
//   Idle      - moves show the readout
//   Pressed   - a release is a click (zoom); a move starts a pan (left
//               button) or a selection (any other button)
//   Panning   - moves drag the view, drawn fast with segments
//   Selecting - moves drag Line2; the release opens MainMenu
// The wheel zooms about the pointer while no gesture is under way.
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/common/Beep.h"
#include "ui/common/NumberText.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/IntervalText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/ViewOps.h"
#include "ui/main/ViewText.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace {

const QString kReadoutSeparator = QStringLiteral(" ; ");

// The popup's place is kept this many logical pixels around the plotting
// area, whatever world position the release reports.
constexpr double kPopupReach = 1 << 16;

// One notch of a mouse wheel, in the eighths of a degree that wheel events
// count; touchpads send smaller steps, which add up to notches.
constexpr int kWheelNotch = 120;

}  // namespace

void Main_frm::SetUpPointer() {
  // The readout sits at the pointer; the plot behind it must keep receiving
  // the moves, presses and releases, as it does under the markers.
  Kursor_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
  // F1 and the cursor keys work on the plot, so a click or Tab gives it the
  // keyboard focus.
  Picture1->setFocusPolicy(Qt::StrongFocus);
}

void Main_frm::SetKursorText(float X, float Y) {
  Kursor_lbl->setText(view_text::CoordinateText(X, state_.Fmt) + kReadoutSeparator +
                      view_text::CoordinateText(Y, state_.Fmt));
  Kursor_lbl->adjustSize();
}

// Centred on the pointer with its bottom edge at the pointer. World heights
// are negative, so top = Y - height lies above Y.
void Main_frm::PlaceKursor(float X, float Y) {
  const float width = Picture1->WorldWidthOf(Kursor_lbl->width());
  const float height = Picture1->WorldHeightOf(Kursor_lbl->height());
  Picture1->PlaceChild(*Kursor_lbl, X - width / 2.0f, Y - height);
}

// The press end first and the last move second, as dragged, not sorted.
void Main_frm::ShowInterval(const QString& prefix) {
  Status_lbl->setText(prefix + ui::FormatPicture(Line1->X(), state_.Fmt) + kIntervalMiddle +
                      ui::FormatPicture(Line2->X(), state_.Fmt));
}

void Main_frm::Picture1_MouseDown(Qt::MouseButton button, float X, float Y) {
  if (state_.MouseIsDown) return;
  state_.MouseIsDown = true;
  // A pending edit is translated silently; a wrong formula shows its error
  // on the status line without a beep.
  if (state_.FEdited) {
    ApplyChanges(false, false);
  } else {
    RefreshStatus(false);
  }
  // The middle button selects like the right one.
  state_.LeftBtn = button == Qt::LeftButton;
  state_.ClickOnly = true;
  state_.X0 = X;
  state_.Y0 = Y;
}

void Main_frm::Picture1_MouseMove(Qt::MouseButtons, float X, float Y) {
  if (!state_.MouseIsDown) {
    SetKursorText(X, Y);
    PlaceKursor(X, Y);
    return;
  }

  if (state_.LeftBtn) {
    if (state_.ClickOnly) {
      // The retained image is cleared while it is still the drawing target;
      // the drag then draws straight to the screen, fast, in line mode.
      Picture1->Clear();
      Picture1->SetPersistent(false);
      view_ops::Pan(state_, X, Y);
      Prorisovka(false);
      state_.ClickOnly = false;
    } else {
      view_ops::Pan(state_, X, Y);
      PlaceKursor(X, Y);  // its text stays what it was before the press
      Prorisovka(true);
    }
    return;
  }

  if (state_.ClickOnly) {
    state_.ClickOnly = false;
    // Only a curve that is shown can be searched: the gesture is over.
    if (!EntryTicked(F_lst->currentRow())) {
      ui::Beep();
      state_.MouseIsDown = false;
      return;
    }
    Picture1->PlaceMarker(*Line1, state_.X0, state_.Ymin, state_.Ymax);
    Picture1->PlaceMarker(*Line2, X, state_.Ymin, state_.Ymax);
    Line1->show();
    Line2->show();
    ShowInterval(kSelectingPrefix);
  } else {
    Picture1->PlaceMarker(*Line2, X, Line2->Y1(), Line2->Y2());
    PlaceKursor(X, Y);
    SetKursorText(X, Y);
    ShowInterval(kSelectingPrefix);
  }
}

void Main_frm::Picture1_MouseUp(Qt::MouseButton, float X, float Y) {
  if (!state_.MouseIsDown) return;
  state_.MouseIsDown = false;
  if (state_.ClickOnly) {
    ClickZoom(state_.LeftBtn, X, Y);
  } else if (state_.LeftBtn) {
    EndPan(X, Y);
  } else {
    EndSelection(X, Y);
  }
}

// A left click makes the clicked point the centre and halves the scale; any
// other click keeps the centre and doubles it. A zoom that would leave the
// single range or give a view the plot cannot draw is refused with a beep
// and keeps the view; the rest still runs.
void Main_frm::ClickZoom(bool in, float X, float Y) {
  RefreshStatus(false);
  const bool zoomed =
      in ? view_ops::ZoomDrawable(state_, PictureWidthTwips(), PictureHeightTwips(),
                                  [&](ViewState& s) { return view_ops::ZoomIn(s, X, Y); })
         : view_ops::ZoomDrawable(state_, PictureWidthTwips(), PictureHeightTwips(),
                                  [](ViewState& s) { return view_ops::ZoomOut(s); });
  if (!zoomed) ui::Beep();
  FinishZoom();
}

// Each notch away from the user halves the scale, each towards the user
// doubles it, about (X, Y), with the refusals of the click zoom; the first
// refused notch ends the turn.
void Main_frm::WheelZoom(int notches, float X, float Y) {
  const bool in = notches > 0;
  for (int n = std::abs(notches); n > 0; --n) {
    if (!view_ops::ZoomDrawable(state_, PictureWidthTwips(), PictureHeightTwips(),
                                [&](ViewState& s) { return view_ops::ZoomAbout(s, X, Y, in); })) {
      ui::Beep();
      break;
    }
  }
  FinishZoom();
}

void Main_frm::FinishZoom() {
  // The field now shows the applied scale: an unapplied edit of it is gone,
  // and the next Enter must not read the rounded whole number back.
  ShowScale();
  state_.MasChanged = false;
  UpdateXDopFromPicture();
  Prorisovka(true);
}

void Main_frm::wheelEvent(QWheelEvent* event) {
  // The plot leaves wheel events to its window; turns over other controls
  // that leave them too are not for the plot.
  const QPointF onPicture = Picture1->mapFrom(this, event->position());
  if (!Picture1->rect().contains(onPicture.toPoint())) {
    QWidget::wheelEvent(event);
    return;
  }
  event->accept();
  if (state_.MouseIsDown || event->buttons() != Qt::NoButton) {
    wheelRemainder_ = 0;
    return;
  }
  // The direction the wheel turned, also where the desktop reverses the
  // reported delta (natural scrolling): away from the user zooms in.
  const int delta = event->angleDelta().y();
  wheelRemainder_ += event->inverted() ? -delta : delta;
  const int notches = wheelRemainder_ / kWheelNotch;
  wheelRemainder_ -= notches * kWheelNotch;
  if (notches == 0) return;
  // The point under the pointer, in the frame of the last drawing.
  const QPointF world = Picture1->WorldAt(onPicture);
  WheelZoom(notches, SaturateToSingle(world.x()), SaturateToSingle(world.y()));
}

void Main_frm::EndPan(float X, float Y) {
  // The retained image is still the one cleared at the first move; the full
  // drawing goes into it in the mode BestVid_check chooses.
  Picture1->SetPersistent(true);
  Prorisovka(false);
  PlaceKursor(X, Y);
  Kursor_lbl->show();
}

void Main_frm::EndSelection(float X, float Y) {
  ShowInterval(kSelectedPrefix);
  BuildMenu();
  state_.MenuDone = false;

  // At the pointer: the release point, back in the widget's pixels.
  QPoint at = QCursor::pos();
  const QPointF local = Picture1->LogicalAt(X, Y);
  if (std::isfinite(local.x()) && std::isfinite(local.y())) {
    at = Picture1
             ->mapToGlobal(QPointF(std::clamp(local.x(), -kPopupReach, kPopupReach),
                                   std::clamp(local.y(), -kPopupReach, kPopupReach)))
             .toPoint();
  }

  // Modal: the chosen command runs inside, setting MenuDone.
  const QPointer<Main_frm> alive(this);
  MainMenu->Menu()->exec(at);
  if (!alive) return;

  if (!state_.MenuDone) RefreshStatus(false);
  Line1->hide();
  Line2->hide();
}
