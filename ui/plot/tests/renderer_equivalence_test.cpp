// The renderer's pictures, pixel for pixel, against pictures worked out from
// the rules of drawing (namespace rules below: the world frame, the sampled
// abscissas, the pixels of grid lines, axes and points, one CalcF call per
// sample). Each case draws with the renderer on a canvas with a history of
// earlier pictures and compares the result with the picture the rules give.
#include <QTest>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "ui/plot/LineCover.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/tests/BenchmarkFormulas.h"
#include "ui/plot/tests/RenderTestAids.h"

namespace rules {

// The picture a redraw should leave, worked out from the rules of drawing
// alone: the world frame, the abscissas sampled and the pixels each element
// sets. The curves of line mode come from a cover of the columns like the
// renderer's, since what it does at poles and domain ends has no simpler
// statement.
constexpr QRgb kGrid = qRgb(128, 128, 255);
constexpr QRgb kAxis = qRgb(0, 0, 0);
constexpr QRgb kCurrent = qRgb(255, 0, 0);
constexpr QRgb kOther = qRgb(192, 0, 192);

QRgb Colour(const PlotCurve& curve) { return curve.current ? kCurrent : kOther; }

// The world edges on an image of device pixels: x from L at the left edge to
// R at the right, y from Ymax at the top to Ymin at the bottom, one affine
// map per axis. Pixel (c, r) covers [c, c + 1) x [r, r + 1).
struct Frame {
  double left, top, perUnitX, perUnitY;
  Frame(const PlotView& view, float l, float r, const QSize& pixels)
      : left(l),
        top(view.Ymax),
        perUnitX(pixels.width() / (static_cast<double>(r) - l)),
        perUnitY(pixels.height() / (static_cast<double>(view.Ymax) - view.Ymin)) {}
  double X(float x) const { return (x - left) * perUnitX; }
  double Y(float y) const { return (top - y) * perUnitY; }
};

// A pen of `size` device pixels sets, for a point, the square of that many
// pixels centred on it, and for a level or upright line the squares centred
// on every point of it: columns from the one holding the least x less half
// the pen (the pen's first pixel) to the one holding the greatest, plus the
// pen; likewise rows. What falls outside the image is left out.
void FillSquares(QImage& image, double x0, double y0, double x1, double y1, int size, QRgb value) {
  const double half = (size - 1) / 2.0;
  const double c0 = std::max(0.0, std::floor(std::min(x0, x1) - half));
  const double r0 = std::max(0.0, std::floor(std::min(y0, y1) - half));
  const double c1 = std::min<double>(image.width(), std::floor(std::max(x0, x1) - half) + size);
  const double r1 = std::min<double>(image.height(), std::floor(std::max(y0, y1) - half) + size);
  for (int r = static_cast<int>(r0); r < r1; ++r) {
    for (int c = static_cast<int>(c0); c < c1; ++c) image.setPixel(c, r, value);
  }
}

// Every whole number from the one nearest to `from` to the one nearest to
// `to`, halves to the even one.
std::vector<float> WholeNumbers(float from, float to) {
  std::vector<float> numbers;
  for (double k = std::nearbyint(from); k <= std::nearbyint(to); k += 1.0) {
    numbers.push_back(static_cast<float>(k));
  }
  return numbers;
}

// The abscissas L, L + h, L + 2h, ... up to R, summed in double.
std::vector<double> Abscissas(float left, float right, float step) {
  std::vector<double> xs;
  for (double x = left; x <= right; x += step) {
    xs.push_back(x);
    if (!(x + step > x)) break;
  }
  return xs;
}

// A value as a single, or nothing when it lies beyond the single range
// (and so beyond any view).
bool Single(double y, float& ys) {
  if (!(std::fabs(y) <= static_cast<double>(FLT_MAX))) return false;
  ys = static_cast<float>(y);
  return true;
}

// Draws one redraw over `image` (device pixels of `canvas`, which has the
// line width and the persistence of the canvas under test).
void DrawPlot(QImage& image, PlotCanvas& canvas, const PlotView& view, const PlotOptions& options,
              const std::vector<PlotCurve>& curves, bool runCls) {
  const QRgb background = canvas.Background() | 0xff000000u;
  const float left = view.Xmin - view.XDop;
  const float right = view.Xmax + view.XDop;
  const Frame frame(view, left, right, image.size());
  const int pen = std::max(1, qRound(canvas.LineWidth() * canvas.devicePixelRatioF()));
  if (runCls) image.fill(background);
  if (options.grid) {
    if (view.Mas < 50.0f) {
      for (const float i : WholeNumbers(left, right)) {
        FillSquares(image, frame.X(i), frame.Y(view.Ymin), frame.X(i), frame.Y(view.Ymax), pen,
                    kGrid);
      }
      for (const float j : WholeNumbers(view.Ymin, view.Ymax)) {
        FillSquares(image, frame.X(left), frame.Y(j), frame.X(right), frame.Y(j), pen, kGrid);
      }
    }
    FillSquares(image, frame.X(0.0f), frame.Y(view.Ymin), frame.X(0.0f), frame.Y(view.Ymax), pen,
                kAxis);
    FillSquares(image, frame.X(left), frame.Y(0.0f), frame.X(right), frame.Y(0.0f), pen, kAxis);
  }
  if (options.bestVid && canvas.Persistent()) {
    const std::vector<double> xs = Abscissas(left, right, view.Shag / 100.0f);
    for (const PlotCurve& curve : curves) {
      for (const double x : xs) {
        double y = 0.0;
        float ys = 0.0f;
        if (!F_mdl::CalcF(curve.slot, x, y) || !Single(y, ys)) continue;
        if (!(view.Ymin < ys && ys < view.Ymax)) continue;
        const float xs1 = static_cast<float>(x);
        FillSquares(image, frame.X(xs1), frame.Y(ys), frame.X(xs1), frame.Y(ys), pen,
                    Colour(curve));
      }
    }
    return;
  }
  // The rows each column's curve passes through, from a cover of the
  // columns like the renderer's (what it does at poles and domain ends has
  // no simpler statement), every cell widened to the pen's square as a
  // point's is: from (pen - 1) / 2 cells before it, `pen` cells across.
  const WorldFrame world(left, view.Ymax, right, view.Ymin, image.width(), image.height());
  line_cover::LineCover cover;
  cover.SetTracing(false);
  const int before = (pen - 1) / 2;
  for (const PlotCurve& curve : curves) {
    const std::int32_t slot = curve.slot;
    cover.Cover(
        world, [slot](double a, double b) { return F_mdl::EncloseF(slot, a, b); },
        [slot](double x, double& y) { return F_mdl::CalcF(slot, x, y); });
    for (int c = 0; c < cover.Columns(); ++c) {
      for (const line_cover::RowRun& run : cover.Runs(c)) {
        for (int r = run.from; r <= run.to; ++r) {
          for (int dc = 0; dc < pen; ++dc) {
            for (int dr = 0; dr < pen; ++dr) {
              const int pc = c - before + dc;
              const int pr = r - before + dr;
              if (pc >= 0 && pr >= 0 && pc < image.width() && pr < image.height()) {
                image.setPixel(pc, pr, Colour(curve));
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace rules

Q_DECLARE_METATYPE(PlotView)

namespace {

// Formulas over steep and flat pieces, gaps, poles, values beyond the view
// and beyond the single range, and the benchmark's ten.
const std::vector<std::string> kFormulas = [] {
  std::vector<std::string> formulas(plot_test::kBenchmarkFormulas.begin(),
                                    plot_test::kBenchmarkFormulas.end());
  for (const char* more : {"1/x", "sqr(x)", "tg(x)", "exp(100*x)", "0.5", "sin(1/x)", "ln(x)"}) {
    formulas.emplace_back(more);
  }
  return formulas;
}();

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

  // The rules' picture, drawn through a fresh canvas of the size, width and
  // persistence given (which draws only the curves of line mode).
  struct Reference {
    PlotCanvas canvas;
    QImage image;
    Reference(QSize size, int width, bool persistent = true) {
      canvas.resize(size);
      canvas.SetLineWidth(width);
      canvas.SetPersistent(persistent);
      canvas.PrepareSurface();
      image = QImage(canvas.RetainedImage().size(), QImage::Format_RGB32);
    }
    void Draw(const PlotView& view, const PlotOptions& options,
              const std::vector<PlotCurve>& curves, bool runCls) {
      rules::DrawPlot(image, canvas, view, options, curves, runCls);
    }
  };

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
    QVERIFY(canvas.Draw({Centred(-2.0, 1.0, 4.0f), options, Curves(3)}, true));
    QVERIFY(canvas.Draw({view, options, Curves(0)}, true));

    Reference reference(size, width);
    reference.Draw(view, options, Curves(0), true);
    const QString difference = Difference(canvas.RetainedImage(), reference.image);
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
  // and a pan after it: after each step the picture is the one the rules give.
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
    QVERIFY(canvas.Draw({Centred(0.0, 0.0, 10.0f), options, Curves(0, count)}, true));

    const auto check = [&](const char* step, const std::vector<std::pair<PlotView, int>>& draws) {
      Reference reference(canvas.size(), width);
      bool first = true;
      for (const auto& [view, current] : draws) {
        reference.Draw(view, options, Curves(current, count), first);
        first = false;
      }
      const QString difference = Difference(canvas.RetainedImage(), reference.image);
      QVERIFY2(difference.isEmpty(), qPrintable(QString(step) + ": " + difference));
    };

    const PlotView panned = Centred(0.75, -0.5, 10.0f);
    if (drawnOnly) QVERIFY(canvas.ClearsDrawnOnly());
    QVERIFY(canvas.Draw({panned, options, Curves(0, count)}, true));
    check("after a pan", {{panned, 0}});

    canvas.resize(1200, 720);
    const float xdop = 1200.0f * 10.0f / 720.0f / 2.0f - 5.0f;
    const PlotView wide = Centred(0.75, -0.5, 10.0f, xdop);
    QVERIFY(canvas.Draw({wide, options, Curves(0, count)}, true));
    check("after a resize", {{wide, 0}});

    QVERIFY(canvas.Draw({wide, options, Curves(2, count)}, false));
    check("after a change of the current entry", {{wide, 0}, {wide, 2}});

    const PlotView again = Centred(-1.5, 0.25, 10.0f, xdop);
    // Two pictures one over the other at width 2 may cost more than a fill.
    if (drawnOnly && width == 1) QVERIFY(canvas.ClearsDrawnOnly());
    QVERIFY(canvas.Draw({again, options, Curves(2, count)}, true));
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

  // However small the scale, a redraw evaluates no more than a bounded
  // count per curve: 10,000 * W / H points, give or take a sixteenth for
  // the rounding of the single step, or in line mode the edges of the pixel
  // columns and the cover's halvings (at most kPiecesPerColumn a column).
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
    QVERIFY(canvas.Draw({view, PlotOptions{true, bestVid}, curves}, true));
    const double shape = static_cast<double>(pixelWidth) / pixelHeight;
    const double columns = canvas.World().PixelWidth();
    const double perCurve = bestVid
                                ? 10'000.0 * shape * (1.0 + 1.0 / 16.0) + 2.0
                                : columns + 1.0 + line_cover::LineCover::kPiecesPerColumn * columns;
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
    QVERIFY(canvas.Draw({start, options, Curves(0)}, true));
    canvas.SetPersistent(false);
    const PlotView moved = Centred(0.5, 0.5, 10.0f);
    for (const double dx : {0.5, 0.75, 1.0}) {
      QVERIFY(canvas.Draw({Centred(dx, 0.5, 10.0f), options, Curves(0)}, true));
    }
    QVERIFY(canvas.Draw({moved, options, Curves(0)}, true));
    {
      Reference reference(canvas.size(), 1, false);
      reference.Draw(moved, options, Curves(0), true);
      const QString difference = Difference(canvas.ShownImage(), reference.image);
      QVERIFY2(difference.isEmpty(), qPrintable("while dragging: " + difference));
    }
    canvas.SetPersistent(true);
    QVERIFY(canvas.Draw({moved, options, Curves(0)}, true));
    Reference reference(canvas.size(), 1);
    reference.Draw(moved, options, Curves(0), true);
    const QString difference = Difference(canvas.RetainedImage(), reference.image);
    QVERIFY2(difference.isEmpty(), qPrintable("after the release: " + difference));
  }
};

QTEST_MAIN(RendererEquivalenceTest)
#include "renderer_equivalence_test.moc"
