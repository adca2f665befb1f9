#include "ui/plot/KeyboardCursor.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "ui/plot/PlotCanvas.h"

namespace {

// The cursor is a square around the point, in the focus frame's colour on a
// white halo: a shape that no grid line, axis, marker or curve has, nor the
// ring that marks a found point, so it shows wherever it stands.
constexpr double kHalfSide = 5.0;  // logical pixels
constexpr double kSquareWidth = 2.0;
constexpr double kHaloWidth = 4.0;
const QColor kHalo(255, 255, 255);
static_assert(KeyboardCursor::kSquareReach == kHalfSide + (kSquareWidth + kHaloWidth) / 2.0);

}  // namespace

QPointF KeyboardCursor::SquareCentre(QSizeF area, QPointF at) {
  const auto in = [](double value, double room) {
    if (room < 2.0 * kSquareReach) return room / 2.0;
    return std::clamp(value, kSquareReach, room - kSquareReach);
  };
  return QPointF(in(at.x(), area.width()), in(at.y(), area.height()));
}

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
  markShown_ = true;
  update();
}

void KeyboardCursor::HideMark() {
  if (!markShown_) return;
  markShown_ = false;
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
  if (!framed && !markShown_) return;
  QPainter painter(this);
  if (framed) {
    QPen pen(palette().color(QPalette::Highlight), kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const double inset = kFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
  }
  if (markShown_) {
    // Where the point lies in the frame of the last drawing.
    const QPointF at = canvas_.LogicalAt(x_, y_);
    const double reach = kHalfSide + kHaloWidth;
    // Written so that NaN fails it too.
    if (!QRectF(rect()).adjusted(-reach, -reach, reach, reach).contains(at)) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Whole and inside the area, also for a point on its edge.
    const QPointF centre = SquareCentre(QSizeF(size()), at);
    const QRectF square(centre.x() - kHalfSide, centre.y() - kHalfSide, 2.0 * kHalfSide,
                        2.0 * kHalfSide);
    painter.setPen(
        QPen(kHalo, kSquareWidth + kHaloWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(square);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kSquareWidth, Qt::SolidLine,
                        Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(square);
  }
}
