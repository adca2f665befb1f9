// The backed label of a mark over the plot: its text in the mark's colour
// on a backing of the plot's background, outlined thinly in the same
// colour, so that the grid, the axes and the curves under it never run
// through its digits. The found mark's label, the integral's "S = …" and any
// other mark's label look and stand alike. Everything counts device pixels
// of the frame; `scale` is device pixels per logical pixel.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

class QPaintDevice;
class QPainter;

// The label's distance from the point it names, and its text height, in
// logical pixels.
inline constexpr double kFoundMarkLabelGap = 8.0;
inline constexpr int kFoundMarkLabelPixels = 11;

// The room between the label's text and the edge of its backing, and the
// width of the backing's outline, in logical pixels.
inline constexpr double kFoundMarkLabelPadding = 2.0;
inline constexpr double kFoundMarkLabelOutline = 1.0;

// Where the label of the given size goes for a point at `centre`, in an area
// of `area` pixels: above and to the right of it, on the other side where
// that would leave the area, and inside the area in any case.
QRectF FoundMarkLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap);

// The label's font: "Verdana" at the label's text height.
QFont MarkLabelFont(double scale);

// The size of the backing of the label with `text`, in whole device pixels,
// with the font metrics of `device`.
QSizeF MarkLabelSize(const QString& text, double scale, const QPaintDevice* device);

// The backing of the label with `text` for the point `anchor`, placed as
// FoundMarkLabelBox places it in an area of `area` device pixels, with the
// font metrics of `device`, in whole pixels.
QRectF MarkLabelBox(QSizeF area, QPointF anchor, const QString& text, double scale,
                    const QPaintDevice* device);

// Paints the label into `box` (from MarkLabelBox): the backing of
// `background`, its outline and the text in `colour`. Leaves the painter's
// pen, brush and font changed.
void PaintMarkLabel(QPainter& painter, const QRectF& box, const QString& text, QRgb colour,
                    QRgb background, double scale);
