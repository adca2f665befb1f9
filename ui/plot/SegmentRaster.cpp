#include "ui/plot/SegmentRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/plot/PixelRounding.h"

namespace {

// A segment is first cut to the target widened by this many pixels beyond
// half its width: nothing of its stroke is lost, and every coordinate the
// stepping sees is a small number.
constexpr double kStrokeClipMargin = 2.0;
// Thin lines are cut one pixel outside, where QPainter cuts them: the cut
// moves the ends that the steps start from.
constexpr double kThinLineClipMargin = 1.0;

// Pens up to this wide draw one pixel per step, as QPainter's do.
constexpr double kThinWidth = 1.0;
// QPainter's thin lines start from ends on a grid of 1/64 pixel.
constexpr double kGrid = 64.0;
// Wider strokes than this cover any target many times over; the cap keeps
// every coordinate of a cut segment well inside the int range.
constexpr double kMaxWidth = 1 << 16;
// A direction this close to an axis is taken as on it: the flat ends then
// cut across the major axis alone, and no bound comes out infinite.
constexpr double kFlatDirection = 1e-12;

// The value kept within [low, high]; NaN becomes low.
double Within(double value, double low, double high) {
  return value > low ? (value < high ? value : high) : low;
}

// QPainter steps thin lines from ends cut to 1/64 pixel toward zero; on
// the same grid the pixels come out the same but where a step lands within
// rounding of a pixel edge.
double OnGrid(double value) { return static_cast<int>(value * kGrid) / kGrid; }

// The target seen along the segment's major axis: `major` counts columns
// for a segment at most 45 degrees from horizontal (rows otherwise), `minor`
// the other way.
template <bool kSteep>
class MajorView {
 public:
  MajorView(const RasterTarget& target, QRgb value) : target_(target), value_(value) {}

  int MajorSize() const { return kSteep ? target_.height : target_.width; }
  int MinorSize() const { return kSteep ? target_.width : target_.height; }

  void Pixel(int major, int minor) const {
    const int column = kSteep ? minor : major;
    const int row = kSteep ? major : minor;
    target_.pixels[row * target_.stride + column] = value_;
  }

  // The pixels [minorFrom, minorTo) across one step of the major axis.
  void Span(int major, int minorFrom, int minorTo) const {
    if constexpr (kSteep) {
      QRgb* line = target_.pixels + major * target_.stride;
      std::fill(line + minorFrom, line + minorTo, value_);
    } else {
      QRgb* pixel = target_.pixels + minorFrom * target_.stride + major;
      for (int n = minorFrom; n < minorTo; ++n, pixel += target_.stride) *pixel = value_;
    }
  }

 private:
  const RasterTarget& target_;
  QRgb value_;
};

// One pixel per step of the major axis, in the minor row where the segment
// crosses the step's centre. The ends come in major order.
template <bool kSteep>
void ThinSegment(const MajorView<kSteep>& view, double aM, double aN, double bM, double bN) {
  const int majorSize = view.MajorSize();
  const int minorSize = view.MinorSize();
  if (aM == bM) {
    // No length: the pixel that holds the point.
    const int m = FloorToInt(aM);
    const int n = FloorToInt(aN);
    if (m >= 0 && m < majorSize && n >= 0 && n < minorSize) view.Pixel(m, n);
    return;
  }
  const double slope = (bN - aN) / (bM - aM);
  // Rising in minor, a step is sampled at its centre, falling at its start,
  // as QPainter does.
  const double sample = slope > 0.0 ? 0.5 : 0.0;
  const int first = std::max(0, FloorToInt(aM + 0.5));
  const int end = std::min(majorSize, FloorToInt(bM + 0.5));
  for (int m = first; m < end; ++m) {
    const int n = FloorToInt(aN + (m + sample - aM) * slope);
    if (n >= 0 && n < minorSize) view.Pixel(m, n);
  }
}

// The pixels whose centres lie in the rectangle of half-width `half` around
// the segment: at each major step, the span between the two long sides,
// shortened near the ends by the flat end lines. The ends come in major
// order.
template <bool kSteep>
void WideSegment(const MajorView<kSteep>& view, double aM, double aN, double bM, double bN,
                 double half) {
  const double dM = bM - aM;
  const double dN = bN - aN;
  const double length = std::hypot(dM, dN);
  if (!(length > 0.0)) return;    // flat ends on no length: nothing
  const double uM = dM / length;  // at least cos 45 degrees
  const double uN = dN / length;
  const double slope = dN / dM;
  const double halfSpan = half / uM;  // the long sides' distance across a step
  const double reach = half * std::fabs(uN);
  const int majorSize = view.MajorSize();
  const int minorSize = view.MinorSize();
  const double minorLimit = minorSize + 1.0;
  const int first = std::max(0, CeilToInt(aM - reach - 0.5));
  const int end = std::min(majorSize, CeilToInt(bM + reach - 0.5));
  const bool flat = std::fabs(uN) < kFlatDirection;
  const double inverseUN = flat ? 0.0 : 1.0 / uN;
  for (int m = first; m < end; ++m) {
    const double centre = m + 0.5;
    const double along = (centre - aM) * uM;  // how far along the segment, minor part aside
    const double middle = aN + (centre - aM) * slope;
    double low = middle - halfSpan;
    double high = middle + halfSpan;
    // The flat ends: 0 <= along + (minor - aN) * uN < length.
    if (flat) {
      if (along < 0.0 || along >= length) continue;
    } else if (uN > 0.0) {
      low = std::max(low, aN - along * inverseUN);
      high = std::min(high, aN + (length - along) * inverseUN);
    } else {
      low = std::max(low, aN + (length - along) * inverseUN);
      high = std::min(high, aN - along * inverseUN);
    }
    // Near the ends of a nearly flat segment the bounds can be huge.
    low = Within(low, -1.0, minorLimit);
    high = Within(high, -1.0, minorLimit);
    const int from = std::max(0, CeilToInt(low - 0.5));
    const int to = std::min(minorSize, CeilToInt(high - 0.5));
    if (from < to) view.Span(m, from, to);
  }
}

template <bool kSteep>
void Rasterise(const RasterTarget& target, double ax, double ay, double bx, double by, double width,
               QRgb value) {
  const MajorView<kSteep> view(target, value);
  double aM = kSteep ? ay : ax;
  double aN = kSteep ? ax : ay;
  double bM = kSteep ? by : bx;
  double bN = kSteep ? bx : by;
  if (aM > bM) {
    std::swap(aM, bM);
    std::swap(aN, bN);
  }
  if (width <= kThinWidth) {
    ThinSegment(view, OnGrid(aM), OnGrid(aN), OnGrid(bM), OnGrid(bN));
  } else {
    WideSegment(view, aM, aN, bM, bN, width / 2.0);
  }
}

}  // namespace

bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1,
                 double y1) {
  // Parameters taken from the end nearer the rectangle: from the far end,
  // a segment from inside to 1e30 pixels away would have every crossing at
  // a parameter next to 1, too few digits to order the crossings or to find
  // the points.
  const double midX = (x0 + x1) / 2.0;
  const double midY = (y0 + y1) / 2.0;
  const bool fromB = std::max(std::fabs(bx - midX), std::fabs(by - midY)) <
                     std::max(std::fabs(ax - midX), std::fabs(ay - midY));
  if (fromB) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const double dx = bx - ax;
  const double dy = by - ay;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;  // NaN or infinite ends too
  // Liang-Barsky: the parameters where the segment enters and leaves.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  double t0 = 0.0;
  double t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double sx = ax;
  const double sy = ay;
  if (t0 > 0.0) {
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
  }
  if (t1 < 1.0) {
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
  }
  if (fromB) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  // A corner grazed within rounding, or ends so far away that their
  // position is lost in rounding: kept inside either way.
  ax = Within(ax, x0, x1);
  ay = Within(ay, y0, y1);
  bx = Within(bx, x0, x1);
  by = Within(by, y0, y1);
  return true;
}

void RasterSegment(const RasterTarget& target, double ax, double ay, double bx, double by,
                   double width, QRgb value) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (!std::isfinite(width) || width < 0.0) return;
  width = std::min(width, kMaxWidth);
  const double reach = width <= kThinWidth ? kThinLineClipMargin : width / 2.0 + kStrokeClipMargin;
  if (!ClipSegment(ax, ay, bx, by, -reach, -reach, target.width + reach, target.height + reach)) {
    return;
  }
  if (std::fabs(by - ay) > std::fabs(bx - ax)) {
    Rasterise<true>(target, ax, ay, bx, by, width, value);
  } else {
    Rasterise<false>(target, ax, ay, bx, by, width, value);
  }
}
