// A picture of the plotting area as it is shown: background, grid, axes and
// the ticked curves at the present width and mode, as lines, and the mark of
// a found point or the shading of an integral; without the pointer readout
// and the selection markers. Painted onto any device at any size, it gives
// the clipboard's, the files' and the printer's pictures.
#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "ui/picture/PlotTracer.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/IntegralShade.h"
#include "ui/plot/WorldFrame.h"

class QPainter;

struct PlotPicture {
  WorldFrame frame;               // world edges, and the area in device pixels
  qreal devicePixelRatio = 1.0;   // of the screen the area is on
  QRgb background = 0xffffffffu;  // white also where the palette is dark
  int lineWidth = 1;              // logical pixels, 1 or 2
  std::vector<TracedLine> lines;
  std::optional<FoundMark> mark;
  std::optional<IntegralShade> shade;
  QImage screen;  // the area's pixels as shown, with the mark or shade, device pixels
  QString title;  // the drawn formulas, for a document's title

  // The area in device pixels and in logical ones.
  QSize PixelSize() const { return QSize(frame.PixelWidth(), frame.PixelHeight()); }
  // The line width in device pixels.
  double PenWidth() const { return lineWidth * devicePixelRatio; }
  QSizeF LogicalSize() const;
  // The world span across and up, in units.
  double WorldWidth() const;
  double WorldHeight() const;
};

// Paints the picture into `target` (in the painter's coordinates), scaled
// from the area's device pixels, and cut to it.
void PaintPicture(QPainter& painter, const PlotPicture& picture, const QRectF& target);
