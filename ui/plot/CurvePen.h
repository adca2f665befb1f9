// Line mode's curve of one formula, segment by segment. Neighbouring samples
// are joined by a line where the function is continuous; a segment whose
// ends lie on opposite sides of the view, or of which one end has no value,
// or whose ends are further apart than the view is high, is looked into with
// CalcF down to a fraction of a pixel, and so is a steep one that is out of
// step with its neighbours (rising between falling ones, or changing far
// more) and whose line misses the function in its middle: the pieces on which
// the function is continuous are drawn, up to the edge of its domain and,
// next to a pole, up to the edge of the view; where it has no value, grows
// without bound or jumps, a gap is left.
#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/plot/PlotRequest.h"
#include "ui/plot/WorldFrame.h"

class PlotSurface;

// A sample of the curve: its value y at x, when ok.
struct CurveSample {
  double x;
  double y;
  bool ok;
};

class CurvePen {
 public:
  // How far a thin line that goes on from the last one reaches back, in
  // pixels along its major axis: going on the same way, and at a turn.
  static constexpr double kOverlapPixels = 0.5;
  static constexpr double kTurnOverlapPixels = 1.0;
  // A line whose minor change is more than this share of its major one lies
  // near a diagonal.
  static constexpr double kDiagonal = 0.5;

  CurvePen(PlotSurface& surface, const PlotView& view, std::int32_t slot, QRgb colour);

  // The segment between two neighbouring samples, a.x < b.x; `next` is the
  // sample after b, or null when it is not known yet. Segments come in order.
  // Inline: it runs for every segment, and most are plainly joined.
  void Segment(const CurveSample& a, const CurveSample& b, const CurveSample* next) {
    if (a.ok && b.ok) {
      const float ya = SaturateToSingle(a.y);
      const float yb = SaturateToSingle(b.y);
      if (Inside(ya) || Inside(yb)) {
        const double change = std::fabs(b.y - a.y);
        if (!(change > viewHeight_) && !(change > steep_ && OutOfStep(a, b, next))) {
          Line(a.x, ya, b.x, yb);
        } else {
          Examine(a, b, 0, true);
        }
      } else if ((ya >= ymax_) != (yb >= ymax_)) {
        Halves(a, b, 0);  // across the view: steep, or a pole between
      }
      beforeY_ = a.y;
      beforeEndX_ = b.x;
      hasBefore_ = true;
      return;
    }
    hasBefore_ = false;
    if (a.ok || b.ok) Edge(a, b);
  }

 private:
  bool OutOfStep(const CurveSample& a, const CurveSample& b, const CurveSample* next) const;
  void Examine(const CurveSample& a, const CurveSample& b, int depth, bool checkSpread);
  void Halves(const CurveSample& a, const CurveSample& b, int depth);
  void Dispatch(const CurveSample& a, const CurveSample& b, int depth);
  void Edge(const CurveSample& a, const CurveSample& b);
  void DomainEdge(const CurveSample& good, double bad);
  bool Evaluate(double x, CurveSample& sample);
  // Drawn as the plain segment would be: when either end lies inside.
  void Plain(const CurveSample& a, const CurveSample& b);
  void Line(double xa, float ya, double xb, float yb) {
    float x1 = SaturateToSingle(xa);
    float y1 = ya;
    float x2 = SaturateToSingle(xb);
    float y2 = yb;
    const float joinedX1 = x1;
    const float joinedX2 = x2;
    if (thin_) Overlap(x1, y1, x2, y2);
    DrawLine(x1, y1, x2, y2);
    lastX1_ = joinedX1;
    lastY1_ = ya;
    lastX2_ = joinedX2;
    lastY2_ = yb;
  }
  // A thin line sets one pixel per step along its major axis, the step of
  // its lower (right) end left out, each in the row (column) where it
  // crosses the step: where two lines meet, both may leave out the pixel of
  // the point they share, or their pixels next to it lie two columns apart.
  // A line that goes on from the last one therefore starts half a step back
  // along its own direction, a whole step where the major axis changes or a
  // steep curve turns, so that the two overlap.
  void Overlap(float& x1, float& y1, float& x2, float& y2) {
    const double dx = (static_cast<double>(x2) - x1) * pixelsPerUnitX_;
    const double dy = (static_cast<double>(y2) - y1) * pixelsPerUnitY_;
    const double major = std::max(std::fabs(dx), std::fabs(dy));
    const double minor = std::min(std::fabs(dx), std::fabs(dy));
    const bool steep = std::fabs(dy) > std::fabs(dx);
    const bool down = dy > 0.0;
    const bool diagonal = minor > kDiagonal * major;
    const bool turn = steep != lastSteep_ || (steep && down != lastDown_);
    // Lines going on the same way, neither near a diagonal, meet in steps
    // one column (row) apart at most.
    const bool overlap = turn || diagonal || lastDiagonal_;
    lastSteep_ = steep;
    lastDown_ = down;
    lastDiagonal_ = diagonal;
    if (!overlap || !(major > 0.0)) return;
    const double back = (turn ? kTurnOverlapPixels : kOverlapPixels) / major;
    const double stepX = back * (static_cast<double>(x2) - x1);
    const double stepY = back * (static_cast<double>(y2) - y1);
    if (x1 == lastX2_ && y1 == lastY2_) {
      x1 = SaturateToSingle(x1 - stepX);
      y1 = SaturateToSingle(y1 - stepY);
    } else if (x2 == lastX1_ && y2 == lastY1_) {
      // Towards the edge of a domain on the left, lines come right to left.
      x2 = SaturateToSingle(x2 + stepX);
      y2 = SaturateToSingle(y2 + stepY);
    }
  }
  void DrawLine(float x1, float y1, float x2, float y2);
  bool Inside(float y) const { return ymin_ < y && y < ymax_; }

  PlotSurface& surface_;
  std::int32_t slot_;
  QRgb colour_;
  float ymin_;
  float ymax_;
  double viewHeight_;
  double steep_;     // a change of more than this may be out of step
  double sag_;       // how far a kept line may pass from the middle of a piece
  double smallest_;  // pieces no wider than this are not looked into
  double pixelHeight_;
  double pixelsPerUnitX_;  // signed: a mirrored frame has them negative
  double pixelsPerUnitY_;
  double budget_;  // evaluations left for looking into segments
  bool thin_;      // lines one device pixel wide
  // The ends of the last line drawn, as joined (before any overlap), and
  // its slope on screen.
  float lastX1_ = 0.0f;
  float lastY1_ = 0.0f;
  float lastX2_ = 0.0f;
  float lastY2_ = 0.0f;
  bool lastSteep_ = false;
  bool lastDown_ = false;
  bool lastDiagonal_ = false;
  // The segment before, when both its ends had values: its first value and
  // the abscissa of its end.
  bool hasBefore_ = false;
  double beforeY_ = 0.0;
  double beforeEndX_ = 0.0;
};
