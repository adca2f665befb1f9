// The plotting area and the renderer: pixels of the drawn plot in the
// designed 376 x 376 area (5640 twips), the world frame, and the canvas's
// pointer reports and child placement. Positions are computed through the
// canvas's frame in device pixels, so the checks hold at any pixel ratio.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/WorldFrame.h"

// Lets PlotView be a column type in addColumn and QFETCH. The macro must stand outside any
// namespace and before the first test that uses such a column.
Q_DECLARE_METATYPE(PlotView)

namespace {

// At a device pixel ratio of 1, the start-up view of 10 units gives 376 / 10 = 37.6 pixels a unit.
// The pixel numbers expected in the tests below rest on that scale.
constexpr int kDesignedSide = 376;  // 5640 twips at 15 twips a pixel

// In order: Xmin, Ymin, Xmax, Ymax, XDop, Mas, Shag. The initialisers are positional, so
// reordering the fields of PlotView would silently change what these tests draw.
constexpr PlotView kStartView{-5.0f, -5.0f, 5.0f, 5.0f, 0.0f, 10.0f, 0.1f};
// A view whose samples are exact binary fractions: x runs -5, -4.875, ...
// through 0 exactly, in steps of Shag = 0.125.
constexpr PlotView kEighthsView{-5.0f, -6.25f, 7.5f, 6.25f, 0.0f, 12.5f, 0.125f};

// The first flag turns on the grid with its axes; the second chooses points (true) or line
// segments (false).
constexpr PlotOptions kLinesNoGrid{false, false};

// The formula's own value on its domain, times 0 with square roots that
// leave it defined only for x in [-0.00001, 0.10001]: in the start-up view
// only the line-mode samples next to x = 0 and x = 0.1: one segment.
std::string OneSegment(const std::string& value) {
  // Zero times a square root adds nothing where the root exists, and leaves the whole sum without
  // a value where it does not. The margin of 0.00001 at both ends absorbs the rounding of samples
  // that should be 0 and 0.1.
  return value + "+0*sqr(x+0.00001)+0*sqr(0.10001-x)";
}

// The edges are computed in single precision, and some rows rely on what gets lost: at centre 1e20
// with mas 1e-30, half vanishes and opposite edges come out equal. Shag is a hundredth of mas, as
// in the start-up view.
PlotView Centred(double x, double y, float mas) {
  const float half = mas / 2.0f;
  const auto cx = static_cast<float>(x);
  const auto cy = static_cast<float>(y);
  return PlotView{cx - half, cy - half, cx + half, cy + half, 0.0f, mas, mas / 100.0f};
}

// Forces alpha to full, so that colours are compared by red, green and blue alone, whatever alpha
// the image format or the constant carries.
QRgb Opaque(QRgb colour) { return colour | 0xff000000u; }

// Reads an image through a world frame.
class Picture {
 public:
  // Keeps references to the image and the frame, not copies, so both must outlive the Picture. The
  // ratio serves only to turn logical radii into device pixels.
  Picture(const QImage& image, const WorldFrame& frame, qreal dpr)
      : image_(image), frame_(frame), dpr_(dpr) {}

  // Floor instead of a plain cast, which rounds towards zero: a point at pixel -0.4 belongs to
  // column -1, outside the image, and a cast would put it in column 0. The point must map to a
  // value that fits an int.
  int Column(double x) const { return static_cast<int>(std::floor(frame_.PixelX(x))); }
  int Row(double y) const { return static_cast<int>(std::floor(frame_.PixelY(y))); }
  // Checked before At, because QImage::pixel must not be asked for coordinates outside the image.
  bool Inside(int c, int r) const {
    return c >= 0 && r >= 0 && c < image_.width() && r < image_.height();
  }
  QRgb At(int c, int r) const { return Opaque(image_.pixel(c, r)); }

  // A pixel of the colour within `radius` logical pixels of the world point.
  bool ColourNear(double x, double y, QRgb colour, int radius = 2) const {
    // Rounded up, so a fractional ratio does not shrink the search: radius 1 at ratio 1.5 reaches
    // 2 device pixels. Radius 2 at ratio 1 searches a square of 5 x 5 pixels around the point.
    const int reach = static_cast<int>(std::ceil(radius * dpr_));
    for (int dc = -reach; dc <= reach; ++dc) {
      for (int dr = -reach; dr <= reach; ++dr) {
        const int c = Column(x) + dc;
        const int r = Row(y) + dr;
        // Neighbours beyond the border are skipped, so points right at the edge of the view can be
        // tested too.
        if (Inside(c, r) && At(c, r) == Opaque(colour)) return true;
      }
    }
    return false;
  }

  // Pixels of the colour in the columns from the one of x1 up to the one of x2.
  int CountInColumns(double x1, double x2, QRgb colour) const {
    int count = 0;
    // Both end columns count, and the range is clamped to the image. In the start-up view at ratio
    // 1, -0.9 to 0.9 covers columns 154 to 221. With x1 to the right of x2 by a column or more the
    // loop does not run and the count is 0.
    for (int c = std::max(0, Column(x1)); c <= std::min(image_.width() - 1, Column(x2)); ++c) {
      for (int r = 0; r < image_.height(); ++r) count += At(c, r) == Opaque(colour) ? 1 : 0;
    }
    return count;
  }
  int Count(QRgb colour) const {
    int count = 0;
    for (int r = 0; r < image_.height(); ++r) {
      for (int c = 0; c < image_.width(); ++c) count += At(c, r) == Opaque(colour) ? 1 : 0;
    }
    return count;
  }
  // Pixels of the colour in one row, and in one column.
  int CountInRow(int r, QRgb colour) const {
    // The row must lie inside the image; unlike CountInColumns, this does no clamping. The same
    // holds for the column in CountInColumn.
    int count = 0;
    for (int c = 0; c < image_.width(); ++c) count += At(c, r) == Opaque(colour) ? 1 : 0;
    return count;
  }
  int CountInColumn(int c, QRgb colour) const {
    int count = 0;
    for (int r = 0; r < image_.height(); ++r) count += At(c, r) == Opaque(colour) ? 1 : 0;
    return count;
  }

 private:
  const QImage& image_;
  const WorldFrame& frame_;
  qreal dpr_;
};

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data, with init before and cleanup after every run. The canvas is therefore new for each row,
// but the formulas sit in static slots of F_mdl and outlive it, so a test that draws curves must
// first call Load and then Draw, and read the result through Shown.
class RendererTest : public QObject {
  Q_OBJECT

 private:
  // Set by init and released by cleanup, so it is null outside a running test.
  std::unique_ptr<PlotCanvas> canvas_;

  // Translates the formulas into slots 0.. in order.
  static bool Load(const std::vector<std::string>& formulas) {
    // Takes the highest slot index and not the count: two formulas pass 1.
    F_mdl::InitF(static_cast<std::int32_t>(formulas.size()) - 1);
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      const auto slot = static_cast<std::int32_t>(i);
      F_mdl::SetF(slot, formulas[i]);
      // Stops at the first formula that does not translate and logs its error text; the caller's
      // QVERIFY then fails the test before anything is drawn.
      if (F_mdl::GetFErr(slot)) {
        qWarning("formula %s: %s", formulas[i].c_str(), F_mdl::GetFErrText(slot).c_str());
        return false;
      }
    }
    return true;
  }

  // Curves are drawn in the order of the list, so a later one covers an earlier one. With runCls
  // false the old picture stays underneath. The result is the canvas's own verdict, which the
  // failure test compares.
  bool Draw(const PlotView& view, const PlotOptions& options, const std::vector<PlotCurve>& curves,
            bool runCls = true) {
    return canvas_->Draw({view, options, curves}, runCls);
  }

  // Binds to the image the canvas shows at the time of the call, so the tests take a Picture after
  // the drawing they want to examine.
  Picture Shown() const {
    return Picture(canvas_->ShownImage(), canvas_->World(), canvas_->devicePixelRatioF());
  }

 private slots:
  void init() {
    // A new canvas for each data row keeps line width, persistence and the retained picture of one
    // row from leaking into the next.
    canvas_ = std::make_unique<PlotCanvas>();
    canvas_->resize(kDesignedSide, kDesignedSide);
  }
  void cleanup() { canvas_.reset(); }

  // World frame ------------------------------------------------------------

  void frameRoundTrip_data() {
    // Rows list left, top, right, bottom, in that order. Qt Test checks the type of each streamed
    // value against its column, hence the f suffix on every edge.
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("start-up view, designed area") << -5.0f << 5.0f << 5.0f << -5.0f << 376 << 376;
    // 1600 x 1000 pixels for a height of 10 units need a width of 16, so XDop adds 3 on each side
    // of -5 to 5. The next row is the opposite case: 200 x 400 needs only 5 units, and XDop is
    // -2.5.
    QTest::newRow("wide area, XDop 3") << -8.0f << 5.0f << 8.0f << -5.0f << 1600 << 1000;
    QTest::newRow("tall area, negative XDop") << -2.5f << 5.0f << 2.5f << -5.0f << 200 << 400;
    QTest::newRow("tiny view about the origin")
        << -5e-31f << 5e-31f << 5e-31f << -5e-31f << 376 << 376;
    QTest::newRow("huge view off the origin")
        << (1e20f - 5e29f) << (1e20f + 5e29f) << (1e20f + 5e29f) << (1e20f - 5e29f) << 376 << 376;
  }
  void frameRoundTrip() {
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, right);
    QFETCH(float, bottom);
    QFETCH(int, width);
    QFETCH(int, height);
    const WorldFrame frame(left, top, right, bottom, width, height);
    // QCOMPARE on doubles allows a relative error, which against 0.0 leaves no room at all: the
    // left and top edges must map to exactly 0.
    QCOMPARE(frame.PixelX(left), 0.0);
    QCOMPARE(frame.PixelY(top), 0.0);
    QVERIFY(std::fabs(frame.PixelX(right) - width) < 1e-9 * width);
    QVERIFY(std::fabs(frame.PixelY(bottom) - height) < 1e-9 * height);
    // Widened to double before subtracting, so the reference span is not itself rounded to single
    // precision.
    const double spanX = static_cast<double>(right) - left;
    const double spanY = static_cast<double>(top) - bottom;
    // The fractions include both edges. The tolerances scale with the span, so the tiny view is
    // tested as strictly as the others: for a span of 1e-30 an error of 1e-42 is allowed, where a
    // fixed tolerance would accept anything.
    for (const double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      const double x = left + t * spanX;
      const double y = bottom + t * spanY;
      QVERIFY(std::fabs(frame.WorldX(frame.PixelX(x)) - x) <= 1e-12 * std::fabs(spanX));
      QVERIFY(std::fabs(frame.WorldY(frame.PixelY(y)) - y) <= 1e-12 * std::fabs(spanY));
      const double px = t * width;
      QVERIFY(std::fabs(frame.PixelX(frame.WorldX(px)) - px) <= 1e-9 * width);
    }
    // Downward pixel distances are negative world heights.
    QVERIFY(frame.WorldHeight(10.0) < 0.0);
    // The full pixel width must convert back to the full world span, as a distance and with no
    // offset of the left edge.
    QVERIFY(std::fabs(frame.WorldWidth(width) - spanX) <= 1e-12 * std::fabs(spanX));
  }

  void frameUsable_data() {
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<bool>("usable");
    const float inf = INFINITY;
    const float nan = NAN;
    QTest::newRow("start-up view") << -5.0f << 5.0f << 5.0f << -5.0f << true;
    // Left greater than right is allowed, as is top below bottom; the rejected rows have equal
    // opposite edges or an edge that is not finite.
    QTest::newRow("mirrored") << 5.0f << -5.0f << -5.0f << 5.0f << true;
    QTest::newRow("no width") << 1e20f << 1.0f << 1e20f << -1.0f << false;
    QTest::newRow("no height") << -1.0f << 1e20f << 1.0f << 1e20f << false;
    QTest::newRow("infinite edge") << -inf << 5.0f << 5.0f << -5.0f << false;
    QTest::newRow("NaN edge") << -5.0f << nan << 5.0f << -5.0f << false;
  }
  void frameUsable() {
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, right);
    QFETCH(float, bottom);
    QFETCH(bool, usable);
    QCOMPARE(WorldFrame::Usable(left, top, right, bottom), usable);
  }

  // Colours, grid and axes -------------------------------------------------

  void curveColour_data() {
    QTest::addColumn<bool>("current");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("absent");
    QTest::newRow("current entry red") << true << kCurrentColour << kOtherColour;
    QTest::newRow("other entry purple") << false << kOtherColour << kCurrentColour;
  }
  void curveColour() {
    QFETCH(bool, current);
    QFETCH(QRgb, colour);
    QFETCH(QRgb, absent);
    // The curve passes through (2, 1) and (-3, 2.25), the two points probed below, one on each
    // side of the Y axis.
    QVERIFY(Load({"x^2/4"}));
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, current}}));
    const Picture p = Shown();
    QVERIFY(p.ColourNear(2.0, 1.0, colour));
    QVERIFY(p.ColourNear(-3.0, 2.25, colour));
    // Counted over the whole image, so not even one stray pixel may carry the colour of the other
    // role.
    QCOMPARE(p.Count(absent), 0);
  }

  void gridAndAxes_data() {
    QTest::addColumn<float>("mas");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("gridLines");
    QTest::addColumn<bool>("axes");
    QTest::newRow("Mas 10: unit grid and axes") << 10.0f << true << true << true;
    // The limit lies at Mas 50 and is exclusive: 49.9 still gets unit lines, 50 does not. The axes
    // do not depend on it and go only when the grid option is off.
    QTest::newRow("Mas 49.9: unit grid") << 49.9f << true << true << true;
    QTest::newRow("Mas 50: axes only") << 50.0f << true << false << true;
    QTest::newRow("Mas 1000: axes only") << 1000.0f << true << false << true;
    QTest::newRow("grid off: nothing but the curve") << 10.0f << false << false << false;
  }
  void gridAndAxes() {
    QFETCH(float, mas);
    QFETCH(bool, grid);
    QFETCH(bool, gridLines);
    QFETCH(bool, axes);
    QVERIFY(Load({"x/2+0.3"}));
    // Off the origin, so that no grid line falls on an axis.
    const PlotView view = Centred(0.3, 0.4, mas);
    QVERIFY(Draw(view, PlotOptions{grid, true}, {{0, true}}));
    const Picture p = Shown();
    // A vertical and a horizontal unit line, half-way between their
    // neighbours and away from the curve and the axes.
    QCOMPARE(p.ColourNear(1.0, -0.5, kGridColour, 1), gridLines);
    // At Mas 49.9 a unit is about 7.5 logical pixels, so the point half-way between two lines is
    // nearly 4 away from each. Radius 1 therefore cannot pick up a neighbouring line by mistake.
    QCOMPARE(p.ColourNear(-1.5, -1.0, kGridColour, 1), gridLines);
    // The probe scales with mas to stay inside the view: 3.5 at Mas 10, 350 at Mas 1000, where the
    // top edge is at 500.4.
    QCOMPARE(p.ColourNear(0.0, 0.35 * mas, kAxisColour, 1), axes);
    QCOMPARE(p.ColourNear(-0.35 * mas, 0.0, kAxisColour, 1), axes);
    if (!gridLines) QCOMPARE(p.Count(kGridColour), 0);
    if (!axes) QCOMPARE(p.Count(kAxisColour), 0);
    QVERIFY(p.Count(kCurrentColour) > 0);
    // Without a grid, curve and background pixels must add up to the whole image. A blended edge
    // pixel or a leftover of an axis would make the sum fall short.
    if (!grid) {
      const QImage& image = canvas_->ShownImage();
      const int curve = p.Count(kCurrentColour);
      const int background = p.Count(canvas_->Background());
      QCOMPARE(curve + background, image.width() * image.height());
    }
  }

  void gridLinesAtWholeNumbers() {
    QVERIFY(Load({"x"}));
    // The curve list is empty, so the loaded formula is not drawn and cannot hide a grid line.
    QVERIFY(Draw(kStartView, PlotOptions{true, true}, {}));
    const Picture p = Shown();
    for (int i = -4; i <= 4; ++i) {
      // The axis, in its own colour, takes the place of the line at 0.
      if (i == 0) continue;
      QVERIFY2(p.ColourNear(i, 2.5, kGridColour, 1), qPrintable(QString::number(i)));
      QVERIFY2(p.ColourNear(2.5, i, kGridColour, 1), qPrintable(QString::number(i)));
      // The counter-check: half-way between two lines there must be no grid colour, so the hits
      // above come from lines and not from a filled area.
      QVERIFY(!p.ColourNear(i + 0.5, 2.5, kGridColour, 1));
    }
  }

  // Sampling ----------------------------------------------------------------

  void pointStrictlyInsideView_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("drawn");
    // The y column picks the row to look in. At 37.6 pixels a unit 4.999 falls in row 0, -4.99 in
    // row 375, the last; a value of exactly -5 maps to 376, one past the end.
    QTest::newRow("points at Ymax: not drawn") << "5" << true << 4.999 << false;
    QTest::newRow("points just below Ymax: drawn") << "4.99" << true << 4.999 << true;
    QTest::newRow("points just above Ymin: drawn") << "-4.99" << true << -4.99 << true;
    // A line runs through the rows it passes: one at Ymax lies on the top
    // edge of the top row; one at Ymin on the bottom edge of the area.
    QTest::newRow("line at Ymax: in the top row") << "5" << false << 4.999 << true;
    QTest::newRow("line at Ymin: not drawn") << "-5" << false << -4.999 << false;
    QTest::newRow("line just below Ymax: drawn") << "4.99" << false << 4.999 << true;
  }
  void pointStrictlyInsideView() {
    QFETCH(QString, formula);
    QFETCH(bool, bestVid);
    QFETCH(double, y);
    QFETCH(bool, drawn);
    QVERIFY(Load({formula.toStdString()}));
    QVERIFY(Draw(kStartView, PlotOptions{false, bestVid}, {{0, true}}));
    const Picture p = Shown();
    QCOMPARE(p.CountInRow(p.Row(y), kCurrentColour) > 0, drawn);
    // Where nothing is expected in the probed row, nothing may appear anywhere else either.
    QCOMPARE(p.Count(kCurrentColour) > 0, drawn);
  }

  void segmentDrawnWhenAnEndIsInside_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<double>("insideX");  // where the end inside the view lies
    // The name gives the values at the two samples: 1000 * 0 = 0 and 1000 * 0.1 = 100. The view
    // ends at 5, so the first end is inside and the second far above.
    QTest::newRow("0 to 100: drawn") << "1000*x" << true << 0.0;
    QTest::newRow("100 to 0: drawn") << "100-1000*x" << true << 0.1;
    // Rises from 6 to 100 and so stays above the top edge of 5 throughout; there is no part of it
    // to show.
    QTest::newRow("6 to 100: not drawn") << "6+940*x" << false << 0.0;
    // Neither end inside, yet the function is continuous: looked into, drawn.
    QTest::newRow("-100 to 100 across the view: drawn") << "-100+2000*x" << true << 0.05;
  }
  void segmentDrawnWhenAnEndIsInside() {
    QFETCH(QString, value);
    QFETCH(bool, drawn);
    QFETCH(double, insideX);
    QVERIFY(Load({OneSegment(value.toStdString())}));
    QVERIFY(Draw(kStartView, kLinesNoGrid, {{0, true}}));
    const Picture p = Shown();
    QCOMPARE(p.Count(kCurrentColour) > 0, drawn);
    if (drawn) {
      // Drawn whole: from the end inside up to the edge of the area.
      QVERIFY(p.CountInRow(0, kCurrentColour) > 0 || p.CountInRow(1, kCurrentColour) > 0);
      // For the line from -100 to 100 neither end is inside, so the probe is its crossing of y =
      // 0: -100 + 2000 * 0.05 = 0.
      QVERIFY(p.ColourNear(insideX, 0.0, kCurrentColour));
    }
  }

  void gapWhereNoValue_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<double>("gapFrom");
    QTest::addColumn<double>("gapTo");
    QTest::addColumn<double>("curveFrom");
    QTest::addColumn<double>("curveTo");
    // The curve begins at x = -1 and x = 1. Testing for emptiness only within 0.9 leaves nearly 4
    // pixels of margin on each side for rounding and pixel width.
    QTest::newRow("points, no value for |x| < 1")
        << "sqr(x^2-1)" << kStartView << true << -0.9 << 0.9 << -3.0 << -2.0;
    QTest::newRow("segments, no value for |x| < 1")
        << "sqr(x^2-1)" << kStartView << false << -0.9 << 0.9 << -3.0 << -2.0;
    // Needs the view with binary steps, where a sample hits 0 exactly and 1/x has no value. The
    // neighbours at -0.125 and 0.125 give -8 and 8, outside the edges of 6.25, so the curve leaves
    // the view before the gap; at x = -0.25 it is at -4, well inside.
    QTest::newRow("segments, no value at the sample x = 0")
        << "1/x" << kEighthsView << false << -0.1 << 0.1 << -0.25 << -0.2;
    QTest::newRow("points, no value for x <= 0")
        << "ln(x)" << kStartView << true << -4.9 << -0.05 << 1.0 << 4.0;
  }
  void gapWhereNoValue() {
    QFETCH(QString, formula);
    QFETCH(PlotView, view);
    QFETCH(bool, bestVid);
    QFETCH(double, gapFrom);
    QFETCH(double, gapTo);
    QFETCH(double, curveFrom);
    QFETCH(double, curveTo);
    QVERIFY(Load({formula.toStdString()}));
    QVERIFY(Draw(view, PlotOptions{false, bestVid}, {{0, true}}));
    const Picture p = Shown();
    QCOMPARE(p.CountInColumns(gapFrom, gapTo, kCurrentColour), 0);
    QVERIFY(p.CountInColumns(curveFrom, curveTo, kCurrentColour) > 0);
  }

  void laterCurveCoversEarlier_data() {
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<int>("current");
    QTest::addColumn<QRgb>("seen");
    QTest::addColumn<QRgb>("covered");
    QTest::newRow("points, current first: covered") << true << 0 << kOtherColour << kCurrentColour;
    QTest::newRow("points, current last: on top") << true << 1 << kCurrentColour << kOtherColour;
    QTest::newRow("segments, current first: covered")
        << false << 0 << kOtherColour << kCurrentColour;
    QTest::newRow("segments, current last: on top") << false << 1 << kCurrentColour << kOtherColour;
  }
  void laterCurveCoversEarlier() {
    QFETCH(bool, bestVid);
    QFETCH(int, current);
    QFETCH(QRgb, seen);
    QFETCH(QRgb, covered);
    // The same formula in both slots puts both curves on the same pixels, so the order of drawing
    // alone decides which colour remains.
    QVERIFY(Load({"x", "x"}));
    QVERIFY(Draw(kStartView, PlotOptions{false, bestVid}, {{0, current == 0}, {1, current == 1}}));
    const Picture p = Shown();
    QVERIFY(p.Count(seen) > 0);
    QCOMPARE(p.Count(covered), 0);
  }

  void redrawWithoutClearRecolours() {
    QVERIFY(Load({"x", "-x"}));
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, true}, {1, false}}));
    QVERIFY(Shown().ColourNear(2.0, 2.0, kCurrentColour));
    QVERIFY(Shown().ColourNear(2.0, -2.0, kOtherColour));
    // The current entry moves to -x; drawn over the old picture.
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, false}, {1, true}}, false));
    const Picture p = Shown();
    QVERIFY(p.ColourNear(2.0, -2.0, kCurrentColour));
    QVERIFY(p.ColourNear(2.0, 2.0, kOtherColour));
    // x and -x mirror each other about the X axis and cover equally many pixels, so equal counts
    // show that each curve was recoloured in full.
    QCOMPARE(p.CountInColumns(0.5, 4.5, kCurrentColour), p.CountInColumns(0.5, 4.5, kOtherColour));
    // The upper-right half holds only the old current curve, now purple.
    int red = 0;
    // Rows above y = 0.2 and columns from x = 0.2 on. The offset of about 7 pixels keeps out the
    // crossing at the origin, where the new red curve rightly passes.
    for (int r = 0; r < p.Row(0.2); ++r) {
      for (int c = p.Column(0.2); c < canvas_->ShownImage().width(); ++c) {
        red += p.At(c, r) == Opaque(kCurrentColour) ? 1 : 0;
      }
    }
    QCOMPARE(red, 0);
  }

  void lineWidth_data() {
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<int>("width");
    QTest::newRow("points 1 pixel") << true << 1;
    QTest::newRow("points 2 pixels") << true << 2;
    QTest::newRow("segments 1 pixel") << false << 1;
    QTest::newRow("segments 2 pixels") << false << 2;
  }
  void lineWidth() {
    QFETCH(bool, bestVid);
    QFETCH(int, width);
    // A constant half-way between the grid lines at 0 and 1, so that neither the axis nor a grid
    // line touches the band being measured.
    QVERIFY(Load({"0.5"}));
    canvas_->SetLineWidth(width);
    QVERIFY(Draw(kStartView, PlotOptions{true, bestVid}, {{0, true}}));
    const Picture p = Shown();
    // The width is given in logical pixels and measured in device pixels: 1 at ratio 1.5 becomes
    // 2, and 2 becomes 3.
    const int thickness = qRound(width * canvas_->devicePixelRatioF());
    // The curve is a horizontal band, the Y axis a vertical one; both
    // measured between grid lines.
    QCOMPARE(p.CountInColumn(p.Column(-2.5), kCurrentColour), thickness);
    QCOMPARE(p.CountInRow(p.Row(2.5), kAxisColour), thickness);
    // Nine vertical lines: -5 to -1 and 1 to 4. The axis takes 0, and x = 5 maps to the column
    // just past the last one.
    QCOMPARE(p.CountInRow(p.Row(2.5), kGridColour), 9 * thickness);
  }

  void valueBeyondSingleRangeSkipped_data() {
    QTest::addColumn<bool>("bestVid");
    QTest::newRow("points") << true;
    QTest::newRow("segments") << false;
  }
  void valueBeyondSingleRangeSkipped() {
    QFETCH(bool, bestVid);
    // exp(100*x) passes the single-precision range from x = 0.89 on.
    QVERIFY(Load({"exp(100*x)", "x"}));
    QVERIFY(Draw(kStartView, PlotOptions{false, bestVid}, {{0, true}, {1, false}}));
    const Picture p = Shown();
    // exp(-100) is practically 0, so the curve runs along y = 0 here, which shows that it was
    // drawn up to where its values leave the view.
    QVERIFY(p.ColourNear(-1.0, 0.0, kCurrentColour));
    // The formula after it is still drawn, across the whole width.
    QVERIFY(p.ColourNear(-4.0, -4.0, kOtherColour));
    QVERIFY(p.ColourNear(4.0, 4.0, kOtherColour));
    QCOMPARE(p.CountInColumns(1.0, 5.0, kCurrentColour), 0);
  }

  // Persistent drawing --------------------------------------------------------

  void persistentOffLeavesRetainedImage() {
    // The second formula dips into the view between two samples a step
    // apart that both lie above it: points show it, and so do lines.
    QVERIFY(Load({"x", OneSegment("6-2000*x*(0.1-x)")}));
    // At x = 0 and x = 0.1 the second formula gives 6, above the top edge, but at x = 0.05 it
    // gives 6 - 2000 * 0.0025 = 1, well inside the view.
    const std::vector<PlotCurve> curves{{0, true}, {1, false}};
    QVERIFY(Draw(kStartView, PlotOptions{}, curves));
    QVERIFY(Shown().Count(kOtherColour) > 0);
    // A copy with its own pixels, so drawing on the canvas later cannot change the reference.
    const QImage before = canvas_->RetainedImage().copy();

    canvas_->SetPersistent(false);
    QCOMPARE(canvas_->ShownImage(), before);  // the screen as it was
    QVERIFY(Draw(Centred(1.0, 0.0, 10.0f), PlotOptions{}, curves));
    // While persistence is off, Draw must leave the retained image untouched, although the shown
    // picture has moved.
    QCOMPARE(canvas_->RetainedImage(), before);
    const Picture moved = Shown();
    QVERIFY(moved.ColourNear(3.0, 3.0, kCurrentColour));
    QVERIFY(moved.Count(kOtherColour) > 0);
    // Lines while not persistent: the picture of an area that draws lines.
    PlotCanvas lines;
    // The same size as the tested canvas, since images of different sizes would not compare equal.
    lines.resize(canvas_->size());
    QVERIFY(lines.Draw({Centred(1.0, 0.0, 10.0f), PlotOptions{true, false}, curves}, true));
    // Draw was given the default options, which mean points, yet the picture must equal one with
    // grid and lines: turning persistence off overrides the point mode.
    QCOMPARE(canvas_->ShownImage(), lines.ShownImage());

    canvas_->SetPersistent(true);
    // Switching back on shows the retained picture again without a Draw; the temporary one is
    // dropped.
    QCOMPARE(canvas_->ShownImage(), before);
    QVERIFY(Draw(kStartView, PlotOptions{}, curves));
    QVERIFY(Shown().Count(kOtherColour) > 0);  // points again
  }

  void clearFillsWithBackground() {
    QVERIFY(Load({"x"}));
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, true}}));
    canvas_->Clear();
    const Picture p = Shown();
    const QImage& image = canvas_->ShownImage();
    QCOMPARE(p.Count(canvas_->Background()), image.width() * image.height());
  }

  // Failures and limits ---------------------------------------------------------

  void failure_data() {
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("result");
    const PlotView start = kStartView;
    PlotView infinite = start;
    infinite.XDop = INFINITY;
    PlotView notANumber = start;
    notANumber.Ymax = NAN;
    QTest::newRow("infinite XDop: failure") << infinite << QSize(376, 376) << false;
    QTest::newRow("NaN edge: failure") << notANumber << QSize(376, 376) << false;
    // Half of 1e-30 is lost beside 1e20 in single precision, so left equals right and top equals
    // bottom, and no frame can be built.
    QTest::newRow("Mas 1e-30 at 1e20, edges collapse: failure")
        << Centred(1e20, 1e20, 1e-30f) << QSize(376, 376) << false;
    QTest::newRow("zero-size area: nothing to draw") << start << QSize(0, 0) << true;
    PlotView noWidth = start;
    // An XDop of -5 moves the edges from -5 and 5 both to 0, which alone would be a failure. The
    // expected true requires the empty area to be recognised before the frame is judged.
    noWidth.XDop = -5.0f;  // what a zero-width area gives
    QTest::newRow("zero-width area: nothing to draw") << noWidth << QSize(0, 376) << true;
  }
  void failure() {
    QFETCH(PlotView, view);
    QFETCH(QSize, size);
    QFETCH(bool, result);
    QVERIFY(Load({"sin(x)"}));
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, true}}));
    const QImage before = canvas_->RetainedImage().copy();
    canvas_->resize(size);
    // Draw is asked to clear first, yet on failure the old picture must survive, so the view has
    // to be judged before anything is wiped.
    QCOMPARE(Draw(view, PlotOptions{}, {{0, true}}), result);
    // The image is measured in device pixels and the widget in logical ones, hence the division.
    // Rows that change the size skip the comparison.
    if (size == before.size() / canvas_->devicePixelRatioF()) {
      // What was drawn before stays.
      QCOMPARE(canvas_->RetainedImage(), before);
    }
  }

  void extremeZoomEnds_data() {
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<bool>("bestVid");
    QTest::addColumn<bool>("curveSeen");
    // The centre 1e20 is lost beside half the Mas, so the edges are -5e29 and 5e29 with the axes
    // in the middle. One pixel spans over 1e27 units, so sin(x) lies flat on the X axis and the
    // test does not look for it.
    const PlotView huge = Centred(1e20, 1e20, 1e30f);
    const PlotView tiny = Centred(0.0, 0.0, 1e-30f);
    // Two adjacent singles apart, with a step that cannot move x there.
    const float next = std::nextafter(1.0f, 2.0f);
    // Adding 1e-32 to 1.0f gives 1.0f again, so a loop that waits for x to pass the right edge
    // would run forever. The point of these rows is that Draw returns.
    const PlotView stuck{1.0f, -1.0f, next, 1.0f, 0.0f, 1e-30f, 1e-32f};
    // A step ten million times finer than the frame is wide.
    const PlotView fine{-0.1f, -0.1f, 0.1f, 0.1f, 0.0f, 2e-6f, 2e-8f};
    QTest::newRow("Mas 1e30 at 1e20, points") << huge << true << false;
    QTest::newRow("Mas 1e30 at 1e20, segments") << huge << false << false;
    QTest::newRow("Mas 1e-30 at 0, points") << tiny << true << true;
    QTest::newRow("Mas 1e-30 at 0, segments") << tiny << false << true;
    QTest::newRow("step below the precision of x, points") << stuck << true << false;
    QTest::newRow("step below the precision of x, segments") << stuck << false << false;
    QTest::newRow("step far finer than the view, points") << fine << true << true;
    QTest::newRow("step far finer than the view, segments") << fine << false << true;
  }
  void extremeZoomEnds() {
    QFETCH(PlotView, view);
    QFETCH(bool, bestVid);
    QFETCH(bool, curveSeen);
    QVERIFY(Load({"sin(x)"}));
    QVERIFY(Draw(view, PlotOptions{true, bestVid}, {{0, true}}));
    if (curveSeen) {
      // sin(x) is x here, to the pixel: the diagonal.
      const Picture p = Shown();
      // The view is square and centred on 0, so the points a quarter in from two opposite corners
      // lie on y = x.
      const double quarter = (view.Xmax - view.Xmin) / 4.0;
      QVERIFY(p.ColourNear(view.Xmin + quarter, view.Ymin + quarter, kCurrentColour));
      QVERIFY(p.ColourNear(view.Xmax - quarter, view.Ymax - quarter, kCurrentColour));
    }
    // Of these views only the one with Mas 1e30 gets here: no unit lines, but the Y axis must
    // still be found a quarter of the way up.
    if (view.Mas >= kGridMaxMas) {
      QCOMPARE(Shown().Count(kGridColour), 0);
      QVERIFY(Shown().ColourNear(0.0, view.Ymin + view.Mas / 4.0f, kAxisColour));
    }
  }

  void segmentFarOutsideDrawnToTheEdge_data() {
    QTest::addColumn<float>("x2");
    QTest::addColumn<float>("y2");
    // A point just inside the place where the line leaves the view. With slope 2 it leaves at
    // (2.5, 5), so the probe is (2.475, 4.95).
    QTest::addColumn<double>("nearEdgeX");
    QTest::addColumn<double>("nearEdgeY");
    QTest::addColumn<bool>("farFirst");
    // Each line is drawn in both directions, because cutting off a far start and a far end are
    // separate cases.
    for (const bool farFirst : {false, true}) {
      const char* order = farFirst ? ", far end first" : "";
      QTest::addRow("up and right to 1e30%s", order) << 1e30f << 1e30f << 4.9 << 4.9 << farFirst;
      QTest::addRow("left to the largest single%s", order)
          << -FLT_MAX << 0.0f << -4.95 << 0.0 << farFirst;
      // At 37.6 pixels a unit, 3e9 units are about 1.1e11 pixels, far beyond a 32-bit integer.
      QTest::addRow("down beyond 2^31 pixels%s", order)
          << 0.0f << -3e9f << 0.0 << -4.95 << farFirst;
      // As a curve's piece next to a pole: its direction kept to the pixel.
      QTest::addRow("up at slope 2 to 1e30%s", order)
          << 5e29f << 1e30f << 2.475 << 4.95 << farFirst;
    }
  }
  void segmentFarOutsideDrawnToTheEdge() {
    QFETCH(float, x2);
    QFETCH(float, y2);
    QFETCH(double, nearEdgeX);
    QFETCH(double, nearEdgeY);
    QFETCH(bool, farFirst);
    // DrawLine is called directly here, so the frame and a clean surface have to be set up by
    // hand. The order is left, top, right, bottom, unlike PlotView, where Ymin comes before Xmax.
    canvas_->SetWorld(-5.0f, 5.0f, 5.0f, -5.0f);
    canvas_->Clear();
    if (farFirst) {
      canvas_->Raster().DrawLine(x2, y2, 0.0f, 0.0f, kCurrentColour);
    } else {
      canvas_->Raster().DrawLine(0.0f, 0.0f, x2, y2, kCurrentColour);
    }
    const Picture p = Shown();
    QVERIFY(p.ColourNear(0.0, 0.0, kCurrentColour));
    QVERIFY(p.ColourNear(nearEdgeX / 2.0, nearEdgeY / 2.0, kCurrentColour));
    QVERIFY(p.ColourNear(nearEdgeX, nearEdgeY, kCurrentColour));
    // Mirrored through the origin: a coordinate that overflowed and changed sign would send the
    // line this way.
    QVERIFY(!p.ColourNear(-nearEdgeX / 2.0, -nearEdgeY / 2.0, kCurrentColour));
  }

  // The widget --------------------------------------------------------------------

  void pointerInWorldUnits_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Positions are logical pixels: 188 / 37.6 = 5 units from the left edge at -5 gives 0, and 94
    // gives 2.5 units, so -2.5 in x and, counted down from the top, 2.5 in y.
    QTest::newRow("centre") << QPoint(188, 188) << 0.0 << 0.0;
    // (QTest takes the point (0, 0) for the widget's centre.)
    QTest::newRow("left edge") << QPoint(0, 94) << -5.0 << 2.5;
    QTest::newRow("top edge") << QPoint(282, 0) << 2.5 << 5.0;
    QTest::newRow("a quarter in") << QPoint(94, 282) << -2.5 << -2.5;
  }
  void pointerInWorldUnits() {
    QFETCH(QPoint, at);
    QFETCH(double, x);
    QFETCH(double, y);
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_.get()));
    // Draws no curves; it is needed for the world frame by which pointer positions are converted.
    QVERIFY(Draw(kStartView, PlotOptions{}, {}));
    QSignalSpy pressed(canvas_.get(), &PlotCanvas::Pressed);
    QSignalSpy moved(canvas_.get(), &PlotCanvas::Moved);
    QSignalSpy released(canvas_.get(), &PlotCanvas::Released);
    QTest::mousePress(canvas_.get(), Qt::RightButton, {}, at);
    // Moves away and back, so that there is real movement to report and the last report is again
    // for the tested point.
    QTest::mouseMove(canvas_.get(), at + QPoint(10, 10));
    QTest::mouseMove(canvas_.get(), at);
    QTest::mouseRelease(canvas_.get(), Qt::RightButton, {}, at);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
    QVERIFY(moved.count() >= 1);
    for (QSignalSpy* spy : {&pressed, &moved, &released}) {
      // Argument 0 of the press and release signals is the button; 1 and 2 are x and y in all
      // three.
      const QList<QVariant> args = spy->last();
      const QString where = QStringLiteral("%1 reports (%2, %3)")
                                .arg(QString::fromLatin1(spy->signal()))
                                .arg(args.at(1).toDouble())
                                .arg(args.at(2).toDouble());
      QVERIFY2(std::fabs(args.at(1).toFloat() - x) < 1e-5, qPrintable(where));
      QVERIFY2(std::fabs(args.at(2).toFloat() - y) < 1e-5, qPrintable(where));
    }
    QCOMPARE(pressed.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(released.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(canvas_->cursor().shape(), Qt::CrossCursor);
  }

  void childrenPlacedInWorldUnits() {
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_.get()));
    QVERIFY(Draw(kStartView, PlotOptions{}, {}));
    // A child on the stack, as is the marker below. Both are destroyed when the test returns,
    // before cleanup deletes the canvas, and so leave their parent in time; the other order would
    // have the canvas delete them a second time.
    QLabel label(QStringLiteral("0.0 ; 0.0"), canvas_.get());
    canvas_->PlaceChild(label, 0.0f, 0.0f);
    QCOMPARE(label.pos(), QPoint(188, 188));
    canvas_->PlaceChild(label, -5.0f, 5.0f);
    QCOMPARE(label.pos(), QPoint(0, 0));
    // A child's size in world units: 37.6 logical pixels a unit.
    QVERIFY(std::fabs(canvas_->WorldWidthOf(37.6) - 1.0f) < 1e-5f);
    // The height comes out as -1, since world y grows upwards and pixel rows downwards; hence the
    // plus sign.
    QVERIFY(std::fabs(canvas_->WorldHeightOf(37.6) + 1.0f) < 1e-5f);
    // Far away positions stay within reach of a widget's geometry.
    canvas_->PlaceChild(label, 1e30f, -1e30f);
    QVERIFY(label.x() > 376 && label.y() > 376);

    LineMarker marker(canvas_.get());
    QVERIFY(marker.isHidden());
    canvas_->PlaceMarker(marker, 1.0f, -5.0f, 5.0f);
    QCOMPARE(marker.X(), 1.0f);
    QCOMPARE(marker.Y1(), -5.0f);
    QCOMPARE(marker.Y2(), 5.0f);
    // 6 * 37.6 = 225.6 is cut to 225, not rounded to 226. From -5 to 5 the marker covers the full
    // height and is one pixel wide.
    QCOMPARE(marker.geometry(), QRect(225, 0, 1, 376));  // 6 units of 37.6 pixels in
    // childAt skips hidden widgets, so without this the check below would pass without testing
    // anything.
    marker.show();
    // The pointer over the marker is over the plot.
    QCOMPARE(canvas_->childAt(QPoint(225, 100)), nullptr);
  }

  void resizeKeepsPicture() {
    QVERIFY(Load({"x"}));
    QVERIFY(Draw(kStartView, PlotOptions{}, {{0, true}}));
    const QImage before = canvas_->RetainedImage().copy();
    canvas_->resize(500, 400);
    // Called directly, because a widget that is not shown gets its resize event only when it is.
    canvas_->PrepareSurface();
    const QImage& after = canvas_->RetainedImage();
    const qreal dpr = canvas_->devicePixelRatioF();
    QCOMPARE(after.size(), QSize(qRound(500 * dpr), qRound(400 * dpr)));
    // The old picture stays at the upper left pixel for pixel, neither scaled nor centred; the
    // added area takes the background colour, checked at the far corner.
    QCOMPARE(after.copy(before.rect()), before);
    QCOMPARE(Opaque(after.pixel(after.width() - 1, after.height() - 1)), canvas_->Background());
    // The frame must take on the new size together with the image, or world positions would be
    // converted at the old scale.
    QCOMPARE(canvas_->World().PixelWidth(), after.width());
  }
};

// Creates the application object, which widgets need, and runs the tests. The moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(RendererTest)
#include "renderer_test.moc"
