// Full redraws of the plotting area (DrawPlot with clearing) into the
// retained image: one and ten ticked formulas, points and segments, the
// designed 376 x 376 area and a 1600 x 1000 one, line width 1 and 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotRenderer.h"

namespace {

constexpr std::array<const char*, 10> kFormulas{
    "x",
    "2*x+1",
    "x^2",
    "4*cos(2*x)",
    "sin(x)^2+cos(x)^2",
    "3*x^2+2*x+1",
    "1/(x+1)^2",
    "ln(abs(x)+1)/ln(2)",
    "sqr(abs(x))*sin(3*x)-cos(x)/2",
    "x*x*x-2*x*x+x-5",
};

struct Area {
  const char* name;
  int width;
  int height;
};
constexpr std::array<Area, 2> kAreas{{{"376x376", 376, 376}, {"1600x1000", 1600, 1000}}};

constexpr float kMas = 10.0f;

// The start-up view widened by XDop for the area's shape.
PlotView ViewFor(const Area& area) {
  const float xdop =
      (static_cast<float>(area.width) * kMas / static_cast<float>(area.height) - kMas) / 2.0f;
  return PlotView{-kMas / 2.0f, -kMas / 2.0f, kMas / 2.0f, kMas / 2.0f, xdop, kMas, kMas / 100.0f};
}

void Redraw(benchmark::State& state, int formulas, bool points, Area area, int lineWidth) {
  PlotCanvas canvas;
  canvas.resize(area.width, area.height);
  canvas.SetLineWidth(lineWidth);
  std::vector<PlotCurve> curves;
  for (int i = 0; i < formulas; ++i) curves.push_back(PlotCurve{i, i == 0});
  const PlotView view = ViewFor(area);
  const PlotOptions options{true, points};
  for (auto _ : state) {
    if (!DrawPlot(canvas, view, options, curves, true)) {
      state.SkipWithError("DrawPlot failed");
      break;
    }
    benchmark::DoNotOptimize(canvas.RetainedImage().constBits());
  }
  const double spanX = view.Xmax - view.Xmin + 2.0 * view.XDop;
  const double step = points ? view.Shag / kPointStepDivisor : view.Shag;
  state.counters["samples"] =
      benchmark::Counter(formulas * (spanX / step), benchmark::Counter::kIsIterationInvariantRate);
}

void RegisterAll() {
  for (const int formulas : {1, 10}) {
    for (const bool points : {true, false}) {
      for (const Area& area : kAreas) {
        for (const int lineWidth : {1, 2}) {
          const std::string name = std::string("DrawPlot/") + (points ? "points" : "segments") +
                                   "/formulas:" + std::to_string(formulas) + "/" + area.name +
                                   "/width:" + std::to_string(lineWidth);
          benchmark::RegisterBenchmark(name.c_str(), Redraw, formulas, points, area, lineWidth)
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);

  F_mdl::InitF(static_cast<std::int32_t>(kFormulas.size()) - 1);
  for (std::size_t i = 0; i < kFormulas.size(); ++i) {
    const auto slot = static_cast<std::int32_t>(i);
    F_mdl::SetF(slot, kFormulas[i]);
    if (F_mdl::GetFErr(slot)) {
      std::fprintf(stderr, "%s: %s\n", kFormulas[i], F_mdl::GetFErrText(slot).c_str());
      return 1;
    }
  }

  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
