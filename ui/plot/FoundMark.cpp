#include "ui/plot/FoundMark.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/common/WindowText.h"
#include "ui/plot/PlotCanvas.h"

QRectF FoundMarkLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap) {
  double left = centre.x() + gap;
  if (left + label.width() > area.width()) left = centre.x() - gap - label.width();
  double top = centre.y() - gap - label.height();
  if (top < 0.0) top = centre.y() + gap;
  // A label wider or taller than the area starts at its left or top edge.
  left = std::max(0.0, std::min(left, area.width() - label.width()));
  top = std::max(0.0, std::min(top, area.height() - label.height()));
  return QRectF(QPointF(left, top), label);
}

namespace {

// Where PaintFoundMark puts the ring and the label, in device pixels.
struct MarkPlace {
  QPointF centre;
  double radius = 0.0;
  double penWidth = 0.0;
  bool shown = false;     // the ring reaches into the area
  bool labelled = false;  // the point lies inside it: the label is drawn
  QFont font;
  double pad = 0.0;
  double outline = 0.0;
  QRectF box;  // the label's backing
};

MarkPlace PlaceMark(const WorldFrame& frame, const FoundMark& mark, int lineWidth, double scale,
                    QPaintDevice* device) {
  MarkPlace place;
  if (!frame.HasPixels() || !(scale > 0.0)) return place;
  const double px = frame.PixelX(mark.x);
  const double py = frame.PixelY(mark.y);
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  place.centre = QPointF(px, py);
  place.radius = kFoundMarkRadius * scale;
  place.penWidth = lineWidth * scale;
  const double reach = place.radius + place.penWidth;
  // Also false for a point that is not a number or lies far away.
  place.shown = px > -reach && px < width + reach && py > -reach && py < height + reach;
  place.labelled = place.shown && px >= 0.0 && px < width && py >= 0.0 && py < height;
  if (!place.labelled) return place;
  place.font = ui::VerdanaFont();
  place.font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(kFoundMarkLabelPixels * scale))));
  const QFontMetricsF metrics(place.font, device);
  place.pad = std::round(kFoundMarkLabelPadding * scale);
  place.outline = std::max(1.0, std::round(kFoundMarkLabelOutline * scale));
  const QSizeF size(std::ceil(metrics.horizontalAdvance(mark.label)) + 2.0 * place.pad,
                    std::ceil(metrics.height()) + 2.0 * place.pad);
  place.box =
      FoundMarkLabelBox(QSizeF(width, height), place.centre, size, kFoundMarkLabelGap * scale)
          .toAlignedRect();
  return place;
}

}  // namespace

QRectF FoundMarkExtent(const WorldFrame& frame, const FoundMark& mark, int lineWidth, double scale,
                       QPaintDevice* device) {
  const MarkPlace place = PlaceMark(frame, mark, lineWidth, scale, device);
  if (!place.shown) return {};
  const double reach = place.radius + place.penWidth;
  const QRectF ring(place.centre - QPointF(reach, reach), QSizeF(2.0 * reach, 2.0 * reach));
  return place.labelled ? ring | place.box : ring;
}

void PaintFoundMark(QPainter& painter, const WorldFrame& frame, const FoundMark& mark,
                    int lineWidth, double scale, QRgb background) {
  const MarkPlace place = PlaceMark(frame, mark, lineWidth, scale, painter.device());
  if (!place.shown) return;

  painter.save();
  // Aliased, as the curves are: the ring is in the curve's colour exactly.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor::fromRgb(mark.colour));
  pen.setWidthF(place.penWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(place.centre, place.radius, place.radius);

  if (place.labelled) {
    painter.setFont(place.font);
    painter.fillRect(place.box, QColor::fromRgb(background));
    QPen edge(QColor::fromRgb(mark.colour));
    edge.setWidthF(place.outline);
    edge.setJoinStyle(Qt::MiterJoin);
    painter.setPen(edge);
    const double half = place.outline / 2.0;
    painter.drawRect(place.box.adjusted(half, half, -half, -half));
    painter.setPen(pen);
    painter.drawText(place.box, Qt::AlignCenter | Qt::TextSingleLine, mark.label);
  }
  painter.restore();
}

FoundMarkView::FoundMarkView(PlotCanvas& canvas) : QWidget(&canvas), canvas_(canvas) {
  setObjectName(QStringLiteral("FoundMark"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(canvas.rect());
  canvas.installEventFilter(this);
  hide();
}

void FoundMarkView::Show(const FoundMark& mark) {
  mark_ = mark;
  // What the label shows is also what a screen reader says.
  setAccessibleName(mark.label);
  // Under the readout and the selection lines.
  lower();
  show();
  update();
}

void FoundMarkView::Forget() {
  if (!mark_) return;
  mark_.reset();
  setAccessibleName(QString());
  hide();
}

void FoundMarkView::paintEvent(QPaintEvent*) {
  if (!mark_) return;
  QPainter painter(this);
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintFoundMark(painter, canvas_.World(), *mark_, canvas_.LineWidth(), scale,
                 canvas_.Background());
}

bool FoundMarkView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_ && event->type() == QEvent::Resize) setGeometry(canvas_.rect());
  return QWidget::eventFilter(watched, event);
}
