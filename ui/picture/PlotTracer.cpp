#include "ui/picture/PlotTracer.h"

#include <algorithm>
#include <cmath>

#include "ui/plot/LineCover.h"
#include "ui/plot/SegmentRaster.h"

namespace {
// Lines are cut a few pixels outside the area, so that their ends never show
// and no coordinate is huge.
constexpr double kClipMargin = 8.0;
// Samples of a run closer than this (device pixels) to the last vertex but
// one move the last vertex instead of adding one: the line keeps its shape
// to a fraction of a pixel with far fewer vertices than samples.
constexpr double kVertexSpacing = 0.25;

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
}  // namespace

PlotTracer::PlotTracer(const WorldFrame& frame, double gap, bool persistent, double penWidth)
    : frame_(frame),
      gap_(gap),
      persistent_(persistent),
      penWidth_(penWidth),
      margin_(kClipMargin + gap) {}

PlotSurface::Start PlotTracer::BeginDrawing(float left, float top, float right, float bottom,
                                            bool /*clear*/) {
  return WorldFrame::Usable(left, top, right, bottom) ? Start::kReady : Start::kFailed;
}

bool PlotTracer::DrawLine(float x1, float y1, float x2, float y2, QRgb colour) {
  pointRunOpen_ = false;
  double ax = frame_.PixelX(x1);
  double ay = frame_.PixelY(y1);
  double bx = frame_.PixelX(x2);
  double by = frame_.PixelY(y2);
  if (!ClipSegment(ax, ay, bx, by, -margin_, -margin_, frame_.PixelWidth() + margin_,
                   frame_.PixelHeight() + margin_)) {
    return true;
  }
  const QPointF from(ax, ay);
  const QPointF to(bx, by);
  // The segments of one curve follow each other end to start: one polyline.
  if (!lines_.empty()) {
    TracedLine& last = lines_.back();
    if (!last.points && !last.filled && last.colour == colour && last.at.size() >= 2 &&
        last.at.back() == from) {
      last.at.append(to);
      return true;
    }
  }
  lines_.push_back(TracedLine{colour, false, QPolygonF{from, to}});
  return true;
}

bool PlotTracer::SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                           PointTrail& trail) {
  // The trail only tells a new curve from the next run of the same one.
  if (trail.c0 < 0) {
    pointRunOpen_ = false;
    trail.c0 = 0;
  }
  const std::size_t count = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < count; ++i) {
    const double px = frame_.PixelX(xs[i]);
    const double py = frame_.PixelY(ys[i]);
    if (std::isfinite(px) && std::isfinite(py)) AddPoint(QPointF(px, py), colour);
  }
  return true;
}

void PlotTracer::AddPoint(QPointF at, QRgb colour) {
  if (pointRunOpen_) {
    TracedLine& run = lines_.back();
    if (Distance(at, run.at.back()) < gap_) {
      const qsizetype n = run.at.size();
      if (n >= 2 && Distance(at, run.at[n - 2]) < kVertexSpacing) {
        run.at.back() = at;
      } else if (at != run.at.back()) {
        run.at.append(at);
      }
      return;
    }
  }
  lines_.push_back(TracedLine{colour, true, QPolygonF{at}});
  pointRunOpen_ = true;
}

bool PlotTracer::DrawCover(const line_cover::LineCover& cover, QRgb colour) {
  const std::span<const line_cover::CoverPoint> vertices = cover.Vertices();
  const std::span<const std::size_t> starts = cover.ChainStarts();
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    const std::size_t end = std::min(starts[k + 1], vertices.size());
    // DrawLine joins a segment only to the one it goes on from, and cuts
    // what runs off the view.
    for (std::size_t i = starts[k]; i + 1 < end; ++i) {
      const line_cover::CoverPoint& a = vertices[i];
      const line_cover::CoverPoint& b = vertices[i + 1];
      DrawLine(SaturateToSingle(a.x), a.y, SaturateToSingle(b.x), b.y, colour);
    }
  }
  for (const line_cover::CoverBand& band : cover.Bands()) {
    const double x0 = frame_.PixelX(SaturateToSingle(band.x0));
    const double x1 = frame_.PixelX(SaturateToSingle(band.x1));
    const double y0 = frame_.PixelY(band.hi);
    const double y1 = frame_.PixelY(band.lo);
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) {
      continue;
    }
    TracedLine shape{colour, false, QPolygonF{}, true};
    shape.at << QPointF(x0, y0) << QPointF(x1, y0) << QPointF(x1, y1) << QPointF(x0, y1);
    lines_.push_back(std::move(shape));
  }
  pointRunOpen_ = false;
  return true;
}
