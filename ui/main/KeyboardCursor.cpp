#include "ui/main/KeyboardCursor.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "ui/main/PlotCanvas.h"

namespace {

// The cursor is a ring around the point, in the focus frame's colour on a
// white halo: a shape that no grid line, axis, marker or curve has, so it
// shows wherever it stands.
constexpr double kRingRadius = 5.0;  // logical pixels
constexpr double kRingWidth = 2.0;
constexpr double kHaloWidth = 4.0;
const QColor kHalo(255, 255, 255);

}  // namespace

KeyboardCursor::KeyboardCursor(PlotCanvas& canvas) : QWidget(&canvas), canvas_(canvas) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(canvas.rect());
  // Below the readout and the markers, which are made before it.
  lower();
  canvas.installEventFilter(this);
}

void KeyboardCursor::ShowAt(float x, float y) {
  x_ = x;
  y_ = y;
  ringShown_ = true;
  update();
}

void KeyboardCursor::HideRing() {
  if (!ringShown_) return;
  ringShown_ = false;
  update();
}

bool KeyboardCursor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_) {
    switch (event->type()) {
      case QEvent::Resize:
        setGeometry(canvas_.rect());
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        update();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void KeyboardCursor::paintEvent(QPaintEvent*) {
  const bool framed = canvas_.hasFocus();
  if (!framed && !ringShown_) return;
  QPainter painter(this);
  if (framed) {
    QPen pen(palette().color(QPalette::Highlight), kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const double inset = kFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
  }
  if (ringShown_) {
    // Where the point lies in the frame of the last drawing.
    const QPointF at = canvas_.LogicalAt(x_, y_);
    const double reach = kRingRadius + kHaloWidth;
    // Written so that NaN fails it too.
    if (!QRectF(rect()).adjusted(-reach, -reach, reach, reach).contains(at)) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kHalo, kRingWidth + kHaloWidth));
    painter.drawEllipse(at, kRingRadius, kRingRadius);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kRingWidth));
    painter.drawEllipse(at, kRingRadius, kRingRadius);
  }
}
