// Line mode's curves of troublesome functions (poles of even order either
// way up, an island of domain narrower than a step, an oscillation of a few
// pixels a period, one faster than a pixel near 0, a small jump) against a
// dense oracle: the function in plain C++ sampled a thousand times per pixel
// column and joined where it is continuous. No curve pixel lies farther than
// 2 columns and 3 rows from the oracle's curve, and every cell the oracle's
// continuous curve passes through has a curve pixel within 1 column and 2
// rows. Pixel positions are device pixels, so the checks hold at any pixel
// ratio; both line widths.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/WorldFrame.h"

namespace {

constexpr int kSide = 376;
constexpr int kSamplesPerColumn = 1000;
// How far a drawn pixel may lie from the oracle's curve, and how far the
// nearest drawn pixel from a cell of it.
constexpr int kStrayColumns = 2;
constexpr int kStrayRows = 3;
constexpr int kMissColumns = 1;
constexpr int kMissRows = 2;

// A formula of the gallery: its text, the view it is looked at, the same
// function in C++ (false where it has no value) and whether a pole or a
// jump lies between two abscissas.
struct GalleryCase {
  const char* name;
  const char* formula;
  float mas;
  std::function<bool(double, double&)> f;
  std::function<bool(double, double)> breakBetween;
};

bool Across(double x1, double x2, double at) { return (x1 - at) * (x2 - at) <= 0.0; }

const std::vector<GalleryCase>& Gallery() {
  static const std::vector<GalleryCase> gallery{
      {"pole of even order", "1/(x-0,5)^2", 100.0f,
       [](double x, double& y) {
         const double d = x - 0.5;
         y = 1.0 / (d * d);
         return d != 0.0;
       },
       [](double a, double b) { return Across(a, b, 0.5); }},
      {"pole of even order, downwards", "-1/(x-0,5)^2+3", 100.0f,
       [](double x, double& y) {
         const double d = x - 0.5;
         y = -1.0 / (d * d) + 3.0;
         return d != 0.0;
       },
       [](double a, double b) { return Across(a, b, 0.5); }},
      {"island of domain", "Ln(0,0004-(x+1,23)^2)+8", 10.0f,
       [](double x, double& y) {
         const double u = 0.0004 - (x + 1.23) * (x + 1.23);
         y = std::log(u) + 8.0;
         return u > 0.0;
       },
       [](double, double) { return false; }},
      {"oscillation", "Sin(50*x)", 10.0f,
       [](double x, double& y) {
         y = std::sin(50.0 * x);
         return true;
       },
       [](double, double) { return false; }},
      {"band near 0", "x*Sin(1/x)", 1.0f,
       [](double x, double& y) {
         y = x * std::sin(1.0 / x);
         return x != 0.0;
       },
       [](double, double) { return false; }},
      {"small jump", "x/Abs(x)*0,05", 10.0f,
       [](double x, double& y) {
         y = x / std::fabs(x) * 0.05;
         return x != 0.0;
       },
       [](double a, double b) { return Across(a, b, 0.0); }},
  };
  return gallery;
}

QRgb Opaque(QRgb colour) { return colour | 0xff000000u; }

// Cells of the area, one flag each.
class Cells {
 public:
  Cells(int width, int height)
      : width_(width), height_(height), on_(static_cast<std::size_t>(width) * height, false) {}
  void Set(int c, int r) {
    if (c >= 0 && r >= 0 && c < width_ && r < height_) on_[Index(c, r)] = true;
  }
  bool At(int c, int r) const {
    return c >= 0 && r >= 0 && c < width_ && r < height_ && on_[Index(c, r)];
  }
  bool Near(int c, int r, int columns, int rows) const {
    for (int dc = -columns; dc <= columns; ++dc) {
      for (int dr = -rows; dr <= rows; ++dr) {
        if (At(c + dc, r + dr)) return true;
      }
    }
    return false;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::size_t Index(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(c);
  }
  int width_;
  int height_;
  std::vector<bool> on_;
};

// The oracle's curve: every sample's cell, and, between neighbouring
// samples with values and nothing breaking between, the cells of the rows
// between them (the curve passes through them). `continuous` holds only the
// latter and the samples joined so.
void Oracle(const GalleryCase& gallery, const WorldFrame& frame, Cells& curve, Cells& continuous) {
  const int height = frame.PixelHeight();
  const auto rowOf = [&](double y) {
    return std::clamp(frame.PixelY(y), -2.0, static_cast<double>(height) + 1.0);
  };
  const auto mark = [&](Cells& cells, int c, double p, double q) {
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    if (hi < 0.0 || lo >= height) return;
    const int first = std::max(0, static_cast<int>(std::floor(lo)));
    const int last = std::min(height - 1, static_cast<int>(std::floor(hi)));
    for (int r = first; r <= last; ++r) cells.Set(c, r);
  };
  bool okBefore = false;
  double xBefore = 0.0;
  double rowBefore = 0.0;
  int columnBefore = 0;
  const int samples = frame.PixelWidth() * kSamplesPerColumn;
  for (int i = 0; i < samples; ++i) {
    const int c = i / kSamplesPerColumn;
    const double x = frame.WorldX((i + 0.5) / kSamplesPerColumn);
    double y = 0.0;
    const bool ok = gallery.f(x, y) && std::isfinite(y);
    const double row = rowOf(y);
    if (ok) {
      mark(curve, c, row, row);
      if (okBefore && !gallery.breakBetween(xBefore, x)) {
        for (const int column : {columnBefore, c}) {
          mark(curve, column, rowBefore, row);
          mark(continuous, column, rowBefore, row);
        }
      }
    }
    okBefore = ok;
    xBefore = x;
    rowBefore = row;
    columnBefore = c;
  }
}

PlotView ViewOfScale(float mas) {
  const float half = mas / 2.0f;
  return PlotView{-half, -half, half, half, 0.0f, mas, mas / 100.0f};
}

}  // namespace

class LineGalleryTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PlotCanvas> canvas_;

  // The curve's pixels of the formula drawn alone in line mode.
  Cells Draw(const GalleryCase& gallery, int width) {
    F_mdl::InitF(0);
    F_mdl::SetF(0, gallery.formula);
    canvas_->SetLineWidth(width);
    const std::vector<PlotCurve> curves{{0, true}};
    const bool drawn =
        canvas_->Draw({ViewOfScale(gallery.mas), PlotOptions{false, false}, curves}, true);
    const QImage& image = canvas_->ShownImage();
    Cells cells(image.width(), image.height());
    if (!drawn) return cells;
    for (int r = 0; r < image.height(); ++r) {
      for (int c = 0; c < image.width(); ++c) {
        if (Opaque(image.pixel(c, r)) == Opaque(kCurrentColour)) cells.Set(c, r);
      }
    }
    return cells;
  }

 private slots:
  void init() {
    canvas_ = std::make_unique<PlotCanvas>();
    canvas_->resize(kSide, kSide);
  }
  void cleanup() { canvas_.reset(); }

  void againstOracle_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    for (std::size_t i = 0; i < Gallery().size(); ++i) {
      for (const int width : {1, 2}) {
        QTest::newRow(qPrintable(QString("%1, width %2").arg(Gallery()[i].name).arg(width)))
            << static_cast<int>(i) << width;
      }
    }
  }
  void againstOracle() {
    QFETCH(int, index);
    QFETCH(int, width);
    const GalleryCase& gallery = Gallery()[static_cast<std::size_t>(index)];
    const Cells drawn = Draw(gallery, width);
    QVERIFY2(!F_mdl::GetFErr(0), gallery.formula);
    const WorldFrame& frame = canvas_->World();
    Cells curve(drawn.Width(), drawn.Height());
    Cells continuous(drawn.Width(), drawn.Height());
    Oracle(gallery, frame, curve, continuous);
    int pixels = 0;
    for (int c = 0; c < drawn.Width(); ++c) {
      for (int r = 0; r < drawn.Height(); ++r) {
        if (drawn.At(c, r)) {
          ++pixels;
          QVERIFY2(curve.Near(c, r, kStrayColumns, kStrayRows),
                   qPrintable(QString("pixel (%1, %2) at x = %3, y = %4 is far from the curve")
                                  .arg(c)
                                  .arg(r)
                                  .arg(frame.WorldX(c + 0.5))
                                  .arg(frame.WorldY(r + 0.5))));
        }
        if (continuous.At(c, r)) {
          QVERIFY2(drawn.Near(c, r, kMissColumns, kMissRows),
                   qPrintable(QString("the curve passes (%1, %2) at x = %3, y = %4, not drawn")
                                  .arg(c)
                                  .arg(r)
                                  .arg(frame.WorldX(c + 0.5))
                                  .arg(frame.WorldY(r + 0.5))));
        }
      }
    }
    QVERIFY(pixels > 0);
  }

  // Both branches of the poles reach the edge they run to, beside the
  // pole's column, with no curve in between at the other edge.
  void polesReachTheEdge_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("up");
    QTest::newRow("1/(x-0,5)^2") << 0 << true;
    QTest::newRow("-1/(x-0,5)^2+3") << 1 << false;
  }
  void polesReachTheEdge() {
    QFETCH(int, index);
    QFETCH(bool, up);
    const Cells drawn = Draw(Gallery()[static_cast<std::size_t>(index)], 1);
    const WorldFrame& frame = canvas_->World();
    const int pole = static_cast<int>(std::floor(frame.PixelX(0.5)));
    const int edge = up ? 0 : drawn.Height() - 1;
    // Left of the pole and right of it, within a column of its own.
    QVERIFY(drawn.At(pole - 1, edge) || drawn.At(pole, edge));
    QVERIFY(drawn.At(pole + 1, edge) || drawn.At(pole, edge));
    // Nothing joins the branches across the pole's column at the far side:
    // the curve there lies near 0, and in the pole's column it is only
    // where the branches rise.
    const int middle = static_cast<int>(std::floor(frame.PixelY(up ? 25.0 : -25.0)));
    const int far = up ? drawn.Height() - 1 : 0;
    QVERIFY(!drawn.At(pole, far));
    QVERIFY(drawn.At(pole, middle) || drawn.At(pole - 1, middle) || drawn.At(pole + 1, middle));
  }

  // The island is drawn, and a small jump is not joined.
  void islandDrawn() {
    const Cells drawn = Draw(Gallery()[2], 1);
    const WorldFrame& frame = canvas_->World();
    const int c = static_cast<int>(std::floor(frame.PixelX(-1.23)));
    const int top = static_cast<int>(std::floor(frame.PixelY(std::log(0.0004) + 8.0)));
    QVERIFY(drawn.Near(c, top, 1, 1));
    // Its sides run down to the bottom edge.
    QVERIFY(
        drawn.Near(static_cast<int>(std::floor(frame.PixelX(-1.25))), drawn.Height() - 1, 1, 0));
    QVERIFY(
        drawn.Near(static_cast<int>(std::floor(frame.PixelX(-1.21))), drawn.Height() - 1, 1, 0));
  }

  void smallJumpNotJoined_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("width 1") << 1;
    QTest::newRow("width 2") << 2;
  }
  void smallJumpNotJoined() {
    QFETCH(int, width);
    const Cells drawn = Draw(Gallery()[5], width);
    const WorldFrame& frame = canvas_->World();
    const int block = std::max(1, qRound(width * canvas_->devicePixelRatioF()));
    // The rows of the branches, widened as a point's square is.
    const int upper = static_cast<int>(std::floor(frame.PixelY(0.05))) + block / 2;
    const int lower = static_cast<int>(std::floor(frame.PixelY(-0.05))) - (block - 1) / 2;
    QVERIFY(lower - upper >= 2);
    const int jump = static_cast<int>(std::floor(frame.PixelX(0.0)));
    for (int c = jump - 1; c <= jump + 1; ++c) {
      QVERIFY(drawn.At(c, upper) || drawn.At(c, lower));
      for (int r = upper + 1; r < lower; ++r) {
        QVERIFY2(!drawn.At(c, r), qPrintable(QString("(%1, %2) joins the jump").arg(c).arg(r)));
      }
    }
  }
};

QTEST_MAIN(LineGalleryTest)
#include "line_gallery_test.moc"
