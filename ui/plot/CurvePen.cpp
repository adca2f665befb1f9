#include "ui/plot/CurvePen.h"

#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/plot/PlotSurface.h"
#include "ui/plot/WorldFrame.h"

namespace {

// A segment that changes by more than this many pixels has its middle
// evaluated: a continuous function changes along the whole segment, a jump
// in one place.
constexpr double kSteepPixels = 4.0;
// A steep segment that changes more than this many times as much as either
// neighbour is looked into.
constexpr double kOutOfStepRatio = 2.0;
// A line is kept for a steep piece when the function passes its middle
// within this many pixels.
constexpr double kSagPixels = 1.0;
// Pieces are looked into down to this fraction of a pixel's width: what still
// jumps or runs off there is a jump or a pole.
constexpr double kSmallestPiece = 1.0 / (1 << 20);
// Halvings of one segment at most; the width above ends them long before.
constexpr int kMaxDepth = 64;
// The walk to the edge of a domain ends at the precision of x at the latest
// (beyond 1000 halvings only subnormal numbers are left).
constexpr int kMaxEdgeSteps = 1100;
// Evaluations a curve may spend on looking into its segments, per pixel
// column of the area; a formula that jumps everywhere (sin(1/x) near 0) uses
// them up, and its remaining segments are drawn plainly.
constexpr double kLookInsidePerColumn = 32.0;
constexpr double kLeastBudget = 4096.0;

}  // namespace

CurvePen::CurvePen(PlotSurface& surface, const PlotView& view, std::int32_t slot, QRgb colour)
    : surface_(surface), slot_(slot), colour_(colour), ymin_(view.Ymin), ymax_(view.Ymax) {
  const WorldFrame& frame = surface.World();
  viewHeight_ = static_cast<double>(view.Ymax) - view.Ymin;
  pixelHeight_ = std::fabs(frame.WorldHeight(1.0));
  steep_ = kSteepPixels * pixelHeight_;
  sag_ = kSagPixels * pixelHeight_;
  smallest_ = std::fabs(frame.WorldWidth(1.0)) * kSmallestPiece;
  pixelsPerUnitX_ = frame.PixelX(1.0) - frame.PixelX(0.0);
  pixelsPerUnitY_ = frame.PixelY(1.0) - frame.PixelY(0.0);
  budget_ = std::max(kLeastBudget, kLookInsidePerColumn * frame.PixelWidth());
  thin_ = surface.PenWidth() <= 1.0;
}

void CurvePen::Edge(const CurveSample& a, const CurveSample& b) {
  if (budget_ > 0.0) DomainEdge(a.ok ? a : b, a.ok ? b.x : a.x);
}

// A steep segment whose neighbours do not go the same way at a like pace:
// a jump or a pole may lie inside. Smooth curves, however steep, change
// gradually from one segment to the next and are joined without a look.
bool CurvePen::OutOfStep(const CurveSample& a, const CurveSample& b,
                         const CurveSample* next) const {
  const double change = b.y - a.y;
  if (!(std::fabs(change) > steep_)) return false;
  const bool hasBefore = hasBefore_ && beforeEndX_ == a.x;
  if (!hasBefore || next == nullptr || !next->ok) return true;
  const double changeBefore = a.y - beforeY_;
  const double changeAfter = next->y - b.y;
  const auto sign = [](double d) { return (d > 0.0) - (d < 0.0); };
  if (sign(change) != sign(changeBefore) || sign(change) != sign(changeAfter)) return true;
  return std::fabs(change) >
         kOutOfStepRatio * std::max(std::fabs(changeBefore), std::fabs(changeAfter));
}

void CurvePen::Dispatch(const CurveSample& a, const CurveSample& b, int depth) {
  if (!a.ok && !b.ok) return;
  if (a.ok && b.ok) {
    Examine(a, b, depth, true);
  } else {
    DomainEdge(a.ok ? a : b, a.ok ? b.x : a.x);
  }
}

// Both ends have values. checkSpread: a steep change has its middle looked at.
void CurvePen::Examine(const CurveSample& a, const CurveSample& b, int depth, bool checkSpread) {
  const float ya = SaturateToSingle(a.y);
  const float yb = SaturateToSingle(b.y);
  if (!Inside(ya) && !Inside(yb)) {
    // Both beyond the same edge: not drawn. Beyond opposite edges: a steep
    // crossing of the view, or a pole between them.
    if ((ya >= ymax_) != (yb >= ymax_)) Halves(a, b, depth);
    return;
  }
  const double change = std::fabs(b.y - a.y);
  if (change > viewHeight_) {
    Halves(a, b, depth);
    return;
  }
  if (!checkSpread || !(change > steep_) || budget_ <= 0.0) {
    Line(a.x, ya, b.x, yb);
    return;
  }
  const double m = a.x + (b.x - a.x) / 2.0;
  // A change that stays this steep in so narrow a piece is a jump.
  if (depth >= kMaxDepth || !(b.x - a.x > smallest_) || !(a.x < m && m < b.x)) return;
  CurveSample mid{};
  // The line is kept where it passes its middle within a pixel or so: the
  // change is then shared out along it, as a continuous function's is.
  if (Evaluate(m, mid) && std::fabs(mid.y - (a.y + (b.y - a.y) / 2.0)) <= sag_) {
    Line(a.x, ya, b.x, yb);
    return;
  }
  Dispatch(a, mid, depth + 1);
  Dispatch(mid, b, depth + 1);
}

void CurvePen::Halves(const CurveSample& a, const CurveSample& b, int depth) {
  if (budget_ <= 0.0) {
    Plain(a, b);
    return;
  }
  const double m = a.x + (b.x - a.x) / 2.0;
  if (depth >= kMaxDepth || !(b.x - a.x > smallest_) || !(a.x < m && m < b.x)) return;
  CurveSample mid{};
  Evaluate(m, mid);
  Dispatch(a, mid, depth + 1);
  Dispatch(mid, b, depth + 1);
}

// From a sample with a value towards one without, halving: every piece on
// the way that has values at both ends is drawn, so the curve runs up to the
// edge of its domain, or off the view when it grows without bound there.
void CurvePen::DomainEdge(const CurveSample& good, double bad) {
  CurveSample near = good;
  for (int step = 0; step < kMaxEdgeSteps && budget_ > 0.0; ++step) {
    const double m = near.x + (bad - near.x) / 2.0;
    if (m == near.x || m == bad) return;
    CurveSample mid{};
    if (!Evaluate(m, mid)) {
      bad = m;
      continue;
    }
    // Pieces narrowing towards the edge, each joined to the last: however
    // steep, they are not looked at for jumps.
    if (near.x < mid.x) {
      Examine(near, mid, 0, false);
    } else {
      Examine(mid, near, 0, false);
    }
    // Close to the edge, and the curve no longer moving on screen or gone
    // off the view: nothing more to draw.
    const bool settled =
        std::fabs(bad - mid.x) <= smallest_ &&
        (std::fabs(mid.y - near.y) <= pixelHeight_ || !Inside(SaturateToSingle(mid.y)));
    near = mid;
    if (settled) return;
  }
}

bool CurvePen::Evaluate(double x, CurveSample& sample) {
  budget_ -= 1.0;
  sample.x = x;
  sample.y = 0.0;
  sample.ok = F_mdl::CalcF(slot_, x, sample.y);
  return sample.ok;
}

void CurvePen::Plain(const CurveSample& a, const CurveSample& b) {
  const float ya = SaturateToSingle(a.y);
  const float yb = SaturateToSingle(b.y);
  if (Inside(ya) || Inside(yb)) Line(a.x, ya, b.x, yb);
}

void CurvePen::DrawLine(float x1, float y1, float x2, float y2) {
  surface_.DrawLine(x1, y1, x2, y2, colour_);
}
