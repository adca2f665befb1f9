// The window's side of the plot's gestures: PlotGestures gets Picture1's
// pointer events and the wheel turns over it, and reaches the formula list,
// the status line, the drawing and MainMenu through GestureHost.
#include <QListWidget>
#include <QMenu>
#include <QWheelEvent>

#include "ui/main/ContextMenu.h"
#include "ui/main/IntervalText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/PlotGestures.h"
#include "ui/main/ViewOps.h"
#include "ui/main/ViewText.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace {

// One notch of a mouse wheel, in the eighths of a degree that wheel events
// count; touchpads send smaller steps, which add up to notches.
constexpr int kWheelNotch = 120;

}  // namespace

void Main_frm::SetUpPointer() {
  gestures_ = new PlotGestures(*Picture1, *Kursor_lbl, *Line1, *Line2, state_, *this, this);
  connect(Picture1, &PlotCanvas::Pressed, gestures_, &PlotGestures::Picture1_MouseDown);
  connect(Picture1, &PlotCanvas::Moved, gestures_,
          [this](Qt::MouseButtons, float X, float Y) { gestures_->Picture1_MouseMove(X, Y); });
  connect(Picture1, &PlotCanvas::Released, gestures_,
          [this](Qt::MouseButton, float X, float Y) { gestures_->Picture1_MouseUp(X, Y); });
}

bool Main_frm::ApplyPendingEdit() {
  if (!state_.FEdited) return false;
  ApplyChanges(false, false);
  return true;
}

void Main_frm::ShowStatus(const QString& text) { Status_lbl->setText(text); }
void Main_frm::EchoStatus(const QString& text) { Status_lbl->ShowEcho(text); }

int Main_frm::CurrentSlot() const { return F_lst->currentRow(); }

bool Main_frm::CurrentShown() const { return EntryTicked(F_lst->currentRow()); }

void Main_frm::CentreOnOrigin() { CentrOsei_cmnd_Click(); }

void Main_frm::PopUpMainMenu(QPoint at) {
  BuildMenu();
  MainMenu->Menu()->exec(at);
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
  gestures_->WheelZoom(notches, SaturateToSingle(world.x()), SaturateToSingle(world.y()));
}
