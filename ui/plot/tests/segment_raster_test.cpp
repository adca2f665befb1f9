// The segment rasteriser: exact pixels of small strokes, both directions
// alike, the width-2 stroke against the rectangle it stands for, ends far
// outside and beyond the int range, non-finite input, and the picture
// QPainter's aliased flat-cap pen gives for the same segments.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTest>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "ui/plot/SegmentRaster.h"

namespace {

constexpr QRgb kInk = 0xffff0000u;
constexpr QRgb kPaper = 0xffffffffu;
constexpr QRgb kPad = 0xff123456u;  // beyond the right edge of every row
constexpr int kPadPixels = 5;

// A target with padding after each row, which must never be written.
class Raster {
 public:
  Raster(int width, int height)
      : width_(width),
        height_(height),
        stride_(width + kPadPixels),
        pixels_(static_cast<std::size_t>(stride_) * height, kPaper) {
    for (int r = 0; r < height_; ++r) {
      for (int c = width_; c < stride_; ++c) pixels_[Index(c, r)] = kPad;
    }
  }

  void Draw(double ax, double ay, double bx, double by, double width) {
    RasterSegment(RasterTarget{pixels_.data(), stride_, width_, height_}, ax, ay, bx, by, width,
                  kInk);
  }

  bool Inked(int c, int r) const { return pixels_[Index(c, r)] == kInk; }
  int Count() const {
    int count = 0;
    for (int r = 0; r < height_; ++r) {
      for (int c = 0; c < width_; ++c) count += Inked(c, r) ? 1 : 0;
    }
    return count;
  }
  bool PaddingUntouched() const {
    for (int r = 0; r < height_; ++r) {
      for (int c = width_; c < stride_; ++c) {
        if (pixels_[Index(c, r)] != kPad) return false;
      }
    }
    return true;
  }
  // '#' inked, '.' not, a row a line.
  QStringList Picture() const {
    QStringList rows;
    for (int r = 0; r < height_; ++r) {
      QString row;
      for (int c = 0; c < width_; ++c) row += Inked(c, r) ? QLatin1Char('#') : QLatin1Char('.');
      rows << row;
    }
    return rows;
  }
  bool operator==(const Raster& other) const { return pixels_ == other.pixels_; }

 private:
  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r) * stride_ + c; }

  int width_;
  int height_;
  int stride_;
  std::vector<QRgb> pixels_;
};

// The wide stroke by definition: pixel centres in the rectangle of the
// width around the segment, sides and ends alike.
bool InStroke(double px, double py, double ax, double ay, double bx, double by, double width) {
  const double length = std::hypot(bx - ax, by - ay);
  const double ux = (bx - ax) / length;
  const double uy = (by - ay) / length;
  const double along = (px - ax) * ux + (py - ay) * uy;
  const double across = -(px - ax) * uy + (py - ay) * ux;
  return along >= 0.0 && along < length && std::fabs(across) < width / 2.0;
}

// How close a pixel centre lies to the rectangle's outline.
double FromOutline(double px, double py, double ax, double ay, double bx, double by, double width) {
  const double length = std::hypot(bx - ax, by - ay);
  const double ux = (bx - ax) / length;
  const double uy = (by - ay) / length;
  const double along = (px - ax) * ux + (py - ay) * uy;
  const double across = -(px - ax) * uy + (py - ay) * ux;
  return std::min(
      {std::fabs(along), std::fabs(along - length), std::fabs(std::fabs(across) - width / 2.0)});
}

struct Segment {
  double ax, ay, bx, by;
};

// Names a failing segment and pixel (or step); built only on failure, as
// the checks run millions of times.
QByteArray Where(const Segment& s, const char* what, int c = -1, int r = -1) {
  QString text = QStringLiteral("%1: (%2, %3)-(%4, %5)")
                     .arg(QLatin1String(what))
                     .arg(s.ax, 0, 'g', 17)
                     .arg(s.ay, 0, 'g', 17)
                     .arg(s.bx, 0, 'g', 17)
                     .arg(s.by, 0, 'g', 17);
  if (c >= 0) text += QStringLiteral(" at %1").arg(c);
  if (r >= 0) text += QStringLiteral(", %1").arg(r);
  return text.toUtf8();
}

bool Painted(const QImage& image, int c, int r) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(r))[c] == kInk;
}

// Random segments over a target and a little beyond, long and short, none
// axis-parallel (the canvas fills those as bands).
std::vector<Segment> RandomSegments(int count, int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> x(-15.0, width + 15.0);
  std::uniform_real_distribution<double> y(-15.0, height + 15.0);
  std::uniform_real_distribution<double> shortStep(-6.0, 6.0);
  std::vector<Segment> segments;
  while (static_cast<int>(segments.size()) < count) {
    Segment s{x(random), y(random), 0.0, 0.0};
    const bool isShort = segments.size() % 2 == 0;
    s.bx = isShort ? s.ax + shortStep(random) : x(random);
    s.by = isShort ? s.ay + shortStep(random) : y(random);
    if (s.ax != s.bx && s.ay != s.by) segments.push_back(s);
  }
  return segments;
}

}  // namespace

class SegmentRasterTest : public QObject {
  Q_OBJECT

 private slots:
  // Small strokes, pixel for pixel ------------------------------------------

  void pixels_data() {
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("picture");
    const QString empty = QStringLiteral("............");
    QTest::newRow("horizontal, thin: the far end's column left out")
        << 1.3 << 2.5 << 9.7 << 2.5 << 1.0
        << QStringList{empty, empty, ".#########..", empty, empty, empty, empty, empty};
    QTest::newRow("vertical, thin")
        << 4.5 << 0.6 << 4.5 << 6.4 << 1.0
        << QStringList{empty,          "....#.......", "....#.......", "....#.......",
                       "....#.......", "....#.......", empty,          empty};
    QTest::newRow("shallow rising, thin: sampled at the column centres")
        << 0.5 << 0.7 << 8.5 << 4.7 << 1.0
        << QStringList{empty,          ".##.........", "...##.......", ".....##.....",
                       ".......##...", empty,          empty,          empty};
    QTest::newRow("shallow falling, thin: sampled at the column starts")
        << 0.5 << 4.7 << 8.5 << 0.7 << 1.0
        << QStringList{"........#...", "......##....", "....##......", "..##........",
                       ".#..........", empty,          empty,          empty};
    QTest::newRow("steep, thin: one pixel a row")
        << 0.7 << 0.5 << 3.7 << 6.5 << 1.0
        << QStringList{empty,          ".#..........", ".#..........", "..#.........",
                       "..#.........", "...#........", "...#........", empty};
    QTest::newRow("no length, thin: the pixel holding the point")
        << 5.3 << 3.8 << 5.3 << 3.8 << 1.0
        << QStringList{empty, empty, empty, ".....#......", empty, empty, empty, empty};
    QTest::newRow("within one pixel, thin: that pixel")
        << 5.6 << 3.2 << 5.9 << 3.7 << 1.0
        << QStringList{empty, empty, empty, ".....#......", empty, empty, empty, empty};
    QTest::newRow("horizontal, width 2: two rows, flat ends")
        << 1.3 << 3.0 << 9.7 << 3.0 << 2.0
        << QStringList{empty, empty, ".#########..", ".#########..", empty, empty, empty, empty};
    QTest::newRow("vertical, width 2: two columns")
        << 5.0 << 0.6 << 5.0 << 6.4 << 2.0
        << QStringList{empty,          "....##......", "....##......", "....##......",
                       "....##......", "....##......", empty,          empty};
    QTest::newRow("horizontal, width 3")
        << 1.3 << 3.5 << 9.7 << 3.5 << 3.0
        << QStringList{empty,          empty, ".#########..", ".#########..",
                       ".#########..", empty, empty,          empty};
    QTest::newRow("45 degrees, width 2")
        << 1.2 << 1.0 << 7.2 << 7.0 << 2.0
        << QStringList{empty,          ".##.........", ".###........", "..###.......",
                       "...###......", "....###.....", ".....###....", "......#....."};
    QTest::newRow("no length, width 2: flat ends on nothing")
        << 5.3 << 3.8 << 5.3 << 3.8 << 2.0
        << QStringList{empty, empty, empty, empty, empty, empty, empty, empty};
    QTest::newRow("along the last row and column, thin")
        << 11.5 << -3.0 << 11.5 << 7.5 << 1.0
        << QStringList{"...........#", "...........#", "...........#", "...........#",
                       "...........#", "...........#", "...........#", "...........#"};
    QTest::newRow("along the bottom edge, width 2: the half inside")
        << -4.0 << 8.0 << 20.0 << 8.0 << 2.0
        << QStringList{empty, empty, empty, empty, empty, empty, empty, "############"};
  }
  void pixels() {
    QFETCH(double, ax);
    QFETCH(double, ay);
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(double, width);
    QFETCH(QStringList, picture);
    Raster raster(12, 8);
    raster.Draw(ax, ay, bx, by, width);
    QCOMPARE(raster.Picture(), picture);
    QVERIFY(raster.PaddingUntouched());
  }

  // Whichever end comes first, the same pixels.
  void directionDoesNotMatter_data() {
    QTest::addColumn<double>("width");
    QTest::newRow("thin") << 1.0;
    QTest::newRow("width 2") << 2.0;
    QTest::newRow("width 4 (width 2 on a doubled screen)") << 4.0;
  }
  void directionDoesNotMatter() {
    QFETCH(double, width);
    for (const Segment& s : RandomSegments(400, 64, 48, 7)) {
      Raster forward(64, 48);
      Raster backward(64, 48);
      forward.Draw(s.ax, s.ay, s.bx, s.by, width);
      backward.Draw(s.bx, s.by, s.ax, s.ay, width);
      if (!(forward == backward)) QFAIL(Where(s, "reversed, other pixels").constData());
    }
  }

  // The thin stroke: one pixel in every column (row, when steep) whose
  // centre lies between the ends, next to the segment and to the pixel
  // before it; none beyond the ends.
  void thinStrokeOnePixelAStep() {
    for (const Segment& s : RandomSegments(400, 64, 48, 11)) {
      Raster raster(64, 48);
      raster.Draw(s.ax, s.ay, s.bx, s.by, 1.0);
      const bool steep = std::fabs(s.by - s.ay) > std::fabs(s.bx - s.ax);
      double aM = steep ? s.ay : s.ax;
      double aN = steep ? s.ax : s.ay;
      double bM = steep ? s.by : s.bx;
      double bN = steep ? s.bx : s.by;
      if (aM > bM) {
        std::swap(aM, bM);
        std::swap(aN, bN);
      }
      const double slope = (bN - aN) / (bM - aM);
      const int majorSize = steep ? 48 : 64;
      const int minorSize = steep ? 64 : 48;
      // Within this of an end or an edge, QPainter's 1/64 grid decides.
      const double grid = 0.05;
      int previous = -1;
      for (int m = 0; m < majorSize; ++m) {
        int inked = 0;
        int at = -1;
        for (int n = 0; n < minorSize; ++n) {
          if (steep ? raster.Inked(n, m) : raster.Inked(m, n)) {
            ++inked;
            at = n;
          }
        }
        const double centre = m + 0.5;
        const double crossing = aN + (centre - aM) * slope;
        if (inked > 1) QFAIL(Where(s, "two pixels in a step", m).constData());
        if (centre < aM - grid || centre > bM + grid) {
          if (inked != 0) QFAIL(Where(s, "a pixel beyond the ends", m).constData());
        } else if (centre > aM + grid && centre < bM - grid && crossing > 1.0 &&
                   crossing < minorSize - 1.0) {
          if (inked != 1) QFAIL(Where(s, "a step left out", m).constData());
          // Sampled within half a step of the centre: within a pixel.
          if (std::fabs(at + 0.5 - crossing) > 1.0 + grid) {
            QFAIL(Where(s, "a pixel off the segment", m).constData());
          }
          if (previous >= 0 && std::abs(at - previous) > 1) {
            QFAIL(Where(s, "a gap", m).constData());
          }
        }
        previous = at;
      }
    }
  }

  // Wide strokes: exactly the pixel centres inside the rectangle.
  void wideStrokeIsTheRectangle_data() {
    QTest::addColumn<double>("width");
    QTest::newRow("width 2") << 2.0;
    QTest::newRow("width 3 (width 2 at 1.5 device pixels a pixel)") << 3.0;
    QTest::newRow("width 4") << 4.0;
    QTest::newRow("width 1.25 (thin at 1.25 device pixels a pixel)") << 1.25;
  }
  void wideStrokeIsTheRectangle() {
    QFETCH(double, width);
    for (const Segment& s : RandomSegments(300, 64, 48, 13)) {
      Raster raster(64, 48);
      raster.Draw(s.ax, s.ay, s.bx, s.by, width);
      for (int r = 0; r < 48; ++r) {
        for (int c = 0; c < 64; ++c) {
          const double px = c + 0.5;
          const double py = r + 0.5;
          // Random ends put no centre on the outline but within rounding.
          if (FromOutline(px, py, s.ax, s.ay, s.bx, s.by, width) < 1e-9) continue;
          if (raster.Inked(c, r) != InStroke(px, py, s.ax, s.ay, s.bx, s.by, width)) {
            QFAIL(Where(s, raster.Inked(c, r) ? "inked outside" : "not inked inside", c, r)
                      .constData());
          }
        }
      }
      QVERIFY(raster.PaddingUntouched());
    }
  }

  // Far ends --------------------------------------------------------------------

  // A segment from a point inside to one far away along a direction draws
  // what a short piece of the same line that leaves the target draws,
  // whichever end comes first.
  void farEndKeepsTheDirection_data() {
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("farFirst");
    for (const double width : {1.0, 2.0}) {
      for (const bool farFirst : {false, true}) {
        for (const double distance : {1e4, 3e9, 1e15, 1e30, 1e300}) {
          const QString name = QStringLiteral("%1 away, width %2, %3")
                                   .arg(distance)
                                   .arg(width)
                                   .arg(farFirst ? QStringLiteral("far end first")
                                                 : QStringLiteral("near end first"));
          QTest::newRow(qPrintable(name)) << distance << width << farFirst;
        }
      }
    }
  }
  void farEndKeepsTheDirection() {
    QFETCH(double, distance);
    QFETCH(double, width);
    QFETCH(bool, farFirst);
    const double nx = 20.3;
    const double ny = 30.7;
    // Directions of the curve's steep and shallow pieces, every way.
    const double directions[][2] = {{0.37, -1.0}, {-0.2, 1.0}, {1.0, 0.013}, {-1.0, -0.61}};
    for (const auto& d : directions) {
      Raster reference(64, 48);
      reference.Draw(nx, ny, nx + 200.0 * d[0], ny + 200.0 * d[1], width);
      Raster far(64, 48);
      const double fx = nx + distance * d[0];
      const double fy = ny + distance * d[1];
      if (farFirst) {
        far.Draw(fx, fy, nx, ny, width);
      } else {
        far.Draw(nx, ny, fx, fy, width);
      }
      QVERIFY(reference.Count() > 10);
      QVERIFY2(far == reference,
               qPrintable(QStringLiteral("direction (%1, %2)\n").arg(d[0]).arg(d[1]) +
                          far.Picture().join(QLatin1Char('\n'))));
      QVERIFY(far.PaddingUntouched());
    }
  }

  void outsideOrNotFinite_data() {
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("inked");  // -1: some
    const double inf = INFINITY;
    const double nan = NAN;
    QTest::newRow("left of the target") << -30.0 << 5.0 << -3.5 << 40.0 << 2.0 << 0;
    QTest::newRow("past a corner, outside") << 60.0 << -10.0 << 80.0 << 10.0 << 2.0 << 0;
    QTest::newRow("both ends far, missing") << -1e20 << -1e20 << 1e20 << -1.000001e20 << 1.0 << 0;
    QTest::newRow("both ends far, across") << -1e6 << 24.2 << 1e6 << 23.9 << 1.0 << 64;
    QTest::newRow("span beyond the double range: nothing")
        << -DBL_MAX << 24.0 << DBL_MAX << 24.5 << 1.0 << 0;
    QTest::newRow("NaN end") << 10.0 << 10.0 << nan << 20.0 << 1.0 << 0;
    QTest::newRow("infinite end") << 10.0 << 10.0 << 20.0 << inf << 2.0 << 0;
    QTest::newRow("NaN width") << 10.0 << 10.0 << 20.0 << 20.0 << nan << 0;
    QTest::newRow("infinite width") << 10.0 << 10.0 << 20.0 << 20.0 << inf << 0;
    QTest::newRow("negative width") << 10.0 << 10.0 << 20.0 << 20.0 << -2.0 << 0;
    QTest::newRow("enormous width: everything, nothing beyond")
        << -10.0 << -10.0 << 80.0 << 60.0 << 1e300 << 64 * 48;
  }
  void outsideOrNotFinite() {
    QFETCH(double, ax);
    QFETCH(double, ay);
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(double, width);
    QFETCH(int, inked);
    Raster raster(64, 48);
    raster.Draw(ax, ay, bx, by, width);
    QCOMPARE(raster.Count(), inked);
    QVERIFY(raster.PaddingUntouched());
  }

  void clipKeepsEndsInside() {
    // A segment that only grazes a corner within rounding comes back inside.
    double ax = -1e300;
    double ay = -1e300;
    double bx = 5.0;
    double by = 5.0;
    QVERIFY(ClipSegment(ax, ay, bx, by, 0.0, 0.0, 10.0, 10.0));
    for (const double v : {ax, ay, bx, by}) QVERIFY(v >= 0.0 && v <= 10.0);
    QCOMPARE(bx, 5.0);
    QCOMPARE(by, 5.0);
    // Far and near end: the cut end lies on the line through the near end.
    ax = 3.0;
    ay = 4.0;
    bx = 3.0 + 1e25 * 0.5;
    by = 4.0 + 1e25;
    QVERIFY(ClipSegment(ax, ay, bx, by, 0.0, 0.0, 10.0, 10.0));
    QCOMPARE(by, 10.0);
    QVERIFY(std::fabs(bx - 6.0) < 1e-12);
    QCOMPARE(ax, 3.0);
    QCOMPARE(ay, 4.0);
  }

  // Against QPainter ------------------------------------------------------------

  // The picture QPainter's aliased solid flat-cap pen gives, but where a
  // pixel centre is within QPainter's 1/64-pixel grid of deciding the
  // other way.
  void sameAsQPainter_data() {
    QTest::addColumn<double>("width");
    QTest::newRow("thin") << 1.0;
    QTest::newRow("width 2") << 2.0;
    QTest::newRow("width 4") << 4.0;
  }
  void sameAsQPainter() {
    QFETCH(double, width);
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    long drawn = 0;
    long differing = 0;
    for (const Segment& s : RandomSegments(1500, kWidth, kHeight, 17)) {
      QImage painted(kWidth, kHeight, QImage::Format_RGB32);
      painted.fill(kPaper);
      {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor::fromRgb(kInk), width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(s.ax, s.ay, s.bx, s.by));
      }
      Raster raster(kWidth, kHeight);
      raster.Draw(s.ax, s.ay, s.bx, s.by, width);
      for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
          const bool theirs = Painted(painted, c, r);
          drawn += theirs ? 1 : 0;
          if (theirs == raster.Inked(c, r)) continue;
          ++differing;
          if (width > 1.0) {
            // Only next to the rectangle's outline.
            if (FromOutline(c + 0.5, r + 0.5, s.ax, s.ay, s.bx, s.by, width) >= 0.05) {
              QFAIL(Where(s, "differs away from the outline", c, r).constData());
            }
          } else {
            // A pixel moved by one across the stroke, never a gap or a
            // stray: the other picture has its neighbour across.
            const bool steep = std::fabs(s.by - s.ay) > std::fabs(s.bx - s.ax);
            const int dc = steep ? 1 : 0;
            const int dr = steep ? 0 : 1;
            const auto other = [&](int cc, int rr) {
              if (cc < 0 || rr < 0 || cc >= kWidth || rr >= kHeight) return false;
              return theirs ? raster.Inked(cc, rr) : Painted(painted, cc, rr);
            };
            const bool moved = other(c - dc, r - dr) || other(c + dc, r + dr) ||
                               // at the ends, where the 1/64 grid may give
                               // or take the last step
                               other(c - dr, r - dc) || other(c + dr, r + dc);
            if (!moved) QFAIL(Where(s, "differs by more than a shift", c, r).constData());
          }
        }
      }
    }
    QVERIFY(drawn > 10000);
    // Rounding decides a few pixels in a thousand.
    QVERIFY2(differing * 100 < drawn,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(drawn)));
  }
};

QTEST_MAIN(SegmentRasterTest)
#include "segment_raster_test.moc"
