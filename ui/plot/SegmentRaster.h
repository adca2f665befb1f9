// Segments drawn straight into opaque 32-bit pixels: the aliased stroke of a
// solid pen with flat ends, the picture QPainter gives for a line, without
// its cost per line (a redraw sets a few hundred segments of a few pixels).
// Coordinates are in device pixels; pixel (c, r) covers [c, c + 1) x
// [r, r + 1) and its centre is (c + 0.5, r + 0.5).
#pragma once

#include <QRgb>
#include <cstddef>

struct RasterTarget {
  QRgb* pixels = nullptr;     // the top row's first pixel
  std::ptrdiff_t stride = 0;  // pixels from one row to the next
  int width = 0;
  int height = 0;
};

// Cuts the segment to the rectangle [x0, x1] x [y0, y1]; false when nothing
// of it lies inside or a coordinate is not finite. The cut is measured from
// the end nearer the rectangle, so that a segment from inside to a point
// very far away keeps its direction to the pixel, whichever end comes
// first; the ends come out inside the rectangle whatever the input.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1,
                 double y1);

// Sets the pixels of the segment from (ax, ay) to (bx, by) to `value`.
// Up to one pixel wide: one pixel in every column (every row, for a segment
// steeper than 45 degrees) whose centre lies between the ends, the column of
// the end further right (down) left out, in the row where the segment
// crosses the column's centre (its left edge when the segment falls to the
// right, as QPainter has it); a segment of no length sets the pixel holding
// it. Wider: every pixel whose centre lies in the rectangle of that width
// around the segment, cut off flat at both ends; a centre on the rectangle's
// edge counts on one side only. Whatever lies outside the target is left
// out; ends may be anywhere, even far beyond the int range; a non-finite
// coordinate or width draws nothing.
void RasterSegment(const RasterTarget& target, double ax, double ay, double bx, double by,
                   double width, QRgb value);
