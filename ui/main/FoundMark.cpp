/*
 * Marks a point of the plot with a ring and a framed label. PaintFoundMark() does the drawing in
 * the pixels of the frame it is given and knows nothing of the widget. FoundMarkView is an overlay
 * the size of the canvas that holds the optional mark: Show() sets it, Forget() clears it, and
 * each paint reads the canvas's current frame, so the mark's place is worked out anew from its
 * plot coordinates.
 */
#include "ui/main/FoundMark.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/common/WindowText.h"
#include "ui/main/PlotCanvas.h"

// Prefers the place up and to the right of the centre and flips each axis on its own. In an area
// 200 wide, a label of 50 with a gap of 8 at x = 180 would end at 238, so it starts at 180 - 8 -
// 50 = 122 instead.
QRectF FoundMarkLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap) {
  double left = centre.x() + gap;
  if (left + label.width() > area.width()) left = centre.x() - gap - label.width();
  double top = centre.y() - gap - label.height();
  if (top < 0.0) top = centre.y() + gap;
  // A label wider or taller than the area starts at its left or top edge.
  left = std::max(0.0, std::min(left, area.width() - label.width()));
  // The outer max has the last word: when the label is taller than the area the inner value is
  // negative, and 0 wins.
  top = std::max(0.0, std::min(top, area.height() - label.height()));
  return QRectF(QPointF(left, top), label);
}

void PaintFoundMark(QPainter& painter, const WorldFrame& frame, const FoundMark& mark,
                    int lineWidth, double scale, QRgb background) {
  // Written as a negation so that a scale that is not a number is turned away along with zero and
  // negative ones.
  if (!frame.HasPixels() || !(scale > 0.0)) return;
  const double px = frame.PixelX(mark.x);
  const double py = frame.PixelY(mark.y);
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  const double radius = kFoundMarkRadius * scale;
  const double penWidth = lineWidth * scale;
  // How far the ring may reach from its centre, so a ring whose centre is just off the plot still
  // shows its visible part.
  const double reach = radius + penWidth;
  // Also false for a point that is not a number or lies far away.
  if (!(px > -reach && px < width + reach && py > -reach && py < height + reach)) return;

  painter.save();
  // Aliased, as the curves are: the ring is in the curve's colour exactly.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor::fromRgb(mark.colour));
  pen.setWidthF(penWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPointF centre(px, py);
  painter.drawEllipse(centre, radius, radius);

  // The label needs the centre itself inside the area; a ring cut by the edge from outside is
  // drawn without one.
  if (px >= 0.0 && px < width && py >= 0.0 && py < height) {
    QFont font = ui::VerdanaFont();
    // At least 1, because QFont does not accept a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFoundMarkLabelPixels * scale))));
    painter.setFont(font);
    // Measured for the device being painted on, so that the box fits the text as it will be drawn
    // there.
    const QFontMetricsF metrics(font, painter.device());
    const double pad = std::round(kFoundMarkLabelPadding * scale);
    const double outline = std::max(1.0, std::round(kFoundMarkLabelOutline * scale));
    const QSizeF size(std::ceil(metrics.horizontalAdvance(mark.label)) + 2.0 * pad,
                      std::ceil(metrics.height()) + 2.0 * pad);
    // Rounded outwards to whole pixels, which keeps the fill and the outline on pixel edges.
    const QRectF box =
        FoundMarkLabelBox(QSizeF(width, height), centre, size, kFoundMarkLabelGap * scale)
            .toAlignedRect();
    painter.fillRect(box, QColor::fromRgb(background));
    QPen edge(QColor::fromRgb(mark.colour));
    edge.setWidthF(outline);
    edge.setJoinStyle(Qt::MiterJoin);
    painter.setPen(edge);
    // A pen is centred on the rectangle's line, so the line is moved in by half its width: an
    // outline of 2 is inset by 1 and stays within the box.
    const double half = outline / 2.0;
    painter.drawRect(box.adjusted(half, half, -half, -half));
    painter.setPen(pen);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, mark.label);
  }
  painter.restore();
}

FoundMarkView::FoundMarkView(PlotCanvas& canvas) : QWidget(&canvas), canvas_(canvas) {
  setObjectName(QStringLiteral("FoundMark"));
  // The overlay covers the whole canvas; without this it would take the mouse events meant for the
  // canvas.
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
  // show() does nothing on a view that is already visible, so a second mark needs this call to be
  // painted.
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
  // Dividing by the ratio makes one painter unit one device pixel: at a ratio of 1.5, 150 units
  // span 100 logical pixels. The same ratio is passed on to enlarge the ring, pen and label.
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintFoundMark(painter, canvas_.World(), *mark_, canvas_.LineWidth(), scale,
                 canvas_.Background());
}

bool FoundMarkView::eventFilter(QObject* watched, QEvent* event) {
  // A child widget does not follow its parent's size by itself. The event is only observed, and
  // the canvas still handles its own resize.
  if (watched == &canvas_ && event->type() == QEvent::Resize) setGeometry(canvas_.rect());
  return QWidget::eventFilter(watched, event);
}
