// The renderer's pictures, pixel for pixel, against the drawing path it had
// before it sampled in blocks, wrote points without reading them and
// cleared only what it had drawn: that path is kept below (LegacyDrawPlot,
// one CalcF call per sample, a full clear; its segments go to the same
// CurvePen as the renderer's). Each case draws with the
// renderer on a canvas with a history of earlier pictures and compares the
// result with a fresh canvas drawn by the legacy path.
#include <QTest>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/CurvePen.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotRenderer.h"
#include "ui/main/WorldFrame.h"

namespace legacy {

constexpr double kMaxPointSamples = 1'000'000.0;
constexpr double kMaxLineSegments = 10'000.0;
constexpr double kMaxGridLines = 65'536.0;

double SampleStep(double wanted, double left, double right, double limit) {
  const double coarsest = (right - left) / limit;
  return wanted < coarsest ? coarsest : wanted;
}

bool Advance(double& x, double step) {
  const double next = x + step;
  if (!(next > x)) return false;
  x = next;
  return true;
}

bool InsideView(float ys, const PlotView& view) { return view.Ymin < ys && ys < view.Ymax; }

template <typename DrawAt>
void ForEachWholeNumber(float from, float to, DrawAt drawAt) {
  const double first = std::nearbyint(static_cast<double>(from));
  const double last = std::nearbyint(static_cast<double>(to));
  const double count = last - first;
  if (!(count >= 0.0 && count <= kMaxGridLines)) return;
  const int lines = static_cast<int>(count);
  for (int k = 0; k <= lines; ++k) drawAt(static_cast<float>(first + k));
}

QRgb CurveColour(const PlotCurve& curve) { return curve.current ? kCurrentColour : kOtherColour; }

void DrawPlot(PlotCanvas& canvas, const PlotView& view, const PlotOptions& options,
              const std::vector<PlotCurve>& curves, bool runCls) {
  const float left = view.Xmin - view.XDop;
  const float right = view.Xmax + view.XDop;
  if (!canvas.PrepareSurface()) return;
  if (!WorldFrame::Usable(left, view.Ymax, right, view.Ymin)) return;
  canvas.SetWorld(left, view.Ymax, right, view.Ymin);
  canvas.BeginBatch();
  if (runCls) canvas.Clear();
  if (options.grid) {
    if (view.Mas < kGridMaxMas) {
      ForEachWholeNumber(
          left, right, [&](float i) { canvas.DrawLine(i, view.Ymin, i, view.Ymax, kGridColour); });
      ForEachWholeNumber(view.Ymin, view.Ymax,
                         [&](float j) { canvas.DrawLine(left, j, right, j, kGridColour); });
    }
    canvas.DrawLine(0.0f, view.Ymin, 0.0f, view.Ymax, kAxisColour);
    canvas.DrawLine(left, 0.0f, right, 0.0f, kAxisColour);
  }
  if (options.bestVid && canvas.Persistent()) {
    const float h = view.Shag / kPointStepDivisor;
    const double step = SampleStep(h, left, right, kMaxPointSamples);
    for (const PlotCurve& curve : curves) {
      for (double x = left; x <= right;) {
        double y = 0.0;
        if (F_mdl::CalcF(curve.slot, x, y)) {
          const float single = SaturateToSingle(y);
          if (InsideView(single, view)) {
            canvas.SetPoint(static_cast<float>(x), single, CurveColour(curve));
          }
        }
        if (!Advance(x, step)) break;
      }
    }
  } else {
    // Each segment goes to the same pen as the renderer's, with its ends and
    // the sample after it evaluated one by one.
    const double step = SampleStep(view.Shag, left, right, kMaxLineSegments);
    for (const PlotCurve& curve : curves) {
      CurvePen pen(canvas, view, curve.slot, CurveColour(curve));
      for (double x = left; x <= right;) {
        const double x2 = x + step;
        CurveSample a{x, 0.0, false};
        CurveSample b{x2, 0.0, false};
        b.ok = F_mdl::CalcF(curve.slot, x2, b.y);
        a.ok = F_mdl::CalcF(curve.slot, x, a.y);
        const bool last = !(x2 > x && x2 <= right);
        CurveSample next{x2 + step, 0.0, false};
        if (!last) next.ok = F_mdl::CalcF(curve.slot, next.x, next.y);
        pen.Segment(a, b, last ? nullptr : &next);
        if (!Advance(x, step)) break;
      }
    }
  }
  canvas.EndBatch();
}

}  // namespace legacy

Q_DECLARE_METATYPE(PlotView)

namespace {

// Formulas over steep and flat pieces, gaps, poles, values beyond the view
// and beyond the single range, and the benchmark's ten.
const std::vector<std::string> kFormulas{"x",
                                         "2*x+1",
                                         "x^2",
                                         "4*cos(2*x)",
                                         "sin(x)^2+cos(x)^2",
                                         "3*x^2+2*x+1",
                                         "1/(x+1)^2",
                                         "ln(abs(x)+1)/ln(2)",
                                         "sqr(abs(x))*sin(3*x)-cos(x)/2",
                                         "x*x*x-2*x*x+x-5",
                                         "1/x",
                                         "sqr(x)",
                                         "tg(x)",
                                         "exp(100*x)",
                                         "0.5",
                                         "sin(1/x)",
                                         "ln(x)"};

PlotView Centred(double x, double y, float mas, float xdop = 0.0f) {
  const float half = mas / 2.0f;
  const auto cx = static_cast<float>(x);
  const auto cy = static_cast<float>(y);
  return PlotView{cx - half, cy - half, cx + half, cy + half, xdop, mas, mas / 100.0f};
}

// The first difference between two images, or an empty text.
QString Difference(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) {
    return QString("size %1x%2, want %3x%4")
        .arg(got.width())
        .arg(got.height())
        .arg(want.width())
        .arg(want.height());
  }
  int differing = 0;
  QString first;
  for (int r = 0; r < got.height(); ++r) {
    for (int c = 0; c < got.width(); ++c) {
      if ((got.pixel(c, r) | 0xff000000u) != (want.pixel(c, r) | 0xff000000u)) {
        if (differing++ == 0) {
          first = QString("pixel (%1, %2) is %3, want %4")
                      .arg(c)
                      .arg(r)
                      .arg(got.pixel(c, r), 8, 16)
                      .arg(want.pixel(c, r), 8, 16);
        }
      }
    }
  }
  return differing == 0 ? QString() : QString("%1 pixels differ; %2").arg(differing).arg(first);
}

}  // namespace

class RendererEquivalenceTest : public QObject {
  Q_OBJECT

 private:
  // The first `count` formulas (all by default), entry `current` current.
  static std::vector<PlotCurve> Curves(int current, std::size_t count = kFormulas.size()) {
    std::vector<PlotCurve> curves;
    for (std::size_t i = 0; i < count; ++i) {
      curves.push_back(PlotCurve{static_cast<std::int32_t>(i), static_cast<int>(i) == current});
    }
    return curves;
  }

  // A fresh canvas of the size and width, drawn by the legacy path.
  static std::unique_ptr<PlotCanvas> Reference(QSize size, int width) {
    auto canvas = std::make_unique<PlotCanvas>();
    canvas->resize(size);
    canvas->SetLineWidth(width);
    return canvas;
  }

 private slots:
  void initTestCase() {
    F_mdl::InitF(static_cast<std::int32_t>(kFormulas.size()) - 1);
    for (std::size_t i = 0; i < kFormulas.size(); ++i) {
      F_mdl::SetF(static_cast<std::int32_t>(i), kFormulas[i]);
      QVERIFY2(!F_mdl::GetFErr(static_cast<std::int32_t>(i)), kFormulas[i].c_str());
    }
  }

  void samePicture_data() {
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");
    const PlotView start = Centred(0.0, 0.0, 10.0f);
    struct Shape {
      const char* name;
      PlotView view;
      int w, h;
    };
    const Shape shapes[] = {
        {"start-up view", start, 376, 376},
        {"panned", Centred(1.3, -0.7, 10.0f), 376, 376},
        {"wide, XDop 3", Centred(0.25, 0.5, 10.0f, 3.0f), 600, 375},
        {"tall, negative XDop", Centred(0.0, 0.0, 10.0f, -2.5f), 200, 400},
        {"zoomed in", Centred(0.5, 0.4, 0.625f), 376, 376},
        {"zoomed out", Centred(-3.0, 2.0, 640.0f), 376, 376},
        {"odd scale", Centred(0.1, 0.2, 7.3f), 411, 389},
    };
    for (const Shape& s : shapes) {
      for (const bool bestVid : {true, false}) {
        for (const int width : {1, 2}) {
          for (const bool grid : {true, false}) {
            if (!grid && width == 2) continue;
            const std::string name = std::string(s.name) + (bestVid ? ", points" : ", segments") +
                                     ", width " + std::to_string(width) + (grid ? "" : ", no grid");
            QTest::newRow(name.c_str()) << s.view << bestVid << grid << width << s.w << s.h;
          }
        }
      }
    }
  }

  // Drawn after a picture of another view, so that clearing has something
  // of its own to remove.
  void samePicture() {
    QFETCH(PlotView, view);
    QFETCH(bool, bestVid);
    QFETCH(bool, grid);
    QFETCH(int, width);
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    const QSize size(pixelWidth, pixelHeight);
    PlotCanvas canvas;
    canvas.resize(size);
    canvas.SetLineWidth(width);
    const PlotOptions options{grid, bestVid};
    QVERIFY(DrawPlot(canvas, Centred(-2.0, 1.0, 4.0f), options, Curves(3), true));
    QVERIFY(DrawPlot(canvas, view, options, Curves(0), true));

    const auto reference = Reference(size, width);
    legacy::DrawPlot(*reference, view, options, Curves(0), true);
    const QString difference = Difference(canvas.RetainedImage(), reference->RetainedImage());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void sequence_data() {
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("formulas");
    QTest::addColumn<bool>("drawnOnly");
    for (const bool bestVid : {true, false}) {
      for (const int width : {1, 2}) {
        // Two curves: clearing sets back what was drawn; all of them: it
        // may fill the whole image instead.
        for (const int formulas : {2, static_cast<int>(kFormulas.size())}) {
          const bool drawnOnly = formulas == 2;
          const std::string name = std::string(bestVid ? "points" : "segments") + ", width " +
                                   std::to_string(width) + ", " + std::to_string(formulas) +
                                   " formulas";
          QTest::newRow(name.c_str()) << bestVid << width << formulas << drawnOnly;
        }
      }
    }
  }

  // A pan, a resize, a change of the current entry drawn without clearing,
  // and a pan after it: after each step the picture is the legacy one.
  void sequence() {
    QFETCH(bool, bestVid);
    QFETCH(int, width);
    QFETCH(int, formulas);
    QFETCH(bool, drawnOnly);
    const auto count = static_cast<std::size_t>(formulas);
    const PlotOptions options{true, bestVid};
    // Large enough that setting back the grid and two curves costs less
    // than a full fill, even after two pictures drawn one over the other.
    PlotCanvas canvas;
    canvas.resize(800, 800);
    canvas.SetLineWidth(width);
    QVERIFY(DrawPlot(canvas, Centred(0.0, 0.0, 10.0f), options, Curves(0, count), true));

    const auto check = [&](const char* step, const std::vector<std::pair<PlotView, int>>& draws) {
      const auto reference = Reference(canvas.size(), width);
      bool first = true;
      for (const auto& [view, current] : draws) {
        legacy::DrawPlot(*reference, view, options, Curves(current, count), first);
        first = false;
      }
      const QString difference = Difference(canvas.RetainedImage(), reference->RetainedImage());
      QVERIFY2(difference.isEmpty(), qPrintable(QString(step) + ": " + difference));
    };

    const PlotView panned = Centred(0.75, -0.5, 10.0f);
    if (drawnOnly) QVERIFY(canvas.ClearsDrawnOnly());
    QVERIFY(DrawPlot(canvas, panned, options, Curves(0, count), true));
    check("after a pan", {{panned, 0}});

    canvas.resize(1200, 720);
    const float xdop = 1200.0f * 10.0f / 720.0f / 2.0f - 5.0f;
    const PlotView wide = Centred(0.75, -0.5, 10.0f, xdop);
    QVERIFY(DrawPlot(canvas, wide, options, Curves(0, count), true));
    check("after a resize", {{wide, 0}});

    QVERIFY(DrawPlot(canvas, wide, options, Curves(2, count), false));
    check("after a change of the current entry", {{wide, 0}, {wide, 2}});

    const PlotView again = Centred(-1.5, 0.25, 10.0f, xdop);
    // Two pictures one over the other at width 2 may cost more than a fill.
    if (drawnOnly && width == 1) QVERIFY(canvas.ClearsDrawnOnly());
    QVERIFY(DrawPlot(canvas, again, options, Curves(2, count), true));
    check("after a pan that follows", {{again, 2}});
  }

  void sampleBound_data() {
    QTest::addColumn<float>("mas");
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");
    // 1e-44: the single-precision step is zero; 1.2e-41: the smallest scale
    // whose point step is not; 1e-30: a step of a few units in the last place.
    for (const float mas : {10.0f, 1e-30f, 1.2e-41f, 1e-44f}) {
      for (const bool bestVid : {true, false}) {
        for (const QSize size : {QSize(1600, 1000), QSize(200, 400)}) {
          const QString name = QString("scale %1, %2 %3x%4")
                                   .arg(static_cast<double>(mas))
                                   .arg(bestVid ? "points" : "segments")
                                   .arg(size.width())
                                   .arg(size.height());
          QTest::newRow(qPrintable(name)) << mas << bestVid << size.width() << size.height();
        }
      }
    }
  }

  // However small the scale, a redraw evaluates no more than the design's
  // count per curve: 10,000 * W / H points, or 100 * W / H segments (with
  // their ends shared, one end more), give or take a sixteenth for the
  // rounding of the single step.
  void sampleBound() {
    QFETCH(float, mas);
    QFETCH(bool, bestVid);
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    PlotCanvas canvas;
    canvas.resize(pixelWidth, pixelHeight);
    const float xdop =
        (static_cast<float>(pixelWidth) * mas / static_cast<float>(pixelHeight) - mas) / 2.0f;
    const PlotView view = Centred(0.0, 0.0, mas, xdop);
    const std::vector<PlotCurve> curves = Curves(0);
    QVERIFY(DrawPlot(canvas, view, PlotOptions{true, bestVid}, curves, true));
    const double shape = static_cast<double>(pixelWidth) / pixelHeight;
    const double ends = bestVid ? 0.0 : 1.0;
    const double perCurve = (bestVid ? 10'000.0 : 100.0) * shape * (1.0 + 1.0 / 16.0) + 2.0 + ends;
    const double bound = perCurve * static_cast<double>(curves.size());
    QVERIFY2(static_cast<double>(LastDrawSamples()) <= bound,
             qPrintable(QString("%1 samples, at most %2").arg(LastDrawSamples()).arg(bound)));
    // And the redraw did sample: a curve is drawn at every scale.
    QVERIFY(LastDrawSamples() >= curves.size());
  }

  // While not persistent the drawing goes to the scratch image, in
  // segments; the retained image stays and so does its picture afterwards.
  void dragAndRelease() {
    const PlotOptions options{true, true};
    PlotCanvas canvas;
    canvas.resize(376, 376);
    const PlotView start = Centred(0.0, 0.0, 10.0f);
    QVERIFY(DrawPlot(canvas, start, options, Curves(0), true));
    canvas.SetPersistent(false);
    const PlotView moved = Centred(0.5, 0.5, 10.0f);
    for (const double dx : {0.5, 0.75, 1.0}) {
      QVERIFY(DrawPlot(canvas, Centred(dx, 0.5, 10.0f), options, Curves(0), true));
    }
    QVERIFY(DrawPlot(canvas, moved, options, Curves(0), true));
    {
      auto reference = Reference(canvas.size(), 1);
      reference->SetPersistent(false);
      legacy::DrawPlot(*reference, moved, options, Curves(0), true);
      const QString difference = Difference(canvas.ShownImage(), reference->ShownImage());
      QVERIFY2(difference.isEmpty(), qPrintable("while dragging: " + difference));
    }
    canvas.SetPersistent(true);
    QVERIFY(DrawPlot(canvas, moved, options, Curves(0), true));
    auto reference = Reference(canvas.size(), 1);
    legacy::DrawPlot(*reference, moved, options, Curves(0), true);
    const QString difference = Difference(canvas.RetainedImage(), reference->RetainedImage());
    QVERIFY2(difference.isEmpty(), qPrintable("after the release: " + difference));
  }
};

QTEST_MAIN(RendererEquivalenceTest)
#include "renderer_equivalence_test.moc"
