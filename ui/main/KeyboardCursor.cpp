#include "ui/main/KeyboardCursor.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "ui/main/PlotCanvas.h"

namespace {

// Half the length of the cross's arms, logical pixels.
constexpr double kCrossArm = 6.0;
// The cross in the curves' own black, with a white halo so that it shows on
// a curve and on the grid alike.
const QColor kCrossColour(0, 0, 0);
const QColor kCrossHalo(255, 255, 255);
constexpr double kHaloWidth = 3.0;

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
  crossShown_ = true;
  update();
}

void KeyboardCursor::HideCross() {
  if (!crossShown_) return;
  crossShown_ = false;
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
  if (!framed && !crossShown_) return;
  QPainter painter(this);
  if (framed) {
    QPen pen(palette().color(QPalette::Highlight), kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const double inset = kFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
  }
  if (crossShown_) {
    // Where the point lies in the frame of the last drawing.
    const QPointF at = canvas_.LogicalAt(x_, y_);
    const QRectF reach = QRectF(rect()).adjusted(-kCrossArm, -kCrossArm, kCrossArm, kCrossArm);
    // Written so that NaN fails it too.
    if (!(reach.contains(at))) return;
    const QPointF centre(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5);
    const QLineF across(centre.x() - kCrossArm, centre.y(), centre.x() + kCrossArm, centre.y());
    const QLineF down(centre.x(), centre.y() - kCrossArm, centre.x(), centre.y() + kCrossArm);
    painter.setPen(QPen(kCrossHalo, kHaloWidth));
    painter.drawLine(across);
    painter.drawLine(down);
    painter.setPen(QPen(kCrossColour, 1.0));
    painter.drawLine(across);
    painter.drawLine(down);
  }
}
