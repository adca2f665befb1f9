// The plotting area's pixels without a widget: the exact pixels of points
// and bands at both line widths and pixel ratios, cut at the edges; clearing
// that sets back only what was drawn leaves the same picture as a full fill,
// also after a resize, a change of background or more drawing than the log
// keeps; drawing in a batch gives the pixels drawing call by call does; the
// scratch image while persistent drawing is off; no target, no drawing.
#include <QImage>
#include <QTest>
#include <cmath>
#include <random>
#include <vector>

#include "ui/plot/PlotRaster.h"

namespace {

// The image is compared as whole 32-bit values, alpha included, so each colour here is opaque
// (alpha ff) and differs from the other two. A pixel therefore counts as exactly one of paper,
// other paper or ink.
constexpr QRgb kPaper = 0xffffffffu;
constexpr QRgb kOtherPaper = 0xffeeeeddu;
constexpr QRgb kInk = 0xffff0000u;
constexpr int kSide = 40;
constexpr int kSeeds = 20;

// A raster of kSide x kSide logical pixels whose world units are logical
// pixels, y upward from the bottom edge.
void Prepare(PlotRaster& raster, int lineWidth, qreal ratio, int side = kSide) {
  // The surface is sized in device pixels but the world below in logical ones, so a test can use
  // the same coordinates at each ratio. At ratio 2 the surface is 80 x 80, and y = 30.5 lies 9.5
  // logical or 19 device pixels from the top.
  const int device = qRound(side * ratio);
  // A QVERIFY that fails in a helper marks the test as failed but returns only from the helper;
  // the calling test runs on.
  QVERIFY(raster.PrepareSurface(QSize(device, device), ratio, kPaper));
  QVERIFY(raster.SetWorld(0.0f, static_cast<float>(side), static_cast<float>(side), 0.0f));
  raster.SetLineWidth(lineWidth, ratio);
}

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int r = 0; r < image.height(); ++r) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(r));
    for (int c = 0; c < image.width(); ++c) count += line[c] == colour ? 1 : 0;
  }
  return count;
}

bool Inked(const QImage& image, int c, int r) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(r))[c] == kInk;
}

// The pixels inked, as the rectangle around them and their number.
struct Inking {
  // Starts as the null rectangle. Uniting that with a first pixel gives just that pixel, and an
  // image without ink leaves a box equal to QRect().
  QRect box;
  int count = 0;
};
Inking InkOf(const QImage& image) {
  Inking inking;
  for (int r = 0; r < image.height(); ++r) {
    for (int c = 0; c < image.width(); ++c) {
      if (!Inked(image, c, r)) continue;
      inking.box |= QRect(c, r, 1, 1);
      ++inking.count;
    }
  }
  return inking;
}

struct Drawing {
  bool line;
  float x1, y1, x2, y2;
};

// Lines sloping and axis-parallel, long and short, and points, some of them
// beyond the edges.
std::vector<Drawing> RandomDrawings(int count, unsigned seed) {
  // A fixed seed makes a failing case repeatable with the same standard library. The engine's
  // numbers are fixed by the standard but the distributions' are not, so another library may give
  // other drawings.
  std::mt19937 random(seed);
  // From -10 to 50 on a side of 40, so ends fall beyond each of the four edges as well as inside.
  std::uniform_real_distribution<float> at(-10.0f, kSide + 10.0f);
  std::uniform_real_distribution<float> step(-8.0f, 8.0f);
  std::uniform_int_distribution<int> kind(0, 3);
  std::vector<Drawing> drawings;
  for (int i = 0; i < count; ++i) {
    Drawing d{true, at(random), at(random), at(random), at(random)};
    // Every second drawing gets its far end within 8 units of its start. This comes before the
    // switch, so that level and upright lines can be short too.
    if (i % 2 == 0) {
      d.x2 = d.x1 + step(random);
      d.y2 = d.y1 + step(random);
    }
    switch (kind(random)) {
      // A point uses only x1 and y1; the far end already chosen is ignored.
      case 0:
        d.line = false;
        break;
      case 1:
        d.y2 = d.y1;
        break;
      case 2:
        d.x2 = d.x1;
        break;
      default:
        break;
    }
    drawings.push_back(d);
  }
  return drawings;
}

void DrawAll(PlotRaster& raster, const std::vector<Drawing>& drawings) {
  for (const Drawing& d : drawings) {
    if (d.line) {
      raster.DrawLine(d.x1, d.y1, d.x2, d.y2, kInk);
    } else {
      raster.SetPoint(d.x1, d.y1, kInk);
    }
  }
}

}  // namespace

// Needed for the test table to hold a Drawing in a column and for QFETCH to read it back. The
// macro has to stand at global scope, after the complete type.
Q_DECLARE_METATYPE(Drawing)

class PlotRasterTest : public QObject {
  Q_OBJECT

 private slots:
  void shapes_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<QRect>("box");  // device pixels
    QTest::addColumn<int>("count");
    // y = 30.5 is row 9.5 from the top.
    const Drawing point{false, 5.5f, 30.5f, 0.0f, 0.0f};
    QTest::newRow("point, width 1") << 1 << 1.0 << point << QRect(5, 9, 1, 1) << 1;
    // The square starts at floor(centre - (size - 1) / 2): here floor(5.5 - 0.5) = 5 and floor(9.5
    // - 0.5) = 9.
    QTest::newRow("point, width 2: centred square") << 2 << 1.0 << point << QRect(5, 9, 2, 2) << 4;
    QTest::newRow("point, width 1 at ratio 2") << 1 << 2.0 << point << QRect(10, 18, 2, 2) << 4;
    // The centre is (11, 19) in device pixels and the pen 4 wide, so the square starts at floor(11
    // - 1.5) = 9 and floor(19 - 1.5) = 17.
    QTest::newRow("point, width 2 at ratio 2: square of 4")
        << 2 << 2.0 << point << QRect(9, 17, 4, 4) << 16;
    // floor(0.2 - 0.5) = -1, so the square spans columns -1 and 0 and only column 0 is left, two
    // rows high.
    QTest::newRow("point at the left edge, width 2: cut to one column")
        << 2 << 1.0 << Drawing{false, 0.2f, 30.5f, 0.0f, 0.0f} << QRect(0, 9, 1, 2) << 2;
    // x = 40 falls in column 40, while the last column is 39.
    QTest::newRow("point just beyond the right edge")
        << 1 << 1.0 << Drawing{false, 40.0f, 30.5f, 0.0f, 0.0f} << QRect() << 0;
    QTest::newRow("NaN point") << 2 << 1.0 << Drawing{false, NAN, 30.5f, 0.0f, 0.0f} << QRect()
                               << 0;
    // Both end pixels belong to the line: columns 2 to 8 are 7 pixels, not 6.
    QTest::newRow("horizontal line, width 1")
        << 1 << 1.0 << Drawing{true, 2.0f, 30.5f, 8.0f, 30.5f} << QRect(2, 9, 7, 1) << 7;
    // The ends lie at rows 8 and 12. The pen adds a row above the first, and column 4 beside
    // column 5: rows 7 to 12 in two columns, 12 pixels.
    QTest::newRow("vertical line, width 2")
        << 2 << 1.0 << Drawing{true, 5.0f, 32.0f, 5.0f, 28.0f} << QRect(4, 7, 2, 6) << 12;
    QTest::newRow("horizontal line beyond both ends: cut at the edges")
        << 1 << 1.0 << Drawing{true, -1e4f, 30.5f, 1e4f, 30.5f} << QRect(0, 9, kSide, 1) << kSide;
  }

  void shapes() {
    QFETCH(int, lineWidth);
    QFETCH(qreal, ratio);
    QFETCH(Drawing, drawing);
    QFETCH(QRect, box);
    QFETCH(int, count);
    PlotRaster raster;
    Prepare(raster, lineWidth, ratio);
    QVERIFY(raster.Clear(kPaper));
    DrawAll(raster, {drawing});
    const Inking ink = InkOf(raster.RetainedImage());
    // In each row of the table the count equals the area of the box, so the two checks together
    // prove the box filled without gaps, not merely its outline.
    QCOMPARE(ink.box, box);
    QCOMPARE(ink.count, count);
  }

  void clearSetsBackTheDrawnPixels_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("drawings");
    QTest::addColumn<bool>("drawnOnly");
    QTest::newRow("width 1") << 1 << 1.0 << 8 << true;
    QTest::newRow("width 2") << 2 << 1.0 << 8 << true;
    QTest::newRow("width 1 at ratio 2") << 1 << 2.0 << 8 << true;
    QTest::newRow("width 2 at ratio 2: squares of 4") << 2 << 2.0 << 8 << true;
    QTest::newRow("more than the log keeps: a full fill") << 2 << 1.0 << 600 << false;
  }

  // A fault in the log (a band, stroke or point square it misses) leaves
  // ink behind.
  void clearSetsBackTheDrawnPixels() {
    QFETCH(int, lineWidth);
    QFETCH(qreal, ratio);
    QFETCH(int, drawings);
    QFETCH(bool, drawnOnly);
    int setBack = 0;  // clears that set back only the drawn pixels
    for (int seed = 1; seed <= kSeeds; ++seed) {
      PlotRaster raster;
      Prepare(raster, lineWidth, ratio);
      QVERIFY(raster.Clear(kPaper));
      DrawAll(raster, RandomDrawings(drawings, static_cast<unsigned>(seed)));
      // Without ink on the image the clear below would have nothing to remove and the test would
      // pass idly.
      QVERIFY(Count(raster.RetainedImage(), kInk) > 0);
      // Asked before the clear, while the log still describes this seed's drawings.
      setBack += raster.ClearsDrawnOnly(kPaper) ? 1 : 0;
      // Setting back only drawn pixels cannot give another background, since the untouched ones
      // still hold the old paper.
      QVERIFY(!raster.ClearsDrawnOnly(kOtherPaper));
      QVERIFY(raster.Clear(kPaper));
      const QImage& image = raster.RetainedImage();
      QCOMPARE(Count(image, kPaper), image.width() * image.height());
    }
    if (drawnOnly) {
      // A single seed may draw so much that a full fill is chosen, so only half of them must take
      // the short way. With 600 drawings none may.
      QVERIFY(setBack >= kSeeds / 2);
    } else {
      QCOMPARE(setBack, 0);
    }
  }

  void clearAfterResizeOrNewBackground_data() {
    QTest::addColumn<int>("newSide");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("narrower: the logged places no longer fit its rows") << 31 << kPaper;
    QTest::newRow("wider") << 47 << kPaper;
    QTest::newRow("same size, other background") << kSide << kOtherPaper;
  }

  void clearAfterResizeOrNewBackground() {
    QFETCH(int, newSide);
    QFETCH(QRgb, background);
    PlotRaster raster;
    Prepare(raster, 2, 1.0);
    QVERIFY(raster.Clear(kPaper));
    DrawAll(raster, RandomDrawings(8, 7));
    // Makes sure the short way was open beforehand, so that what follows shows it being given up.
    QVERIFY(raster.ClearsDrawnOnly(kPaper));
    if (newSide != kSide) {
      QVERIFY(raster.PrepareSurface(QSize(newSide, newSide), 1.0, kPaper));
      QVERIFY(!raster.ClearsDrawnOnly(kPaper));
    }
    // In the row of unchanged size the log is still usable for the old paper; the new background
    // alone must force every pixel to be written.
    QVERIFY(raster.Clear(background));
    const QImage& image = raster.RetainedImage();
    QCOMPARE(image.size(), QSize(newSide, newSide));
    QCOMPARE(Count(image, background), newSide * newSide);
  }

  void resizeKeepsWhatFits() {
    PlotRaster raster;
    Prepare(raster, 1, 1.0);
    QVERIFY(raster.Clear(kPaper));
    raster.SetPoint(5.5f, 30.5f, kInk);   // pixel (5, 9): kept
    raster.SetPoint(35.5f, 30.5f, kInk);  // pixel (35, 9): cut away
    QVERIFY(raster.PrepareSurface(QSize(30, 50), 1.0, kOtherPaper));
    const QImage& image = raster.RetainedImage();
    QCOMPARE(InkOf(image).box, QRect(5, 9, 1, 1));
    // The overlap of old and new is 30 columns by 40 rows and keeps its pixels; the 10 new rows at
    // the bottom, 300 pixels, take the new background.
    QCOMPARE(Count(image, kOtherPaper), 30 * 50 - 30 * kSide);
    // The world's pixel size follows the surface without another call of SetWorld.
    QCOMPARE(raster.World().PixelWidth(), 30);
    QCOMPARE(raster.World().PixelHeight(), 50);
  }

  void batchDrawsTheSamePixels_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::newRow("width 1") << 1;
    QTest::newRow("width 2") << 2;
  }

  void batchDrawsTheSamePixels() {
    QFETCH(int, lineWidth);
    const std::vector<Drawing> drawings = RandomDrawings(60, 3);
    PlotRaster byCall;
    Prepare(byCall, lineWidth, 1.0);
    QVERIFY(byCall.Clear(kPaper));
    DrawAll(byCall, drawings);
    // Drawing, clearing and drawing again makes the comparison cover the clear as well: ink it
    // missed within the batch would show in the final picture.
    QVERIFY(byCall.Clear(kPaper));
    DrawAll(byCall, drawings);

    PlotRaster batched;
    Prepare(batched, lineWidth, 1.0);
    QVERIFY(batched.BeginBatch(1.0));
    QVERIFY(batched.InBatch());
    QVERIFY(batched.Clear(kPaper));
    DrawAll(batched, drawings);
    QVERIFY(batched.Clear(kPaper));
    DrawAll(batched, drawings);
    QVERIFY(batched.EndBatch());
    // The batch is already closed, so a second end is refused.
    QVERIFY(!batched.EndBatch());
    QCOMPARE(batched.RetainedImage(), byCall.RetainedImage());
  }

  void scratchWhileNotPersistent() {
    PlotRaster raster;
    Prepare(raster, 1, 1.0);
    QVERIFY(raster.Clear(kPaper));
    raster.SetPoint(5.5f, 30.5f, kInk);
    // A deep copy, so that the later comparisons are with the pixels of this moment and not with
    // the live image.
    const QImage before = raster.RetainedImage().copy();
    // The result tells whether the state changed: a raster starts persistent, so setting it again
    // returns false.
    QVERIFY(!raster.SetPersistent(true));
    QVERIFY(raster.SetPersistent(false));
    QCOMPARE(raster.ShownImage(), before);    // starts as the screen was
    QVERIFY(raster.ClearsDrawnOnly(kPaper));  // and so does its log
    QVERIFY(raster.Clear(kPaper));
    raster.SetPoint(20.5f, 20.5f, kInk);
    // The clear and the point went to the scratch image alone.
    QCOMPARE(raster.RetainedImage(), before);
    QCOMPARE(InkOf(raster.ShownImage()).box, QRect(20, 19, 1, 1));
    QVERIFY(raster.SetPersistent(true));
    // Back in persistent mode the retained image is shown again and the scratch drawing is dropped
    // from view.
    QCOMPARE(raster.ShownImage(), before);
  }

  void unusableWorldRefused() {
    PlotRaster raster;
    Prepare(raster, 1, 1.0);
    // Left and right are both 1, a world without width that no scale can map to pixels; the next
    // one has an infinite top.
    QVERIFY(!raster.SetWorld(1.0f, 2.0f, 1.0f, 0.0f));
    QVERIFY(!raster.SetWorld(0.0f, INFINITY, 1.0f, 0.0f));
    // A refused world leaves the one from Prepare in force.
    QCOMPARE(raster.World().Right(), static_cast<float>(kSide));
  }

  void nothingToDrawOn() {
    PlotRaster raster;
    QVERIFY(!raster.PrepareSurface(QSize(0, 0), 1.0, kPaper));
    QVERIFY(!raster.BeginBatch(1.0));
    QVERIFY(!raster.Clear(kPaper));
    QVERIFY(!raster.DrawLine(0.0f, 0.0f, 1.0f, 1.0f, kInk));
    QVERIFY(!raster.SetPoint(0.0f, 0.0f, kInk));
    // The refused calls before this must not have created an image on the way.
    QVERIFY(raster.RetainedImage().isNull());
  }
};

QTEST_MAIN(PlotRasterTest)
#include "plot_raster_test.moc"
