/*
 * Measures the plot area and replays its stored lines on a painter, then adds the shade and the
 * mark on top. Drawing is done in the area's device pixels, and one transform fits them to the
 * target, so the same steps serve each device.
 */
#include "ui/picture/PlotPicture.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <cmath>

QSizeF PlotPicture::LogicalSize() const {
  const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  return QSizeF(frame.PixelWidth() / dpr, frame.PixelHeight() / dpr);
}

// One edge is widened to double before subtracting, so the difference is taken in double; fabs
// allows for reversed edges.
double PlotPicture::WorldWidth() const {
  return std::fabs(static_cast<double>(frame.Right()) - frame.Left());
}

double PlotPicture::WorldHeight() const {
  return std::fabs(static_cast<double>(frame.Top()) - frame.Bottom());
}

void PaintPicture(QPainter& painter, const PlotPicture& picture, const QRectF& target) {
  const QSize pixels = picture.PixelSize();
  if (pixels.isEmpty() || target.isEmpty()) return;
  // Paired with the restore at the end, this keeps the clip, scale and pen from the caller, whose
  // own font and coordinates stay in force.
  painter.save();
  painter.setClipRect(target, Qt::IntersectClip);
  painter.fillRect(target, QColor::fromRgb(picture.background));
  painter.translate(target.topLeft());
  painter.scale(target.width() / pixels.width(), target.height() / pixels.height());

  // Points are squares of the line width centred on the samples, segments
  // have flat ends: the screen's shapes.
  const double penWidth = picture.PenWidth();
  QPen pen;
  pen.setWidthF(penWidth);
  pen.setJoinStyle(Qt::RoundJoin);
  for (const TracedLine& line : picture.lines) {
    const QColor colour = QColor::fromRgb(line.colour);
    // A polyline of one point draws nothing, so a lone sample is filled as a square of the pen's
    // width.
    if (line.points && line.at.size() == 1) {
      const double half = penWidth / 2.0;
      const QPointF at = line.at.front();
      painter.fillRect(QRectF(at.x() - half, at.y() - half, penWidth, penWidth), colour);
      continue;
    }
    pen.setColor(colour);
    pen.setCapStyle(line.points ? Qt::SquareCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPolyline(line.at);
  }
  if (picture.shade) {
    PaintIntegralShade(painter, picture.frame, *picture.shade, picture.background,
                       picture.devicePixelRatio);
  }
  if (picture.mark) {
    PaintFoundMark(painter, picture.frame, *picture.mark, picture.lineWidth,
                   picture.devicePixelRatio, picture.background);
  }
  painter.restore();
}
