// Full redraws of the plotting area (DrawPlot with clearing) into the
// retained image of a PlotRaster, without a widget: one and ten ticked formulas, points and
// segments, the designed 376 x 376 area, 1600 x 1000 and 3840 x 2160, line width 1 and 2. The
// redraws pan: every other one moves the view by a few pixels, so that clearing has the previous
// picture to remove, as during a drag.
//
// Yardsticks, measured in the same run: the plain CalcF loop over the
// samples of point mode (one call per sample, nothing drawn), and one
// QImage::fill of an image of the plot's size. After the runs a summary
// gives each redraw of ten formulas against its yardstick: points against
// the CalcF loop, segments against the fill. A last pair of cases draws at
// the smallest scale whose point step is still above zero, against scale
// 10: the number of samples stays bounded, so the redraw is no slower.
//
// The picture commands' share: the same drawing traced as lines (DrawPlot on
// a PlotTracer) and painted into an SVG, for ten formulas on the designed area; a copy to
// the clipboard costs about the two together.
//
// Line mode's troublesome gallery (poles, an island of domain, oscillations,
// a small jump), each at its view on the designed area: the line-mode redraw
// against the point-mode redraw of the same view.
//
// The option "Особые точки": the same redraws of ten formulas at 1600 x 1000
// with the points of interest found after each (the first formula current,
// the other nine its partners for crossings), and the finding alone. The
// window finds them once the redraw has been shown, so the redraw itself does
// not wait for them; the summary gives the two together against the redraw.
//
// On a busy machine run it pinned with --benchmark_repetitions=5 (or more):
// the summary takes the fastest repetition of each benchmark.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/PointsInView.h"
#include "ui/picture/PictureExport.h"
#include "ui/picture/PlotPicture.h"
#include "ui/picture/PlotTracer.h"
#include "ui/plot/PlotRaster.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/tests/BenchmarkFormulas.h"

namespace {

constexpr const auto& kFormulas = plot_test::kBenchmarkFormulas;

struct Area {
  const char* name;
  int width;
  int height;
};
constexpr std::array<Area, 3> kAreas{
    {{"376x376", 376, 376}, {"1600x1000", 1600, 1000}, {"3840x2160", 3840, 2160}}};

// Line mode's gallery, in the slots after the ten: name, formula, scale.
struct GalleryFormula {
  const char* name;
  const char* formula;
  float mas;
};
constexpr std::array<GalleryFormula, 6> kGallery{{
    {"pole", "1/(x-0,5)^2", 100.0f},
    {"pole downwards", "-1/(x-0,5)^2+3", 100.0f},
    {"island", "Ln(0,0004-(x+1,23)^2)+8", 10.0f},
    {"oscillation", "Sin(50*x)", 10.0f},
    {"band near 0", "x*Sin(1/x)", 1.0f},
    {"small jump", "x/Abs(x)*0,05", 10.0f},
}};

constexpr float kMas = 10.0f;
// The plotting area's background on a light palette.
constexpr QRgb kBackground = 0xffffffffu;

// A raster of the area's size at one device pixel to a logical one, as an
// unscaled plotting area has.
void PrepareRaster(PlotRaster& raster, const Area& area, int lineWidth) {
  raster.SetLineWidth(lineWidth, 1.0);
  raster.PrepareSurface(QSize(area.width, area.height), 1.0, kBackground);
}

// The smallest scale whose point step Shag / 100, a single, is above zero:
// below it every step of point mode would be zero.
float SmallestScale() {
  float mas = 1.0f;
  while (mas / 2.0f / 100.0f / 100.0f > 0.0f) mas /= 2.0f;
  while ((mas / 100.0f) / 100.0f == 0.0f) mas = std::nextafter(mas, 1.0f);
  return mas;
}

// The view of scale mas centred on (cx, 0), widened by XDop for the area's shape.
PlotView ViewFor(const Area& area, float mas, float cx) {
  const float xdop =
      (static_cast<float>(area.width) * mas / static_cast<float>(area.height) - mas) / 2.0f;
  const float half = mas / 2.0f;
  return PlotView{cx - half, -half, cx + half, half, xdop, mas, mas / 100.0f};
}

std::vector<PlotCurve> Curves(int formulas) {
  std::vector<PlotCurve> curves;
  for (int i = 0; i < formulas; ++i) curves.push_back(PlotCurve{i, i == 0});
  return curves;
}

void Redraw(benchmark::State& state, int formulas, bool points, Area area, int lineWidth,
            float mas) {
  PlotRaster raster;
  PrepareRaster(raster, area, lineWidth);
  // A pan of about four pixels.
  const float shift = 4.0f * mas / static_cast<float>(area.height);
  const PlotOptions options{true, points};
  const std::array<PlotRequest, 2> requests{
      PlotRequest{ViewFor(area, mas, 0.0f), options, Curves(formulas)},
      PlotRequest{ViewFor(area, mas, shift), options, Curves(formulas)}};
  std::size_t k = 0;
  for (auto _ : state) {
    if (!DrawPlot(raster, requests[k++ % 2], true)) {
      state.SkipWithError("DrawPlot failed");
      break;
    }
    benchmark::DoNotOptimize(raster.RetainedImage().constBits());
  }
}

// One formula of the gallery, at its view, in either mode, redrawn in place.
void RedrawGallery(benchmark::State& state, std::int32_t slot, bool points, float mas) {
  const Area& area = kAreas[0];
  PlotRaster raster;
  PrepareRaster(raster, area, 1);
  const PlotRequest request{
      ViewFor(area, mas, 0.0f), PlotOptions{true, points}, {PlotCurve{slot, true}}};
  for (auto _ : state) {
    if (!DrawPlot(raster, request, true)) {
      state.SkipWithError("DrawPlot failed");
      break;
    }
    benchmark::DoNotOptimize(raster.RetainedImage().constBits());
  }
}

std::string GalleryName(const GalleryFormula& gallery, bool points) {
  return std::string("Gallery/") + gallery.name + "/" + (points ? "points" : "lines");
}

std::vector<PointsPartner> Partners(int formulas) {
  std::vector<PointsPartner> partners;
  for (int i = 1; i < formulas; ++i) {
    partners.push_back(
        PointsPartner{i, QString::fromLatin1(kFormulas[static_cast<std::size_t>(i)])});
  }
  return partners;
}

// A redraw as Redraw's, then (`draw` false: only) the points of interest of
// the current formula in its view.
void RedrawWithPoints(benchmark::State& state, bool draw, bool points, Area area, int lineWidth) {
  PlotRaster raster;
  PrepareRaster(raster, area, lineWidth);
  const float shift = 4.0f * kMas / static_cast<float>(area.height);
  const PlotOptions options{true, points};
  const std::array<PlotRequest, 2> requests{
      PlotRequest{ViewFor(area, kMas, 0.0f), options, Curves(10)},
      PlotRequest{ViewFor(area, kMas, shift), options, Curves(10)}};
  const std::vector<PointsPartner> partners = Partners(10);
  std::size_t k = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const PlotRequest& request = requests[k++ % 2];
    if (draw && !DrawPlot(raster, request, true)) {
      state.SkipWithError("DrawPlot failed");
      break;
    }
    const PointsInView inView = FindPointsInView(request.view, area.width, 0, partners);
    found = inView.points.size();
    benchmark::DoNotOptimize(raster.RetainedImage().constBits());
  }
  state.counters["points"] = static_cast<double>(found);
}

std::string WithPointsName(bool draw, bool points, int lineWidth) {
  return std::string(draw ? "DrawPlot+points of interest/" : "points of interest/") +
         (points ? "points" : "segments") +
         "/formulas:10/1600x1000/width:" + std::to_string(lineWidth);
}

// What point mode would cost if it only called CalcF for its samples.
void CalcFLoop(benchmark::State& state, int formulas, Area area) {
  const PlotView view = ViewFor(area, kMas, 0.0f);
  const double left = view.Xmin - view.XDop;
  const double right = view.Xmax + view.XDop;
  const double step = view.Shag / kPointStepDivisor;
  for (auto _ : state) {
    for (std::int32_t slot = 0; slot < formulas; ++slot) {
      for (double x = left; x <= right; x += step) {
        double y = 0.0;
        bool ok = F_mdl::CalcF(slot, x, y);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(y);
      }
    }
  }
}

void Fill(benchmark::State& state, Area area) {
  QImage image(area.width, area.height, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(qRgb(255, 255, 255));
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The lines of one picture, and with `svg` the SVG file made from them.
void Picture(benchmark::State& state, bool points, bool svg) {
  const Area& area = kAreas[0];
  const PlotRequest request{ViewFor(area, kMas, 0.0f), PlotOptions{true, points}, Curves(10)};
  PlotRaster raster;
  PrepareRaster(raster, area, 1);
  if (!DrawPlot(raster, request, true)) state.SkipWithError("DrawPlot failed");
  PlotPicture picture;
  picture.frame = raster.World();
  for (auto _ : state) {
    PlotTracer tracer(picture.frame, 1.0, raster.Persistent(), raster.PenWidth());
    if (!DrawPlot(tracer, request, false)) {
      state.SkipWithError("TracePlot failed");
      break;
    }
    if (svg) {
      picture.lines = tracer.TakeLines();
      benchmark::DoNotOptimize(picture::Encode(picture, picture::Format::Svg).size());
    } else {
      benchmark::DoNotOptimize(tracer.Lines().size());
    }
  }
}

std::string RedrawName(int formulas, bool points, const Area& area, int lineWidth) {
  return std::string("DrawPlot/") + (points ? "points" : "segments") +
         "/formulas:" + std::to_string(formulas) + "/" + area.name +
         "/width:" + std::to_string(lineWidth);
}

void RegisterAll() {
  for (const Area& area : kAreas) {
    for (const int formulas : {1, 10}) {
      for (const bool points : {true, false}) {
        for (const int lineWidth : {1, 2}) {
          benchmark::RegisterBenchmark(RedrawName(formulas, points, area, lineWidth).c_str(),
                                       Redraw, formulas, points, area, lineWidth, kMas)
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
    benchmark::RegisterBenchmark((std::string("CalcF loop/formulas:10/") + area.name).c_str(),
                                 CalcFLoop, 10, area)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("QImage::fill/") + area.name).c_str(), Fill, area)
        ->Unit(benchmark::kMillisecond);
  }
  for (const bool points : {true, false}) {
    const std::string mode = points ? "points" : "segments";
    benchmark::RegisterBenchmark(("TracePlot/" + mode + "/formulas:10/376x376").c_str(), Picture,
                                 points, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("TracePlot+SVG/" + mode + "/formulas:10/376x376").c_str(),
                                 Picture, points, true)
        ->Unit(benchmark::kMillisecond);
  }
  for (std::size_t i = 0; i < kGallery.size(); ++i) {
    for (const bool points : {true, false}) {
      benchmark::RegisterBenchmark(GalleryName(kGallery[i], points).c_str(), RedrawGallery,
                                   static_cast<std::int32_t>(kFormulas.size() + i), points,
                                   kGallery[i].mas)
          ->Unit(benchmark::kMillisecond);
    }
  }
  const Area& wide = kAreas[1];
  for (const bool points : {true, false}) {
    for (const int lineWidth : {1, 2}) {
      benchmark::RegisterBenchmark(WithPointsName(true, points, lineWidth).c_str(),
                                   RedrawWithPoints, true, points, wide, lineWidth)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark(WithPointsName(false, true, 1).c_str(), RedrawWithPoints, false,
                               true, wide, 1)
      ->Unit(benchmark::kMillisecond);
  const float smallest = SmallestScale();
  for (const bool points : {true, false}) {
    benchmark::RegisterBenchmark(
        (std::string("DrawPlot/smallest scale/") + (points ? "points" : "segments")).c_str(),
        Redraw, 10, points, wide, 1, smallest)
        ->Unit(benchmark::kMillisecond);
  }
}

// Keeps the CPU time of each benchmark: the fastest repetition.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
      const double ms =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      const std::string name = run.run_name.function_name;
      const auto found = fastest_.find(name);
      if (found == fastest_.end() || ms < found->second) fastest_[name] = ms;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Ms(const std::string& name) const {
    const auto found = fastest_.find(name);
    return found == fastest_.end() ? -1.0 : found->second;
  }

 private:
  std::map<std::string, double> fastest_;
};

void PrintSummary(const CollectingReporter& reporter) {
  std::printf("\n%-44s %10s %12s %10s %8s\n", "redraw of 10 formulas (ms)", "redraw", "yardstick",
              "ratio", "target");
  for (const Area& area : kAreas) {
    const double loop = reporter.Ms(std::string("CalcF loop/formulas:10/") + area.name);
    const double fill = reporter.Ms(std::string("QImage::fill/") + area.name);
    for (const bool points : {true, false}) {
      for (const int lineWidth : {1, 2}) {
        const std::string name = RedrawName(10, points, area, lineWidth);
        const double redraw = reporter.Ms(name);
        const double yardstick = points ? loop : fill;
        if (redraw <= 0.0 || yardstick <= 0.0) continue;
        std::printf("%-44s %10.3f %12.3f %10.2f %8s\n", name.c_str(), redraw, yardstick,
                    redraw / yardstick, points ? "1.0" : "0.5");
      }
    }
  }
  std::printf("(points against the CalcF loop over their samples, segments against one fill)\n");
  std::printf("\n%-52s %10s %10s %8s\n", "with the points of interest (ms)", "on", "off", "ratio");
  for (const bool points : {true, false}) {
    for (const int lineWidth : {1, 2}) {
      const double on = reporter.Ms(WithPointsName(true, points, lineWidth));
      const double off = reporter.Ms(RedrawName(10, points, kAreas[1], lineWidth));
      if (on <= 0.0 || off <= 0.0) continue;
      std::printf("%-52s %10.3f %10.3f %8.2f\n", WithPointsName(true, points, lineWidth).c_str(),
                  on, off, on / off);
    }
  }
  std::printf("finding alone: %.3f ms, after the redraw is shown\n",
              reporter.Ms(WithPointsName(false, true, 1)));
  for (const bool points : {true, false}) {
    const char* mode = points ? "points" : "segments";
    const double smallest = reporter.Ms(std::string("DrawPlot/smallest scale/") + mode);
    const double ten = reporter.Ms(RedrawName(10, points, kAreas[1], 1));
    if (smallest <= 0.0 || ten <= 0.0) continue;
    std::printf("smallest scale (%g), %s, 1600x1000: %.3f ms, scale 10: %.3f ms, ratio %.2f\n",
                static_cast<double>(SmallestScale()), mode, smallest, ten, smallest / ten);
  }
  std::printf("\n%-28s %10s %10s %8s %8s\n", "gallery, 376x376 (ms)", "lines", "points", "ratio",
              "target");
  for (const GalleryFormula& gallery : kGallery) {
    const double lines = reporter.Ms(GalleryName(gallery, false));
    const double points = reporter.Ms(GalleryName(gallery, true));
    if (lines <= 0.0 || points <= 0.0) continue;
    std::printf("%-28s %10.3f %10.3f %8.2f %8s\n", gallery.formula, lines, points, lines / points,
                "4.0");
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QGuiApplication app(argc, argv);

  F_mdl::InitF(static_cast<std::int32_t>(kFormulas.size() + kGallery.size()) - 1);
  for (std::size_t i = 0; i < kFormulas.size() + kGallery.size(); ++i) {
    const auto slot = static_cast<std::int32_t>(i);
    const char* formula =
        i < kFormulas.size() ? kFormulas[i] : kGallery[i - kFormulas.size()].formula;
    F_mdl::SetF(slot, formula);
    if (F_mdl::GetFErr(slot)) {
      std::fprintf(stderr, "%s: %s\n", formula, F_mdl::GetFErrText(slot).c_str());
      return 1;
    }
  }

  RegisterAll();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  return 0;
}
