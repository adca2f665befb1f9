// Line mode's curves against the functions they draw: no joining line across
// a pole or a jump, every branch up to the edge of the view, the pole or the
// jump, curves up to the end of their domain, and continuous curves, however
// steep, drawn without a break. Each formula is drawn alone, without grid, at
// the start-up view and at scales 1, 20 and 100, in both line widths, and its
// pixels are compared with the function sampled densely. Pixel positions are
// device pixels, so the checks hold at any pixel ratio.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/WorldFrame.h"

namespace {

constexpr int kSide = 376;
constexpr double kPi = std::numbers::pi;
// Samples of the function per device pixel when comparing with the picture.
constexpr int kSamplesPerPixel = 16;
// Halvings towards the edge of a domain: down to the subnormal numbers.
constexpr int kEdgeHalvings = 1100;

struct Discontinuities {
  double first;   // one of them
  double period;  // 0: that one alone
};
// A continuous function: its one "discontinuity" lies far beyond any view.
constexpr Discontinuities kContinuous{-1e300, 0.0};

// The formulas, and where they are not continuous (a pole or a jump).
struct Formula {
  const char* text;
  Discontinuities breaks;
};

PlotView ViewOfScale(float mas) {
  const float half = mas / 2.0f;
  return PlotView{-half, -half, half, half, 0.0f, mas, mas / 100.0f};
}

QRgb Opaque(QRgb colour) { return colour | 0xff000000u; }

// The picture of one curve and the function it draws, side by side.
class Drawn {
 public:
  Drawn(const QImage& image, const WorldFrame& frame, double penWidth, Discontinuities breaks)
      : image_(image), frame_(frame), breaks_(breaks) {
    // A pixel counts as near the graph within half the pen and a pixel.
    reach_ = static_cast<int>(std::ceil(penWidth / 2.0)) + 1;
  }

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool Curve(int c, int r) const {
    return c >= 0 && r >= 0 && c < Width() && r < Height() &&
           Opaque(image_.pixel(c, r)) == Opaque(kCurrentColour);
  }

  // A curve pixel that the function does not come near: part of a line
  // joining what is not joined. Empty when there is none.
  QString StrayPixel() const {
    for (int c = 0; c < Width(); ++c) {
      const std::vector<bool> rows = RowsNearGraph(c);
      for (int r = 0; r < Height(); ++r) {
        if (Curve(c, r) && !rows[static_cast<std::size_t>(r)]) {
          return QString("pixel (%1, %2) at x = %3, y = %4 is far from the graph")
              .arg(c)
              .arg(r)
              .arg(frame_.WorldX(c + 0.5))
              .arg(frame_.WorldY(r + 0.5));
        }
      }
    }
    return {};
  }

  // A curve pixel within a pixel (and the pen's reach) of the world point,
  // taken to the nearest pixel of the area when it lies beyond the edge.
  bool ReachesNear(double x, double y) const {
    const int c0 = static_cast<int>(std::clamp(std::floor(frame_.PixelX(x)), 0.0, Width() - 1.0));
    const int r0 = static_cast<int>(std::clamp(std::floor(frame_.PixelY(y)), 0.0, Height() - 1.0));
    for (int dc = -reach_; dc <= reach_; ++dc) {
      for (int dr = -reach_; dr <= reach_; ++dr) {
        if (Curve(c0 + dc, r0 + dr)) return true;
      }
    }
    return false;
  }

  // Where the function is continuous and inside the view, every column has
  // curve pixels and those of neighbouring columns touch. Empty when so.
  QString Break() const {
    int previous = -1;
    for (int c = 0; c < Width(); ++c) {
      if (!VisibleAt(c)) {
        previous = -1;
        continue;
      }
      if (!ColumnHasCurve(c)) return QString("no curve pixel in column %1").arg(c);
      if (previous >= 0 && !Touch(previous, c)) {
        return QString("columns %1 and %2 do not touch").arg(previous).arg(c);
      }
      previous = c;
    }
    return {};
  }

 private:
  double Value(double x, bool& ok) const {
    double y = 0.0;
    ok = F_mdl::CalcF(0, x, y);
    return y;
  }

  // Whether a discontinuity lies between the two abscissas.
  bool BreakBetween(double x1, double x2) const {
    if (breaks_.period == 0.0) return (x1 - breaks_.first) * (x2 - breaks_.first) <= 0.0;
    const double k1 = std::floor((x1 - breaks_.first) / breaks_.period);
    const double k2 = std::floor((x2 - breaks_.first) / breaks_.period);
    return k1 != k2;
  }

  // The rows the graph passes through (give or take the reach) over the
  // columns around c: dense samples, joined where nothing breaks between,
  // and next to the edge of the domain halved on towards it.
  std::vector<bool> RowsNearGraph(int c) const {
    std::vector<bool> rows(static_cast<std::size_t>(Height()), false);
    const auto mark = [&](double rowA, double rowB) {
      // Kept within a row of the area, so that the conversions below hold.
      const double edge = Height();
      const double low = std::clamp(std::min(rowA, rowB), -1.0, edge);
      const double high = std::clamp(std::max(rowA, rowB), -1.0, edge);
      const int first = std::max(0, static_cast<int>(std::floor(low)) - reach_);
      const int last = std::min(Height() - 1, static_cast<int>(std::floor(high)) + reach_);
      for (int r = first; r <= last; ++r) rows[static_cast<std::size_t>(r)] = true;
    };
    // From a sample with a value towards one without, to the precision of x.
    const auto towardsEdge = [&](double good, double row, double bad) {
      for (int i = 0; i < kEdgeHalvings; ++i) {
        const double m = good + (bad - good) / 2.0;
        bool ok = false;
        const double y = Value(m, ok);
        if (!ok) {
          bad = m;
          continue;
        }
        const double next = frame_.PixelY(y);
        mark(row, next);
        good = m;
        row = next;
      }
    };
    const double from = c - reach_;
    const double to = c + 1 + reach_;
    const int samples = static_cast<int>((to - from) * kSamplesPerPixel);
    bool okBefore = false;
    double xBefore = 0.0;
    double rowBefore = 0.0;
    for (int i = 0; i <= samples; ++i) {
      const double x = frame_.WorldX(from + (to - from) * i / samples);
      bool ok = false;
      const double y = Value(x, ok);
      const double row = frame_.PixelY(y);
      if (ok) {
        if (okBefore && !BreakBetween(xBefore, x)) {
          mark(rowBefore, row);
        } else {
          mark(row, row);
        }
      }
      if (i > 0 && ok != okBefore) {
        if (ok) {
          towardsEdge(x, row, xBefore);
        } else {
          towardsEdge(xBefore, rowBefore, x);
        }
      }
      okBefore = ok;
      xBefore = x;
      rowBefore = row;
    }
    return rows;
  }

  bool VisibleAt(int c) const {
    bool ok = false;
    const double y = Value(frame_.WorldX(c + 0.5), ok);
    const double row = frame_.PixelY(y);
    return ok && row > reach_ + 1 && row < Height() - reach_ - 1;
  }
  bool ColumnHasCurve(int c) const {
    for (int r = 0; r < Height(); ++r) {
      if (Curve(c, r)) return true;
    }
    return false;
  }
  bool Touch(int c1, int c2) const {
    for (int r = 0; r < Height(); ++r) {
      if (!Curve(c1, r)) continue;
      for (int dr = -1; dr <= 1; ++dr) {
        if (Curve(c2, r + dr)) return true;
      }
    }
    return false;
  }

  const QImage& image_;
  const WorldFrame& frame_;
  Discontinuities breaks_;
  int reach_ = 1;
};

// The points a curve must come near in a view of half-width half: where
// each branch next to a pole leaves the view, or the two ends of a jump.
struct Point {
  double x;
  double y;
};
using Reaches = std::vector<Point> (*)(double half);

// tg: every branch leaves at the top and enters at the bottom, at
// +-atan(half) from its centre kπ.
std::vector<Point> TangentEdges(double half) {
  const double edge = std::atan(half);  // tan(edge) = half
  std::vector<Point> points;
  for (double k = -std::ceil(half / kPi) - 1; k <= std::ceil(half / kPi) + 1; ++k) {
    points.push_back({edge + k * kPi, half});
    points.push_back({-edge + k * kPi, -half});
  }
  return points;
}

// 1/(x - pole): below the view left of the pole, above it right of it.
template <int kPole>
std::vector<Point> PoleEdges(double half) {
  return {{kPole - 1.0 / half, -half}, {kPole + 1.0 / half, half}};
}

// x/abs(x): both ends of the jump at 0, where the view shows them.
std::vector<Point> SignJump(double half) {
  if (half <= 1.0) return {};
  return {{0.0, -1.0}, {0.0, 1.0}};
}

}  // namespace

Q_DECLARE_METATYPE(Discontinuities)
Q_DECLARE_METATYPE(Reaches)

class LineModeTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PlotCanvas> canvas_;

  // Draws the formula alone in line mode; false when it does not translate.
  bool Draw(const char* formula, float mas, int width) {
    F_mdl::InitF(0);
    F_mdl::SetF(0, formula);
    if (F_mdl::GetFErr(0)) return false;
    canvas_->SetLineWidth(width);
    const std::vector<PlotCurve> curves{{0, true}};
    return canvas_->Draw({ViewOfScale(mas), PlotOptions{false, false}, curves}, true);
  }
  Drawn Picture(Discontinuities breaks) const {
    return Drawn(canvas_->ShownImage(), canvas_->World(),
                 canvas_->LineWidth() * canvas_->devicePixelRatioF(), breaks);
  }

  // Every row of the table at every scale and width.
  static void ForEveryView(const char* formula, const Discontinuities& breaks,
                           Reaches reaches = nullptr) {
    for (const float mas : {10.0f, 1.0f, 20.0f, 100.0f}) {
      for (const int width : {1, 2}) {
        const QString name = QString("%1, scale %2, width %3").arg(formula).arg(mas).arg(width);
        QTestData& row = QTest::newRow(qPrintable(name));
        row << QString(formula) << mas << width << breaks;
        if (reaches != nullptr) row << reaches;
      }
    }
  }
  static void Columns() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<float>("mas");
    QTest::addColumn<int>("width");
    QTest::addColumn<Discontinuities>("breaks");
  }

 private slots:
  void init() {
    canvas_ = std::make_unique<PlotCanvas>();
    canvas_->resize(kSide, kSide);
  }
  void cleanup() { canvas_.reset(); }

  // Poles and a jump: a gap, no line across, each branch to the edge or the
  // jump.
  void polesAndJumps_data() {
    Columns();
    QTest::addColumn<Reaches>("reaches");
    ForEveryView("tg(x)", {kPi / 2, kPi}, &TangentEdges);
    ForEveryView("1/x", {0.0, 0.0}, &PoleEdges<0>);
    ForEveryView("1/(x-1)", {1.0, 0.0}, &PoleEdges<1>);
    ForEveryView("x/abs(x)", {0.0, 0.0}, &SignJump);
  }
  void polesAndJumps() {
    QFETCH(QString, formula);
    QFETCH(float, mas);
    QFETCH(int, width);
    QFETCH(Discontinuities, breaks);
    QFETCH(Reaches, reaches);
    QVERIFY(Draw(qPrintable(formula), mas, width));
    const Drawn drawn = Picture(breaks);
    const QString stray = drawn.StrayPixel();
    QVERIFY2(stray.isEmpty(), qPrintable(stray));

    // Each branch next to a pole reaches the edge of the view where the
    // function does, and next to the jump the jump.
    const double half = mas / 2.0;
    for (const Point& p : reaches(half)) {
      if (std::fabs(p.x) >= half) continue;  // beyond the view
      QVERIFY2(drawn.ReachesNear(p.x, p.y),
               qPrintable(QString("nothing near (%1, %2)").arg(p.x).arg(p.y)));
    }
  }

  // Curves up to the end of their domain.
  void domainEnds_data() {
    Columns();
    ForEveryView("sqr(x)", kContinuous);
    ForEveryView("ln(x)", kContinuous);
    ForEveryView("arcsin(x)", kContinuous);
  }
  void domainEnds() {
    QFETCH(QString, formula);
    QFETCH(float, mas);
    QFETCH(int, width);
    QFETCH(Discontinuities, breaks);
    QVERIFY(Draw(qPrintable(formula), mas, width));
    const Drawn drawn = Picture(breaks);
    const QString stray = drawn.StrayPixel();
    QVERIFY2(stray.isEmpty(), qPrintable(stray));
    const QString broken = drawn.Break();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    const double half = mas / 2.0;
    if (formula == "sqr(x)") {
      QVERIFY(drawn.ReachesNear(0.0, 0.0));
    } else if (formula == "ln(x)") {
      // Down to the bottom edge, where ln x = Ymin, when that lies in the view.
      if (std::exp(-half) < half) QVERIFY(drawn.ReachesNear(std::exp(-half), -half));
    } else if (half > kPi / 2) {
      QVERIFY(drawn.ReachesNear(-1.0, -kPi / 2));
      QVERIFY(drawn.ReachesNear(1.0, kPi / 2));
    }
  }

  // Continuous curves, however steep, without a break.
  void continuousCurves_data() {
    Columns();
    for (const char* formula : {"1000*x", "x^3", "sin(50*x)", "4*cos(2*x)"}) {
      ForEveryView(formula, kContinuous);
    }
  }
  void continuousCurves() {
    QFETCH(QString, formula);
    QFETCH(float, mas);
    QFETCH(int, width);
    QVERIFY(Draw(qPrintable(formula), mas, width));
    const QString broken = Picture(kContinuous).Break();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
  }

  // At the start-up view the minimum of 4*cos(2*x) at pi/2 falls where a
  // shallow segment ends and a steep one begins: the pixel they share,
  // left out by both thin lines, is set.
  void sharedPixelOfTwoSegments() {
    QVERIFY(Draw("4*cos(2*x)", 10.0f, 1));
    const Drawn drawn = Picture(kContinuous);
    const int column = static_cast<int>(std::floor(canvas_->World().PixelX(1.6)));
    bool any = false;
    for (int r = 0; r < drawn.Height(); ++r) any = any || drawn.Curve(column, r);
    QVERIFY(any);
  }
};

QTEST_MAIN(LineModeTest)
#include "line_mode_test.moc"
