/*
 * A child widget that paints one dotted vertical line down its left edge for its full height, so
 * its geometry, not the stored ends, decides what shows.
 */
#include "ui/plot/LineMarker.h"

#include <QPainter>
#include <QPen>
#include <QVector>

namespace {

// One pixel on, one pixel off.
const QVector<qreal> kDots{1.0, 1.0};

}  // namespace

LineMarker::LineMarker(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void LineMarker::SetEnds(float x, float y1, float y2) {
  x_ = x;
  y1_ = y1;
  y2_ = y2;
}

void LineMarker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(QColor::fromRgb(kMarkerColour), 1.0);
  // Qt's default square cap lengthens each dash by half the pen width at both ends, which would
  // close the one-pixel gaps into a solid line.
  pen.setCapStyle(Qt::FlatCap);
  pen.setDashPattern(kDots);
  painter.setPen(pen);
  painter.drawLine(QLineF(0.0, 0.0, 0.0, height()));
}
