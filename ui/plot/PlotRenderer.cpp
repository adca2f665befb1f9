#include "ui/plot/PlotRenderer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "ui/plot/DrawSamples.h"
#include "ui/plot/LineCover.h"
#include "ui/plot/PlotSurface.h"
#include "ui/plot/WorldFrame.h"

std::size_t plot_detail::gDrawSamples = 0;

namespace {

// Abscissas evaluated at once: CalcFBlock takes them in one call.
constexpr std::size_t kChunk = 512;
// More grid lines than this would cover every pixel of any screen many times.
constexpr double kMaxGridLines = 65'536.0;

using plot_detail::gDrawSamples;

// Ends the surface's drawing however the drawing ends.
class Drawing {
 public:
  explicit Drawing(PlotSurface& surface) : surface_(surface) {}
  ~Drawing() { surface_.EndDrawing(); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

 private:
  PlotSurface& surface_;
};

// The most samples of one curve in point mode: 10,000 * W / H points (W / H
// the shape of the view, which has equal scales), give or
// take the rounding of the single-precision step and the edges (kRoundingRoom)
// and the samples at both ends. Shag and its hundredth keep well within it;
// only a step that has lost its precision (a scale so small that the single
// step is subnormal or zero) would take more, and then the step is widened.
constexpr double kRoundingRoom = 1.0 / 16.0;
double SampleLimit(double perHeight, const PlotView& view, float left, float right) {
  const double ratio =
      std::fabs((static_cast<double>(right) - left) / (static_cast<double>(view.Ymax) - view.Ymin));
  const double limit = std::floor(perHeight * ratio * (1.0 + kRoundingRoom)) + 2.0;
  return limit >= 2.0 ? limit : 2.0;
}

// The step of a sampling loop over [left, right]: the wanted one, unless it
// would take more than `limit` samples.
double SampleStep(double wanted, double left, double right, double limit) {
  const double coarsest = (right - left) / (limit - 1.0);
  return wanted < coarsest ? coarsest : wanted;
}

// Moves x on by the step; false once the step no longer changes x (a step
// below x's precision, zero or not a number), which ends the loop.
bool Advance(double& x, double step) {
  const double next = x + step;
  if (!(next > x)) return false;
  x = next;
  return true;
}

// Up to kChunk abscissas of point mode from x on, into xs: x, x + step, ...
// while they stay at most `right` and fewer than `limit` have been taken in
// all. Leaves x at the next abscissa and `more` false once the run is over.
// Works on locals, so that the chain of additions stays in registers.
std::size_t NextAbscissas(double* xs, double& x, double& taken, bool& more, double step,
                          double right, double limit) {
  double at = x;
  double count = taken;
  bool go = more;
  std::size_t n = 0;
  while (go && n < kChunk) {
    xs[n++] = at;
    count += 1.0;
    go = count < limit && Advance(at, step) && at <= right;
  }
  x = at;
  taken = count;
  more = go;
  return n;
}

// Whole numbers from the one nearest to `from` up to the one nearest to `to`,
// halves to the even neighbour (the default rounding mode).
template <typename DrawAt>
void ForEachWholeNumber(float from, float to, DrawAt drawAt) {
  const double first = std::nearbyint(static_cast<double>(from));
  const double last = std::nearbyint(static_cast<double>(to));
  const double count = last - first;
  if (!(count >= 0.0 && count <= kMaxGridLines)) return;
  const int lines = static_cast<int>(count);
  for (int k = 0; k <= lines; ++k) drawAt(static_cast<float>(first + k));
}

void DrawGridAndAxes(PlotSurface& surface, const PlotView& view, float left, float right) {
  if (view.Mas < kGridMaxMas) {
    ForEachWholeNumber(left, right,
                       [&](float i) { surface.DrawLine(i, view.Ymin, i, view.Ymax, kGridColour); });
    ForEachWholeNumber(view.Ymin, view.Ymax,
                       [&](float j) { surface.DrawLine(left, j, right, j, kGridColour); });
  }
  surface.DrawLine(0.0f, view.Ymin, 0.0f, view.Ymax, kAxisColour);
  surface.DrawLine(left, 0.0f, right, 0.0f, kAxisColour);
}

QRgb CurveColour(const PlotCurve& curve) { return curve.current ? kCurrentColour : kOtherColour; }

// The values of a chunk of abscissas.
struct Samples {
  std::array<double, kChunk + 1> xs{};
  std::array<double, kChunk + 1> ys{};
  std::array<bool, kChunk + 1> ok{};
};

// Point mode's abscissas are the same for every curve: up to this many are
// worked out once per redraw and kept (as doubles for the formulas and as
// singles for the pixels) in storage that the next redraw reuses.
constexpr double kSharedAbscissas = 1 << 20;

struct Abscissas {
  std::vector<double> xs;
  std::vector<float> singles;
};

Abscissas& SharedAbscissas() {
  static thread_local Abscissas abscissas;
  return abscissas;
}

// Separate points every Shag / 100: the abscissas of a chunk, their values
// at once, then their pixels.
void DrawPoints(PlotSurface& surface, const PlotView& view, float left, float right,
                std::span<const PlotCurve> curves) {
  const float h = view.Shag / kPointStepDivisor;  // a single, like Shag
  const double limit = SampleLimit(10'000.0, view, left, right);
  const double step = SampleStep(h, left, right, limit);
  Samples samples;
  std::array<float, kChunk> px{};
  std::array<float, kChunk> py{};
  std::array<float, kChunk> singles{};
  // The view's edges in locals: the stores below could otherwise alias them.
  const float ymin = view.Ymin;
  const float ymax = view.Ymax;
  // The points of n abscissas (xs, and the same as singles) of one curve.
  const auto drawChunk = [&](const PlotCurve& curve, const double* xs, const float* xf,
                             std::size_t n, PointTrail& trail) {
    gDrawSamples += n;
    F_mdl::CalcFBlock(curve.slot, std::span(xs, n), std::span(samples.ys.data(), n),
                      std::span(samples.ok.data(), n));
    // Without a branch: every sample is written, and only those with a
    // value inside the view are kept. A failed sample's y is whatever the
    // array held, a finite value.
    // Every y here is finite (a value, or what the array held), so the
    // saturation is a pair of min and max; the tests are combined with &,
    // not &&, so that none is a branch.
    constexpr double kSingleMax = FLT_MAX;
    std::size_t inside = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double y = samples.ys[i];
      const double saturated = y > kSingleMax ? kSingleMax : (y < -kSingleMax ? -kSingleMax : y);
      const auto single = static_cast<float>(saturated);
      px[inside] = xf[i];
      py[inside] = single;
      inside += static_cast<std::size_t>(static_cast<unsigned>(samples.ok[i]) &
                                         static_cast<unsigned>(ymin < single) &
                                         static_cast<unsigned>(single < ymax));
    }
    surface.SetPoints(std::span(px.data(), inside), std::span(py.data(), inside),
                      CurveColour(curve), trail);
  };

  if (limit <= kSharedAbscissas) {
    Abscissas& all = SharedAbscissas();
    all.xs.resize(static_cast<std::size_t>(limit));
    double x = left;
    bool more = x <= right;
    double taken = 0.0;
    std::size_t total = 0;
    while (more && total + kChunk <= all.xs.size()) {
      total += NextAbscissas(all.xs.data() + total, x, taken, more, step, right, limit);
    }
    while (more) {
      // The last few, should the limit not be a whole number of chunks.
      const std::size_t n = NextAbscissas(samples.xs.data(), x, taken, more, step, right, limit);
      all.xs.resize(total + n);
      std::copy_n(samples.xs.data(), n, all.xs.begin() + static_cast<std::ptrdiff_t>(total));
      total += n;
    }
    all.singles.resize(total);
    for (std::size_t i = 0; i < total; ++i) all.singles[i] = static_cast<float>(all.xs[i]);
    for (const PlotCurve& curve : curves) {
      PointTrail trail;
      for (std::size_t start = 0; start < total; start += kChunk) {
        const std::size_t n = std::min(kChunk, total - start);
        drawChunk(curve, all.xs.data() + start, all.singles.data() + start, n, trail);
      }
    }
    return;
  }

  for (const PlotCurve& curve : curves) {
    PointTrail trail;
    double x = left;
    bool more = x <= right;
    double taken = 0.0;
    while (more) {
      const std::size_t n = NextAbscissas(samples.xs.data(), x, taken, more, step, right, limit);
      for (std::size_t i = 0; i < n; ++i) singles[i] = static_cast<float>(samples.xs[i]);
      drawChunk(curve, samples.xs.data(), singles.data(), n, trail);
    }
  }
}

// Line mode's cover of the columns and the values at the columns' edges,
// kept from one redraw to the next: once the sizes have been seen, a redraw
// allocates nothing.
struct CoverWork {
  line_cover::LineCover cover;
  std::vector<double> xs;
  std::vector<double> ys;
  std::unique_ptr<bool[]> ok;
  std::size_t okSize = 0;
};

CoverWork& SharedCover() {
  static thread_local CoverWork work;
  return work;
}

// Each curve covers the pixel columns of the surface's frame with
// enclosures of its formula (LineCover): the rows it passes through, with
// gaps where it has no value and at poles and jumps. The values at the
// columns' edges are evaluated at once for the whole width.
void DrawCovers(PlotSurface& surface, std::span<const PlotCurve> curves) {
  const WorldFrame& frame = surface.World();
  if (!frame.HasPixels()) return;
  CoverWork& work = SharedCover();
  const std::size_t edges = static_cast<std::size_t>(frame.PixelWidth()) + 1;
  work.xs.resize(edges);
  work.ys.resize(edges);
  if (work.okSize < edges) {
    work.ok = std::make_unique<bool[]>(edges);
    work.okSize = edges;
  }
  for (std::size_t c = 0; c < edges; ++c) {
    work.xs[c] = line_cover::LineCover::ColumnEdge(frame, static_cast<int>(c));
  }
  const std::span<const double> xs(work.xs);
  const std::span<double> ys(work.ys);
  const std::span<bool> ok(work.ok.get(), edges);
  line_cover::LineCover& cover = work.cover;
  cover.SetTracing(surface.TracesCover());
  for (const PlotCurve& curve : curves) {
    const std::int32_t slot = curve.slot;
    F_mdl::CalcFBlock(slot, xs, ys, ok);
    cover.Cover(
        frame, ys, ok, [slot](double a, double b) { return F_mdl::EncloseF(slot, a, b); },
        [slot](double a, double b) { return F_mdl::EncloseDF(slot, a, b); },
        [slot](double x, double& y) { return F_mdl::CalcF(slot, x, y); });
    gDrawSamples += edges + cover.Evaluations();
    surface.DrawCover(cover, CurveColour(curve));
  }
}

// DrawPlot's drawing; DrawPlot looks after the count of samples.
bool Draw(PlotSurface& surface, const PlotRequest& request, bool clear) {
  const PlotView& view = request.view;
  const float left = view.Xmin - view.XDop;
  const float right = view.Xmax + view.XDop;

  switch (surface.BeginDrawing(left, view.Ymax, right, view.Ymin, clear)) {
    case PlotSurface::Start::kNothingToDrawOn:  // a window shrunk to nothing
      return true;
    case PlotSurface::Start::kFailed:
      return false;
    case PlotSurface::Start::kReady:
      break;
  }
  const Drawing drawing(surface);
  if (request.options.grid) DrawGridAndAxes(surface, view, left, right);

  if (request.options.bestVid && surface.Persistent()) {
    DrawPoints(surface, view, left, right, request.curves);
  } else {
    DrawCovers(surface, request.curves);
  }
  return true;
}

}  // namespace

bool DrawPlot(PlotSurface& surface, const PlotRequest& request, bool clear) {
  // A picture is no redraw: the count stays the last redraw's.
  const std::size_t lastSamples = gDrawSamples;
  gDrawSamples = 0;
  const bool drawn = Draw(surface, request, clear);
  if (!surface.Redraws()) gDrawSamples = lastSamples;
  return drawn;
}
