#include "ui/main/PlotRenderer.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "formula/F_mdl.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/WorldFrame.h"

namespace {

// Upper bounds on the samples of one curve. Shag gives 10,000 points and 100
// segments across a square area; these only bite when Shag is far finer than
// the frame is wide, where its step would take minutes (or, once it no longer
// moves x, forever).
constexpr double kMaxPointSamples = 1'000'000.0;
constexpr double kMaxLineSegments = 10'000.0;
// Points are set in runs of this many after their values are computed, so
// that the image's memory is read in a burst rather than between evaluations.
constexpr std::size_t kPointRun = 64;
// More grid lines than this would cover every pixel of any screen many times.
constexpr double kMaxGridLines = 65'536.0;

// Keeps the canvas's pixels open for one drawing (one repaint at the end).
class Batch {
 public:
  explicit Batch(PlotCanvas& canvas) : canvas_(canvas), open_(canvas.BeginBatch()) {}
  ~Batch() { canvas_.EndBatch(); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  bool Open() const { return open_; }

 private:
  PlotCanvas& canvas_;
  bool open_;
};

// The step of a sampling loop over [left, right]: the wanted one, unless it
// would take more than `limit` samples.
double SampleStep(double wanted, double left, double right, double limit) {
  const double coarsest = (right - left) / limit;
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

bool InsideView(float ys, const PlotView& view) { return view.Ymin < ys && ys < view.Ymax; }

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

void DrawGridAndAxes(PlotCanvas& canvas, const PlotView& view, float left, float right) {
  if (view.Mas < kGridMaxMas) {
    ForEachWholeNumber(left, right,
                       [&](float i) { canvas.DrawLine(i, view.Ymin, i, view.Ymax, kGridColour); });
    ForEachWholeNumber(view.Ymin, view.Ymax,
                       [&](float j) { canvas.DrawLine(left, j, right, j, kGridColour); });
  }
  canvas.DrawLine(0.0f, view.Ymin, 0.0f, view.Ymax, kAxisColour);
  canvas.DrawLine(left, 0.0f, right, 0.0f, kAxisColour);
}

QRgb CurveColour(const PlotCurve& curve) { return curve.current ? kCurrentColour : kOtherColour; }

// Separate points every Shag / 100.
void DrawPoints(PlotCanvas& canvas, const PlotView& view, float left, float right,
                std::span<const PlotCurve> curves) {
  const float h = view.Shag / kPointStepDivisor;  // a single, like Shag
  const double step = SampleStep(h, left, right, kMaxPointSamples);
  std::array<float, kPointRun> xs{};
  std::array<float, kPointRun> ys{};
  for (const PlotCurve& curve : curves) {
    const QRgb colour = CurveColour(curve);
    std::size_t pending = 0;
    const auto setPending = [&] {
      for (std::size_t k = 0; k < pending; ++k) canvas.SetPoint(xs[k], ys[k], colour);
      pending = 0;
    };
    for (double x = left; x <= right;) {
      double y = 0.0;
      if (F_mdl::CalcF(curve.slot, x, y)) {
        const float single = SaturateToSingle(y);
        if (InsideView(single, view)) {
          xs[pending] = static_cast<float>(x);
          ys[pending] = single;
          if (++pending == kPointRun) setPending();
        }
      }
      if (!Advance(x, step)) break;
    }
    setPending();
  }
}

// Segments from x to x + Shag, drawn whole when either end lies inside the
// view; the edge of the area cuts them.
void DrawSegments(PlotCanvas& canvas, const PlotView& view, float left, float right,
                  std::span<const PlotCurve> curves) {
  const double step = SampleStep(view.Shag, left, right, kMaxLineSegments);
  for (const PlotCurve& curve : curves) {
    const QRgb colour = CurveColour(curve);
    for (double x = left; x <= right;) {
      const double x2 = x + step;
      double y1 = 0.0;
      double y2 = 0.0;
      if (F_mdl::CalcF(curve.slot, x2, y2) && F_mdl::CalcF(curve.slot, x, y1)) {
        const float y1s = SaturateToSingle(y1);
        const float y2s = SaturateToSingle(y2);
        if (InsideView(y1s, view) || InsideView(y2s, view)) {
          canvas.DrawLine(static_cast<float>(x), y1s, SaturateToSingle(x2), y2s, colour);
        }
      }
      if (!Advance(x, step)) break;
    }
  }
}

}  // namespace

bool DrawPlot(PlotCanvas& canvas, const PlotView& view, const PlotOptions& options,
              std::span<const PlotCurve> curves, bool runCls) {
  const float left = view.Xmin - view.XDop;
  const float right = view.Xmax + view.XDop;

  // An empty area (a window shrunk to nothing) has nothing to draw on.
  if (!canvas.PrepareSurface()) return true;
  if (!WorldFrame::Usable(left, view.Ymax, right, view.Ymin)) return false;
  canvas.SetWorld(left, view.Ymax, right, view.Ymin);

  Batch batch(canvas);
  if (!batch.Open()) return false;
  if (runCls) canvas.Clear();
  if (options.grid) DrawGridAndAxes(canvas, view, left, right);

  if (options.bestVid && canvas.Persistent()) {
    DrawPoints(canvas, view, left, right, curves);
  } else {
    DrawSegments(canvas, view, left, right, curves);
  }
  return true;
}
