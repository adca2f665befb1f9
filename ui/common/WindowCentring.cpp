#include "ui/common/WindowCentring.h"

#include <QEvent>
#include <QShowEvent>
#include <QWidget>
#include <utility>

namespace ui {
namespace {

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace

void CentreFrameOn(QWidget& window, const QRect& area) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(area.center());
  // A window's position is that of its frame.
  window.move(frame.topLeft());
}

void CentreOnOwnerAtFirstShowing(QWidget& dialog, const QShowEvent& event, bool& shownBefore) {
  if (shownBefore || event.spontaneous()) return;
  shownBefore = true;
  dialog.setAttribute(Qt::WA_Moved, true);
  if (QWidget* owner = dialog.parentWidget()) {
    auto* centring =
        new FrameCentring(dialog, [owner] { return owner->window()->frameGeometry(); });
    centring->Centre();
  }
}

FrameCentring::FrameCentring(QWidget& window, std::function<QRect()> area)
    : QObject(&window), window_(window), area_(std::move(area)) {
  window_.installEventFilter(this);
}

void FrameCentring::Centre() {
  CentreFrameOn(window_, area_());
  centredWith_ = FrameMargins(window_);
  waiting_ = true;
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || !waiting_) return false;
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // A move or resize that comes with another frame than the one counted
      // is the window manager framing the window: centre the real frame,
      // once.
      if (FrameMargins(window_) != centredWith_) {
        waiting_ = false;
        CentreFrameOn(window_, area_());
      }
      break;
    case QEvent::Hide:
      waiting_ = false;
      break;
    default:
      break;
  }
  return false;
}

}  // namespace ui
