// The view arithmetic and the layout rules, without a window.
#include <QTest>
#include <cfloat>
#include <cmath>
#include <limits>

#include "ui/main/ViewOps.h"
#include "ui/main/WindowLayout.h"

namespace {

// Runs the view_ops functions and the layout functions on plain values and compares the results
// with numbers worked out by hand. A view is centred on a point with Mas as its span; Shag, a
// hundredth of Mas, and the number format follow from the scale, and XDop widens or narrows the x
// span to suit the area's shape. Operations that would leave the range of a float refuse by
// returning false or no value, and the tests check that the view is then as before. The layout
// part works in twips and needs no widget.
ViewState StartView() { return ViewState{}; }

// Mas has to be set first, because Centre() puts the edges half of it to either side of the point;
// FollowMas() then brings the step in line. The result of Centre() is dropped, so a point and
// scale whose edges overflow would silently leave the edges of the default view.
ViewState CentredAt(float x, float y, float mas) {
  ViewState s;
  s.Mas = mas;
  view_ops::Centre(s, x, y);
  view_ops::FollowMas(s);
  return s;
}

// Compares exactly, as a refused operation must not touch a single bit of these fields. XDop is
// not among them, so a test that cares about it has to compare it separately.
bool SameView(const ViewState& a, const ViewState& b) {
  return a.Xmin == b.Xmin && a.Xmax == b.Xmax && a.Ymin == b.Ymin && a.Ymax == b.Ymax &&
         a.Mas == b.Mas && a.Shag == b.Shag && a.Fmt == b.Fmt;
}

}  // namespace

class ViewOpsTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows sit on both sides of the limits: below 5 three decimals, from 5 to below 50 one, from
  // 50 on none. The limits themselves belong to the coarser format.
  void fmtFollowsScale_data() {
    QTest::addColumn<float>("mas");
    QTest::addColumn<QString>("fmt");
    QTest::newRow("4.99 fine") << 4.99f << "0.000";
    QTest::newRow("5 medium") << 5.0f << "0.0";
    QTest::newRow("49.9 medium") << 49.9f << "0.0";
    QTest::newRow("50 whole") << 50.0f << "0";
    QTest::newRow("0.625 fine") << 0.625f << "0.000";
  }
  void fmtFollowsScale() {
    QFETCH(float, mas);
    QFETCH(QString, fmt);
    QCOMPARE(view_ops::FmtFor(mas), fmt);
  }

  // XDop is what is added at either side in x: Mas * (W / H - 1) / 2. For 6000 by 3000 at scale 10
  // that is 10 * (2 - 1) / 2 = 5; for 3000 by 6000 it is 10 * (0.5 - 1) / 2 = -2.5, so a tall area
  // narrows the span.
  void xdop_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<float>("mas");
    QTest::addColumn<float>("xdop");
    QTest::newRow("square area") << 5640.0 << 5640.0 << 10.0f << 0.0f;
    QTest::newRow("twice as wide") << 6000.0 << 3000.0 << 10.0f << 5.0f;
    QTest::newRow("taller than wide") << 3000.0 << 6000.0 << 10.0f << -2.5f;
  }
  void xdop() {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(float, mas);
    QFETCH(float, xdop);
    const std::optional<float> result = view_ops::XDopFor(width, height, mas);
    QVERIFY(result.has_value());
    QCOMPARE(*result, xdop);
    // The drawn x span is Mas * W / H.
    QCOMPARE(static_cast<double>(mas + 2.0f * *result), mas * width / height);
  }

  void xdopRefusesEmptyArea() {
    ViewState s = StartView();
    s.XDop = 1.5f;
    QVERIFY(!view_ops::UpdateXDop(s, 100.0, 0.0));
    // A refused update keeps the last good value instead of resetting it to 0.
    QCOMPARE(s.XDop, 1.5f);
    // The height is fine here, but the result, about 5e300, does not fit a float.
    QVERIFY(!view_ops::XDopFor(1e300, 1.0, 10.0f).has_value());
  }

  // The first comma counts as a decimal point and reading stops where the number ends, so 1,5,7
  // gives 1.5 and 7 km gives 7. Text with no number, and a value that is zero or negative, give
  // the default of 10. The two ends differ: 1E-60 becomes zero as a float and so gives the
  // default, while 1E39 is above the largest float, about 3.4E38, and is refused.
  void scaleFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("mas");
    QTest::newRow("whole number") << "20" << true << 20.0f;
    QTest::newRow("point decimal") << "2.5" << true << 2.5f;
    QTest::newRow("comma decimal") << "2,5" << true << 2.5f;
    QTest::newRow("comma half, not zero") << "0,5" << true << 0.5f;
    QTest::newRow("only the first comma") << "1,5,7" << true << 1.5f;
    QTest::newRow("comma decimal with exponent") << "2,5E1" << true << 25.0f;
    QTest::newRow("trailing word") << "7 km" << true << 7.0f;
    QTest::newRow("exponent") << "1E2" << true << 100.0f;
    QTest::newRow("negative gives default") << "-3" << true << 10.0f;
    QTest::newRow("zero gives default") << "0" << true << 10.0f;
    QTest::newRow("word gives default") << "масштаб" << true << 10.0f;
    QTest::newRow("empty gives default") << "" << true << 10.0f;
    QTest::newRow("below single range gives default") << "1E-60" << true << 10.0f;
    QTest::newRow("beyond single range refused") << "1E39" << false << 0.0f;
    QTest::newRow("beyond double range refused") << "1E400" << false << 0.0f;
  }
  void scaleFromText() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(float, mas);
    const std::optional<float> result = view_ops::ScaleFromText(text);
    QCOMPARE(result.has_value(), accepted);
    // A refused text has no value to read, so the number in its row is only a filler.
    if (accepted) QCOMPARE(*result, mas);
  }

  void applyScaleKeepsCentre() {
    ViewState s = CentredAt(3.0f, 4.0f, 10.0f);
    QVERIFY(view_ops::ApplyScale(s, 20.0f));
    // Half the new scale is taken to either side of the old centre: 3 - 10 = -7 and 3 + 10 = 13 in
    // x, -6 and 14 in y.
    QCOMPARE(s.Xmin, 3.0f - 10.0f);
    QCOMPARE(s.Xmax, 3.0f + 10.0f);
    QCOMPARE(s.Ymin, 4.0f - 10.0f);
    QCOMPARE(s.Ymax, 4.0f + 10.0f);
    QCOMPARE(s.Mas, 20.0f);
    QCOMPARE(s.Shag, 0.2f);
    QCOMPARE(s.Fmt, QString("0.0"));
  }

  // Guards against moving the old edges by half the change of scale. From 10 to 1E-30 that would
  // be -5 + 5 = 0 on one side and 5 - 5 = 0 on the other, and the span would be lost. Going from
  // 1E20 to 10 fails likewise, since floats near 5E19 lie more than 1E12 apart. The edges have to
  // be worked out from the centre.
  void applyScaleFarBelowTheOldKeepsTheSpan_data() {
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::newRow("10 to 1E-4") << 10.0f << 1e-4f;
    QTest::newRow("10 to 1E-30") << 10.0f << 1e-30f;
    QTest::newRow("1E20 to 10") << 1e20f << 10.0f;
  }
  void applyScaleFarBelowTheOldKeepsTheSpan() {
    QFETCH(float, from);
    QFETCH(float, to);
    ViewState s = CentredAt(0.0f, 0.0f, from);
    QVERIFY(view_ops::ApplyScale(s, to));
    QCOMPARE(s.Xmax - s.Xmin, to);
    QCOMPARE(s.Ymax - s.Ymin, to);
  }

  // A view the plot can draw: distinct edges with XDop on both axes, and a
  // step that moves x at the edge of the largest magnitude.
  void drawable_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("mas");
    QTest::addColumn<float>("xdop");
    QTest::addColumn<bool>("drawable");
    QTest::newRow("start-up view") << 0.0f << 0.0f << 10.0f << 0.0f << true;
    QTest::newRow("tiny at the origin") << 0.0f << 0.0f << 1e-30f << 0.0f << true;
    // A hundredth of 1E-44 is below the smallest float and becomes zero, so a loop stepping by it
    // would never get on.
    QTest::newRow("step zero") << 0.0f << 0.0f << 1e-44f << 0.0f << false;
    // The step here is 0.1 * 2^-20, about 9.5E-8. Just above 1 floats lie about 1.19E-7 apart, so
    // a step larger than half of that, about 6E-8, rounds up to the next float and x moves. The
    // row below halves the step to about 4.8E-8, and adding it gives x back unchanged.
    QTest::newRow("step moves x at 1") << 1.0f << 0.0f << std::ldexp(10.0f, -20) << 0.0f << true;
    QTest::newRow("step too small at 1") << 1.0f << 0.0f << std::ldexp(10.0f, -21) << 0.0f << false;
    // Near 1E20 neighbouring floats are about 8.8E12 apart, so half of 1E6 vanishes and both edges
    // become the centre itself.
    QTest::newRow("y edges equal at 1E20") << 0.0f << 1e20f << 1e6f << 0.0f << false;
    QTest::newRow("x edges equal at 1E20") << 1e20f << 0.0f << 1e6f << 0.0f << false;
    // The drawn edges are Xmin - XDop = -5 + 5 = 0 and Xmax + XDop = 5 - 5 = 0. Xmin and Xmax
    // alone look fine, so the check has to take XDop in.
    QTest::newRow("x edges meet with XDop: an area of no width")
        << 0.0f << 0.0f << 10.0f << -5.0f << false;
    QTest::newRow("XDop of a wide area") << 0.0f << 0.0f << 10.0f << 5.0f << true;
  }
  void drawable() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, mas);
    QFETCH(float, xdop);
    QFETCH(bool, drawable);
    ViewState s = CentredAt(x, y, mas);
    s.XDop = xdop;
    QCOMPARE(view_ops::Drawable(s), drawable);
  }

  // A typed scale whose view could not be drawn gives 10 about the centre.
  void typedScale_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("typed");
    QTest::addColumn<float>("mas");
    QTest::newRow("drawable") << 3.0f << 20.0f << 20.0f;
    QTest::newRow("tiny at the origin") << 0.0f << 1e-30f << 1e-30f;
    QTest::newRow("step zero at the origin") << 0.0f << 1e-44f << 10.0f;
    QTest::newRow("edges equal at 3") << 3.0f << 1e-30f << 10.0f;
    // At 1 the edges of a view 1E-6 wide are still distinct, but its step of 1E-8 is too small to
    // move x, so this row covers the step check and the one above it the edge check.
    QTest::newRow("step too small at 1") << 1.0f << 1e-6f << 10.0f;
  }
  void typedScale() {
    QFETCH(float, x);
    QFETCH(float, typed);
    QFETCH(float, mas);
    ViewState s = CentredAt(x, x, 10.0f);
    // True also when the typed scale was replaced by 10: the call did give a view that can be
    // drawn.
    QVERIFY(view_ops::ApplyTypedScale(s, typed, 6000.0, 3000.0));
    QCOMPARE(s.Mas, mas);
    QCOMPARE(s.Shag, mas / 100.0f);
    QCOMPARE(s.XDop, mas / 2.0f);  // twice as wide as high
    // Widened to double before adding, so the check's own rounding cannot hide or cause a shift of
    // the centre.
    QCOMPARE((double(s.Xmin) + s.Xmax) / 2.0, double(x));
    QCOMPARE((double(s.Ymin) + s.Ymax) / 2.0, double(x));
  }

  void zoomInOnClickedPoint() {
    ViewState s = StartView();
    QVERIFY(view_ops::ZoomIn(s, 2.0f, 3.0f));
    // The scale halves to 5 and the clicked point becomes the centre: 2 - 2.5 = -0.5 and 2 + 2.5 =
    // 4.5.
    QCOMPARE(s.Xmin, -0.5f);
    QCOMPARE(s.Xmax, 4.5f);
    QCOMPARE(s.Ymin, 0.5f);
    QCOMPARE(s.Ymax, 5.5f);
    QCOMPARE(s.Mas, 5.0f);
    QCOMPARE(s.Shag, 0.05f);
    QCOMPARE(s.Fmt, QString("0.0"));
  }

  void zoomOutAboutCentre() {
    ViewState s = StartView();
    QVERIFY(view_ops::ZoomOut(s));
    QCOMPARE(s.Xmin, -10.0f);
    QCOMPARE(s.Xmax, 10.0f);
    QCOMPARE(s.Ymin, -10.0f);
    QCOMPARE(s.Ymax, 10.0f);
    QCOMPARE(s.Mas, 20.0f);
    QCOMPARE(s.Fmt, QString("0.0"));
  }

  void fourZoomsIn() {
    ViewState s = StartView();
    for (int i = 0; i < 4; ++i) QVERIFY(view_ops::ZoomIn(s, 0.0f, 0.0f));
    // 10 / 2^4 = 0.625, exact in binary, and below 5, hence the three decimals.
    QCOMPARE(s.Mas, 0.625f);
    QCOMPARE(s.Fmt, QString("0.000"));
    QCOMPARE(s.Xmax - s.Xmin, s.Mas);
  }

  // The scale must stay positive and every edge finite, however far the
  // user zooms.
  void zoomLimits_data() {
    QTest::addColumn<float>("mas");
    QTest::addColumn<bool>("zoomIn");
    // Half of the smallest float rounds to zero, and twice the largest is infinite. Both must be
    // refused before anything is written to the view.
    QTest::newRow("in at the smallest single") << std::numeric_limits<float>::denorm_min() << true;
    QTest::newRow("out at the largest single") << FLT_MAX << false;
  }
  void zoomLimits() {
    QFETCH(float, mas);
    QFETCH(bool, zoomIn);
    ViewState s = CentredAt(0.0f, 0.0f, mas);
    const ViewState before = s;
    const bool moved = zoomIn ? view_ops::ZoomIn(s, 0.0f, 0.0f) : view_ops::ZoomOut(s);
    QVERIFY(!moved);
    QVERIFY(SameView(s, before));
    QVERIFY(s.Mas > 0.0f);
  }

  // The wheel: distances from the point under the pointer scale, so the
  // point stays where it is.
  void zoomAbout_data() {
    QTest::addColumn<bool>("in");
    QTest::addColumn<QRectF>("view");  // left, bottom, width, height
    // Distances from (2, 3) are halved or doubled. In: 2 + (-5 - 2) / 2 = -1.5 and 3 + (-5 - 3) /
    // 2 = -1, with a span of 5. Out: 2 - 14 = -12 and 3 - 16 = -13, with a span of 20.
    QTest::newRow("in about (2, 3)") << true << QRectF(-1.5, -1, 5, 5);
    QTest::newRow("out about (2, 3)") << false << QRectF(-12, -13, 20, 20);
  }
  void zoomAbout() {
    QFETCH(bool, in);
    QFETCH(QRectF, view);
    ViewState s = StartView();
    QVERIFY(view_ops::ZoomAbout(s, 2.0f, 3.0f, in));
    QCOMPARE(s.Xmin, float(view.left()));
    QCOMPARE(s.Xmax, float(view.right()));
    // QRectF counts y downwards, so its top() is the smaller value and holds Ymin here.
    QCOMPARE(s.Ymin, float(view.top()));
    QCOMPARE(s.Ymax, float(view.bottom()));
    QCOMPARE(s.Mas, float(view.width()));
    QCOMPARE(s.Shag, float(view.width()) / 100.0f);
  }

  // A zoom the plot could not draw keeps the view; XDop comes with the one
  // it can.
  void zoomDrawable_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("mas");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("at the origin") << 0.0f << 10.0f << true;
    // The scale is halved first and judged afterwards: 10 * 2^-19 becomes 10 * 2^-20, which
    // drawable_data still accepts at 1, while the next row ends at 10 * 2^-21, which it rejects.
    QTest::newRow("last step that moves x at 1") << 1.0f << std::ldexp(10.0f, -19) << true;
    QTest::newRow("step too small at 1") << 1.0f << std::ldexp(10.0f, -20) << false;
    QTest::newRow("scale would vanish")
        << 0.0f << std::numeric_limits<float>::denorm_min() << false;
  }
  void zoomDrawable() {
    QFETCH(float, x);
    QFETCH(float, mas);
    QFETCH(bool, zoomed);
    // The wheel zooms about the view's own centre here, so both ways of zooming must end in the
    // same view and one set of expected values serves for both.
    for (const bool wheel : {false, true}) {
      ViewState s = CentredAt(x, x, mas);
      const ViewState before = s;
      const bool done = view_ops::ZoomDrawable(s, 6000.0, 3000.0, [&](ViewState& v) {
        return wheel ? view_ops::ZoomAbout(v, x, x, true) : view_ops::ZoomIn(v, x, x);
      });
      QCOMPARE(done, zoomed);
      if (zoomed) {
        QCOMPARE(s.Mas, mas / 2.0f);
        // The area is twice as wide as high, so XDop is half of the new scale, which is a quarter
        // of the old one.
        QCOMPARE(s.XDop, mas / 4.0f);
      } else {
        QVERIFY(SameView(s, before));
        // The start view has XDop 0, which does not suit a 6000 by 3000 area, so this also shows
        // that a refused zoom does not bring XDop up to date on the side.
        QCOMPARE(s.XDop, before.XDop);
      }
    }
  }

  void zoomInRepeatedlyStaysPositive() {
    ViewState s = StartView();
    // Results are ignored on purpose: 400 halvings go far past the smallest float, so the later
    // calls have to refuse, and the view must stay usable after them.
    for (int i = 0; i < 400; ++i) view_ops::ZoomIn(s, 1.0f, 1.0f);
    QVERIFY(s.Mas > 0.0f);
    QVERIFY(std::isfinite(s.Xmin) && std::isfinite(s.Ymax));
  }

  void panMovesWithPointer() {
    ViewState s = StartView();
    s.X0 = 1.0f;
    s.Y0 = 1.0f;
    // The view moves against the pointer: from x = 1 to 2 is +1, so both x edges drop by 1, from
    // -5 to -6 and from 5 to 4. The y values are equal, so that axis stays, and the scale does not
    // change.
    QVERIFY(view_ops::Pan(s, 2.0f, 1.0f));
    QCOMPARE(s.Xmin, -6.0f);
    QCOMPARE(s.Xmax, 4.0f);
    QCOMPARE(s.Ymin, -5.0f);
    QCOMPARE(s.Ymax, 5.0f);
    QCOMPARE(s.Mas, 10.0f);
  }

  void centre_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<float>("xmin");
    QTest::addColumn<float>("ymin");
    QTest::newRow("on (2, 3)") << 2.0f << 3.0f << true << -3.0f << -2.0f;
    QTest::newRow("on the origin") << 0.0f << 0.0f << true << -5.0f << -5.0f;
    QTest::newRow("beyond the single range") << FLT_MAX << 0.0f << false << -5.0f << -5.0f;
  }
  void centre() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, moved);
    QFETCH(float, xmin);
    QFETCH(float, ymin);
    ViewState s = StartView();
    if (!moved) s.Mas = FLT_MAX;  // the half span on top of x overflows
    QCOMPARE(view_ops::Centre(s, x, y), moved);
    // In the refused row y alone would fit, yet Ymin has to stay as well: a centring is done on
    // both axes or on neither.
    QCOMPARE(s.Xmin, xmin);
    QCOMPARE(s.Ymin, ymin);
    if (moved) {
      QCOMPARE(s.Xmax, xmin + 10.0f);
      QCOMPARE(s.Ymax, ymin + 10.0f);
    }
  }

  void floatFull_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 20.0f << "20";
    QTest::newRow("half") << 2.5f << "2.5";
    // Widened to a double, 0.1f reads 0.10000000149, so the text has to be made from the float's
    // own precision.
    QTest::newRow("tenth, not its double expansion") << 0.1f << "0.1";
    QTest::newRow("after four zooms") << 0.625f << "0.625";
  }
  void floatFull() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(view_ops::FloatFull(value), text);
  }

  void heightFix_data() {
    QTest::addColumn<int>("outerHeight");
    QTest::addColumn<int>("heightFix");
    QTest::newRow("designed height") << 6330 << 0;
    QTest::newRow("taller caption") << 6435 << 105;
    // The result is not the plain difference from 6330: this height is only 30 less and still
    // gives 105, the same as one that is 105 more.
    QTest::newRow("shorter") << 6300 << 105;
  }
  void heightFix() {
    QFETCH(int, outerHeight);
    QFETCH(int, heightFix);
    QCOMPARE(HeightFixFor(outerHeight), heightFix);
  }

  void layoutAtDesignedSizeKeepsEveryPlace() {
    const WindowLayout l = LayoutFor(7500, 6330, 0);
    QCOMPARE(l.Picture1.width, 5640);
    QCOMPARE(l.Picture1.height, 5640);
    QCOMPARE(l.F_lst.height, 2085);
    QCOMPARE(l.Run_cmnd.left, 5760);
    QCOMPARE(l.Mas_lbl.left, 5880);
    QCOMPARE(l.Mas_txt.left, 6720);
    QCOMPARE(l.Del_cmnd.left, 6550);
    QCOMPARE(l.Add_cmnd.top, 4560);
    QCOMPARE(l.Del_cmnd.top, 4560);
    QCOMPARE(l.Opcii_frame.top, 4920);
    QCOMPARE(l.Status_lbl.top, 5700);
    QCOMPARE(l.Status_lbl.width, 7335);
  }

  void layoutWithHeightFixKeepsSquarePicture() {
    // The outer height less the fix is 6435 - 105 = 6330, the designed height, so the picture and
    // the status line must come out just as in the test above.
    const WindowLayout l = LayoutFor(7500, 6435, 105);
    QCOMPARE(l.Picture1.width, 5640);
    QCOMPARE(l.Picture1.height, 5640);
    QCOMPARE(l.Status_lbl.top, 5700);
  }

  void snap_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("snappedW");
    QTest::addColumn<int>("snappedH");
    QTest::newRow("both too small") << 1000 << 1000 << 5700 << 4635;
    // Width and height are raised to their minimum, 5700 and 4635, independently; a narrow window
    // keeps its height of 7000.
    QTest::newRow("only narrow") << 5000 << 7000 << 5700 << 7000;
    QTest::newRow("exactly the minimum") << 5700 << 4635 << 5700 << 4635;
    QTest::newRow("designed") << 7500 << 6330 << 7500 << 6330;
  }
  void snap() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, snappedW);
    QFETCH(int, snappedH);
    QCOMPARE(SnapOuterWidth(w), snappedW);
    QCOMPARE(SnapOuterHeight(h), snappedH);
  }
};

// No application object is created here, so a test that makes a widget cannot be added to this
// class without changing the macro.
QTEST_APPLESS_MAIN(ViewOpsTest)
#include "main_view_ops_test.moc"
