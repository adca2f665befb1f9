// Gestures on Picture1: the coordinate readout, click zooms, panning, the
// interval selection with its markers and menu, and the presses a gesture
// ignores.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>
#include <QWindow>
#include <cmath>

#include "ui/common/NumberText.h"
#include "ui/main/ScaleFieldText.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

// The status line's resting text. Tests compare with it to show that a gesture left no message
// behind; kErrorPrefix marks the opposite case, a message that has to stay.
const QString kHelpHint = QStringLiteral("Помощь - [F1]");
const QString kErrorPrefix = QStringLiteral("Ошибка: ");
const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

// World tolerance for a point found back from a pixel position.
constexpr double kPixelTolerance = 1e-4;

// A window driver with a mouse bound to its plot. The base is constructed before the member, so
// canvas is already set when mouse takes it. Tests build their own Fixture and check Ready()
// before the first gesture.
struct Fixture : MainWindow {
  Mouse mouse{canvas};

  // Logical pixels of one world unit; the same on both axes.
  double Unit() const { return mouse.At(1.0f, 0.0f).x() - mouse.At(0.0f, 0.0f).x(); }
  // Turns a world offset into a pixel offset for the current view. Screen y grows downwards, hence
  // the minus: at 37.6 pixels a unit, Pixels(2, -1) is (75.2, 37.6), right and down. Unit() is
  // measured anew at the call, so after a zoom the same dx gives another distance.
  QPointF Pixels(double dx, double dy) const { return QPointF(dx * Unit(), -dy * Unit()); }
  // Builds the text the readout should show for a world point, with the number format in force at
  // the call. A zoom can change Fmt, so call it once the view under test is in place.
  QString Readout(double x, double y) const {
    return ui::FormatPicture(x, State().Fmt) + " ; " + ui::FormatPicture(y, State().Fmt);
  }
};

// A difference equal to the tolerance still counts as near. A NaN makes the comparison false, so a
// point that could not be computed fails the check.
bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Stored in the data table as an int; zoomRefusals casts it back before its switch.
enum class Gesture { LeftClick, RightClick, WheelIn, WheelOut };

}  // namespace

// QtTest runs the private slots as tests, with init and cleanup around the run of each data row; a
// slot ending in _data fills the table for its namesake. The windows are local to the tests, so
// the state that outlives a test is process-wide: the default locale and QtTest's record of held
// buttons, which init and cleanup put back.
class MainPointerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(kPointLocale); }
  // Runs after a failed check too, since QCOMPARE and QVERIFY merely leave the test function
  // early. The locale goes back because the comma rows change it for the whole process.
  void cleanup() {
    QLocale::setDefault(kPointLocale);
    // A failed check in the middle of a gesture must not leave a button
    // held for the next test.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
  }

  void elementsOfThePlot() {
    Fixture f;
    QVERIFY(f.Ready());
    QCOMPARE(f.canvas->cursor().shape(), Qt::CrossCursor);
    // As a child of the plot the readout has its geometry in the plot's coordinates, so later
    // tests can compare it directly with positions from mouse.At.
    QCOMPARE(f.kursor->parentWidget(), f.canvas);
    QVERIFY(f.kursor->font().bold());
    QCOMPARE(f.kursor->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(f.kursor->font().pointSize(), 9);
    QVERIFY(!f.kursor->autoFillBackground());
    // The readout and the markers lie over the plot, close to the pointer. Without this attribute
    // they would take the moves and presses meant for the plot; eventsOverTheReadoutReachThePlot
    // tries that out for the readout with events sent through the window.
    QVERIFY(f.kursor->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(f.line1->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(f.line2->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!f.line1->isVisible());
    QVERIFY(!f.line2->isVisible());
  }

  void readoutFollowsPointer_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("leftClicks");  // at the centre, before the move
    QTest::addColumn<int>("rightClicks");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QString>("text");
    // QtTest checks the type of a value against its column and aborts on a mismatch, so the f
    // suffixes are needed; string literals are stored as QString.
    QTest::newRow("start-up view") << kPointLocale << 0 << 0 << 2.0f << -2.0f << "2.0 ; -2.0";
    QTest::newRow("comma locale") << kCommaLocale << 0 << 0 << 2.0f << -2.0f << "2,0 ; -2,0";
    QTest::newRow("rounded to one decimal")
        << kPointLocale << 0 << 0 << -3.34f << 4.36f << "-3.3 ; 4.4";
    QTest::newRow("scale 2.5 prints three decimals")
        << kPointLocale << 2 << 0 << 0.5f << -0.25f << "0.500 ; -0.250";
    QTest::newRow("scale 80 prints whole numbers")
        << kPointLocale << 0 << 3 << 12.0f << -7.0f << "12 ; -7";
    QTest::newRow("whole numbers, comma locale")
        << kCommaLocale << 0 << 3 << -30.0f << 21.0f << "-30 ; 21";
    // Both values round to zero at one decimal, where a plain conversion would keep the sign and
    // print -0.0. The next rows repeat this for the comma and for whole numbers, where -0.4 is
    // already zero.
    QTest::newRow("values rounding to zero show no sign")
        << kPointLocale << 0 << 0 << -0.04f << -0.03f << "0.0 ; 0.0";
    QTest::newRow("no sign on zero, comma locale")
        << kCommaLocale << 0 << 0 << -0.02f << 0.04f << "0,0 ; 0,0";
    QTest::newRow("no sign on zero, whole numbers")
        << kPointLocale << 0 << 3 << -0.4f << -0.3f << "0 ; 0";
  }
  void readoutFollowsPointer() {
    QFETCH(QLocale, locale);
    QFETCH(int, leftClicks);
    QFETCH(int, rightClicks);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, text);
    // Set before the Fixture is built, so the window starts up under the row's locale.
    QLocale::setDefault(locale);
    Fixture f;
    QVERIFY(f.Ready());
    // A left click centres the view where it lands, so clicking (0, 0) changes the scale alone.
    // Two clicks leave -1.25..1.25, which still holds that row's point (0.5, -0.25); three right
    // clicks give scale 80, or -40..40.
    for (int i = 0; i < leftClicks; ++i) f.mouse.Click(Qt::LeftButton, f.mouse.At(0.0f, 0.0f));
    for (int i = 0; i < rightClicks; ++i) f.mouse.Click(Qt::RightButton, f.mouse.At(0.0f, 0.0f));

    const QPointF at = f.mouse.At(x, y);
    f.mouse.Move(at);
    QCOMPARE(f.kursor->text(), text);
    // Sized to its text, centred on the pointer, its bottom edge at the pointer.
    const QRect place = f.kursor->geometry();
    QCOMPARE(place.size(), f.kursor->sizeHint());
    // QRect::center() is the whole-number mean of left and right, and right is left + width - 1.
    // For left 0 and width 10 it gives 4, and 4.5 with the half added, against a true centre of 5;
    // the tolerance of 1 covers this.
    QVERIFY2(std::abs(place.center().x() + 0.5 - at.x()) <= 1.0,
             qPrintable(QString::number(place.x())));
    // bottom() is the last row inside the rectangle, so the edge itself lies one further down.
    QVERIFY2(std::abs(place.bottom() + 1 - at.y()) <= 1.0, qPrintable(QString::number(place.y())));
    QVERIFY(f.kursor->isVisible());
    QVERIFY(!f.State().MouseIsDown);
  }

  void clickZoom_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QRectF>("view");  // left, bottom, width, height
    QTest::addColumn<float>("mas");
    QTest::addColumn<float>("shag");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip");
    // The new view is centred on the click: at scale 5 the edges are 2.5 to either side of (2, 3),
    // which gives -0.5..4.5 and 0.5..5.5. Shag is Mas / 100, here 0.05.
    QTest::newRow("left click at (2, 3) zooms in about it")
        << Qt::LeftButton << 2.0f << 3.0f << QRectF(-0.5, 0.5, 5, 5) << 5.0f << 0.05f << "0.0"
        << "5"
        << " 5 ";
    QTest::newRow("left click at the corner (-5, 5)")
        << Qt::LeftButton << -5.0f << 5.0f << QRectF(-7.5, 2.5, 5, 5) << 5.0f << 0.05f << "0.0"
        << "5"
        << " 5 ";
    // The click position plays no part in zooming out: this row and the next click at different
    // points off the centre, and both expect -10..10 on both axes.
    QTest::newRow("right click keeps the centre")
        << Qt::RightButton << 2.0f << 3.0f << QRectF(-10, -10, 20, 20) << 20.0f << 0.2f << "0.0"
        << "20"
        << " 20 ";
    QTest::newRow("middle click zooms out like the right")
        << Qt::MiddleButton << -4.0f << 1.0f << QRectF(-10, -10, 20, 20) << 20.0f << 0.2f << "0.0"
        << "20"
        << " 20 ";
  }
  void clickZoom() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QRectF, view);
    QFETCH(float, mas);
    QFETCH(float, shag);
    QFETCH(QString, fmt);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    Fixture f;
    QVERIFY(f.Ready());
    f.mouse.Click(button, f.mouse.At(x, y));

    const ViewState& s = f.State();
    QCOMPARE(s.Xmin, static_cast<float>(view.left()));
    QCOMPARE(s.Xmax, static_cast<float>(view.right()));
    // QRectF calls its smaller y the top, while world y grows upwards. So view.top() is Ymin and
    // view.bottom() is Ymax, 0.5 and 5.5 in the first row.
    QCOMPARE(s.Ymin, static_cast<float>(view.top()));
    QCOMPARE(s.Ymax, static_cast<float>(view.bottom()));
    QCOMPARE(s.Mas, mas);
    QCOMPARE(s.Shag, shag);
    QCOMPARE(s.Fmt, fmt);
    QCOMPARE(s.XDop, 0.0f);  // the plotting area is square
    QCOMPARE(f.scale->text(), shown);
    QCOMPARE(f.scale->toolTip(), tip);
    QVERIFY(!s.MasChanged);
    QVERIFY(!s.MouseIsDown);
    QCOMPARE(f.status->text(), kHelpHint);
    // Drawn anew in the new frame.
    QCOMPARE(f.canvas->World().Left(), s.Xmin - s.XDop);
    QCOMPARE(f.canvas->World().Top(), s.Ymax);
    const double probe = s.Xmin + mas / 4;
    // The probe lies a quarter of the way in from the left edge. For the corner click that is x =
    // -6.25, where the sine, about 0.03, is below Ymin = 2.5, so there is no curve to look for.
    // The other rows do check it, such as 0.68 at x = 0.75.
    if (s.Ymin < std::sin(probe) && std::sin(probe) < s.Ymax) {
      QVERIFY(Picture(*f.window).ColourNear(probe, std::sin(probe), kRed));
    }
  }

  // The scale halves with every left click; the field shows it rounded to a
  // whole number, which the next Enter must not read back, or in the general
  // form once the whole number would be 0.
  void leftClicksInARow() {
    Fixture f;
    QVERIFY(f.Ready());
    const float mas[] = {5.0f, 2.5f, 1.25f, 0.625f, 0.3125f};
    const QString fmt[] = {"0.0", "0.000", "0.000", "0.000", "0.000"};
    // The last in as many digits as the field's font leaves room for.
    const QString shown[] = {"5", ui::FormatPicture(2.5, "0"), "1", "1",
                             scale_field::TextFor(*f.scale, 0.3125f)};
    // The first click moves the centre to (1, -1) and the later ones hit the same world point, so
    // the left edge is 1 - Mas / 2 and the upper one -1 + Mas / 2. Fmt changes at the second
    // click, when the scale drops from 5 to 2.5.
    for (int i = 0; i < 5; ++i) {
      f.mouse.Click(Qt::LeftButton, f.mouse.At(1.0f, -1.0f));
      QCOMPARE(f.State().Mas, mas[i]);
      QCOMPARE(f.State().Shag, mas[i] / 100.0f);
      QCOMPARE(f.State().Fmt, fmt[i]);
      QCOMPARE(f.scale->text(), shown[i]);
      QCOMPARE(f.State().Xmin, 1.0f - mas[i] / 2.0f);
      QCOMPARE(f.State().Ymax, -1.0f + mas[i] / 2.0f);
    }
    // The tooltip gives the scale in full, while the digits in the field are limited by its width.
    QCOMPARE(f.scale->toolTip(), QStringLiteral(" 0.3125 "));
    PressEnter(f.field);
    QCOMPARE(f.State().Mas, 0.3125f);
    QCOMPARE(f.scale->text(), shown[4]);
  }

  void zoomReplacesAnUnappliedScaleEdit() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.scale, "30");
    QVERIFY(f.State().MasChanged);
    // The zoom starts from the applied scale, 10, and not from the 30 in the field, so the result
    // is 5 rather than 15. The Enter that follows shows that the typed value is dropped and not
    // merely postponed.
    f.mouse.Click(Qt::LeftButton, f.mouse.At(1.0f, 1.0f));
    QCOMPARE(f.State().Mas, 5.0f);
    QCOMPARE(f.scale->text(), QStringLiteral("5"));
    QVERIFY(!f.State().MasChanged);
    PressEnter(f.field);
    QCOMPARE(f.State().Mas, 5.0f);
  }

  void wheelZoom_data() {
    QTest::addColumn<QList<int>>("deltas");  // one wheel event each
    QTest::addColumn<float>("x");            // the point under the pointer
    QTest::addColumn<float>("y");
    QTest::addColumn<QRectF>("view");  // left, bottom, width, height
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("inverted");  // the desktop reverses the reported deltas
    // Wheel events come at whole pixels; at 37.6 pixels a unit, (2.5; 3.75)
    // and (-3.75; -2.5) lie on whole pixels of the start-up view.
    const QRectF halved(-1.25, -0.625, 5, 5);
    const QRectF start(-5, -5, 10, 10);
    // The distance from the pointer to each edge halves: 2.5 - 7.5 / 2 = -1.25 and 3.75 - 8.75 / 2
    // = -0.625. In the next row it doubles: 2.5 - 15 = -12.5 and 3.75 - 17.5 = -13.75.
    QTest::newRow("a notch away from the user halves the scale")
        << QList<int>{120} << 2.5f << 3.75f << halved << " 5 " << false;
    QTest::newRow("a notch towards the user doubles it")
        << QList<int>{-120} << 2.5f << 3.75f << QRectF(-12.5, -13.75, 20, 20) << " 20 " << false;
    // One event of 240 counts as two halvings, so the distances are quartered: -3.75 - 1.25 / 4 =
    // -4.0625 and -2.5 - 2.5 / 4 = -3.125.
    QTest::newRow("two notches in one turn")
        << QList<int>{240} << -3.75f << -2.5f << QRectF(-4.0625, -3.125, 2.5, 2.5) << " 2.5 "
        << false;
    QTest::newRow("a notch out, then in")
        << QList<int>{-120, 120} << -3.75f << -2.5f << start << " 10 " << false;
    QTest::newRow("touchpad steps add up to a notch")
        << QList<int>{30, 30, 30, 30} << 2.5f << 3.75f << halved << " 5 " << false;
    // The steps add up to 110, short of the 120 of a notch; in the next row the sum runs 100, 0,
    // 100. The tooltip is expected empty because a zoom is what fills it: the row that goes out
    // and back in ends at this same view, but with " 10 ".
    QTest::newRow("steps short of a notch do nothing")
        << QList<int>{60, 50} << 2.5f << 3.75f << start << QString() << false;
    QTest::newRow("steps back and forth cancel")
        << QList<int>{100, -100, 100} << 2.5f << 3.75f << start << QString() << false;
    // Away from the user still halves when the desktop reverses the deltas.
    QTest::newRow("reversed deltas: a notch away halves the scale")
        << QList<int>{120} << 2.5f << 3.75f << halved << " 5 " << true;
    QTest::newRow("reversed deltas: a notch towards doubles it")
        << QList<int>{-120} << 2.5f << 3.75f << QRectF(-12.5, -13.75, 20, 20) << " 20 " << true;
  }
  // The point under the pointer stays there; then everything a click zoom
  // sets is set.
  void wheelZoom() {
    QFETCH(QList<int>, deltas);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QRectF, view);
    QFETCH(QString, tip);
    QFETCH(bool, inverted);
    Fixture f;
    QVERIFY(f.Ready());
    BeepCounter beeps;
    const QPointF at = f.mouse.At(x, y);
    for (const int delta : deltas) f.mouse.Wheel(at, delta, inverted);

    const ViewState& s = f.State();
    const auto mas = static_cast<float>(view.width());
    QCOMPARE(s.Xmin, static_cast<float>(view.left()));
    QCOMPARE(s.Xmax, static_cast<float>(view.right()));
    QCOMPARE(s.Ymin, static_cast<float>(view.top()));
    QCOMPARE(s.Ymax, static_cast<float>(view.bottom()));
    QCOMPARE(s.Mas, mas);
    QCOMPARE(s.Shag, mas / 100.0f);
    // Of the scales these rows reach, 2.5 is shown with three decimals and 5, 10 and 20 with one.
    QCOMPARE(s.Fmt, mas < 5.0f ? QString("0.000") : QString("0.0"));
    QCOMPARE(s.XDop, 0.0f);
    QCOMPARE(f.scale->text(), scale_field::TextFor(*f.scale, mas));
    QCOMPARE(f.scale->toolTip(), tip);
    QVERIFY(!s.MasChanged);
    QCOMPARE(beeps.Count(), 0);
    QCOMPARE(f.canvas->World().Left(), s.Xmin - s.XDop);
    QCOMPARE(f.canvas->World().Top(), s.Ymax);
    // The view's edges are singles, so the point comes back with a small rounding error and is
    // compared within a tolerance.
    const QPointF kept = f.canvas->WorldAt(at);
    QVERIFY2(Near(kept.x(), x, kPixelTolerance) && Near(kept.y(), y, kPixelTolerance),
             qPrintable(QString("%1, %2").arg(kept.x()).arg(kept.y())));
  }

  void wheelIgnored_data() {
    QTest::addColumn<Qt::MouseButton>("held");  // on the plot; NoButton: none
    QTest::addColumn<QString>("name");          // the control under the pointer
    QTest::newRow("left button held") << Qt::LeftButton << "Picture1";
    QTest::newRow("right button held") << Qt::RightButton << "Picture1";
    QTest::newRow("over the formula list") << Qt::NoButton << "F_lst";
    QTest::newRow("over the status line") << Qt::NoButton << "Status_lbl";
  }
  void wheelIgnored() {
    QFETCH(Qt::MouseButton, held);
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.Ready());
    auto* control = f.window->findChild<QWidget*>(name);
    QVERIFY(control);
    // A list widget is a scroll area, and the wheel events of a scroll area arrive at its
    // viewport, so that is the widget to send them to.
    if (auto* list = qobject_cast<QListWidget*>(control)) control = list->viewport();
    const QPointF at = f.mouse.At(1.0f, 1.0f);
    // The position is local to the widget that gets the event: the plot takes the world point's
    // pixel, another control its own centre.
    const QPointF over = control == f.canvas ? at : QPointF(control->rect().center());
    if (held != Qt::NoButton) f.mouse.Press(held, at);
    f.mouse.WheelOver(control, over, 120);
    // The two turns do not cancel out. If both counted, the scale would go from 10 to 5 and then
    // to 20, so a scale of 10 shows that neither did.
    f.mouse.WheelOver(control, over, -240);
    QCOMPARE(f.State().Mas, 10.0f);
    QCOMPARE(f.State().Xmin, -5.0f);
    QCOMPARE(f.scale->text(), QStringLiteral("10"));
    if (held != Qt::NoButton) {
      PopupAnswer answer(*f.window, {});
      f.mouse.Release(held, at);  // the gesture goes on as a click
      // The turns must not count as movement of the held button either: after a drag the scale
      // would still be 10, while a click takes it to 5 or 20.
      QCOMPARE(f.State().Mas, held == Qt::LeftButton ? 5.0f : 20.0f);
    }
  }

  // Zooms at the ends: a zoom whose view the plot could not draw (the step
  // Mas / 100 no longer moves x at the edges, where singles lie 1.2E-7
  // apart around 1 and 2.4E-7 around 3) or whose edges leave the single
  // range is refused with a beep, and the view stays drawable.
  void zoomRefusals_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QString>("typed");  // a scale applied first, if any
    QTest::addColumn<float>("at");       // on both axes
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("mas");
    QTest::addColumn<int>("beeps");
    // Twenty halvings leave 10 / 2^20, about 9.5E-6, with a step of 9.5E-8. One more would make
    // the step 4.8E-8, less than half the distance between singles just above 1, so 1 + step would
    // round back to 1. The other 5 of the 25 clicks beep.
    QTest::newRow("left clicks at 1")
        << int(Gesture::LeftClick) << QString() << 1.0f << 25 << std::ldexp(10.0f, -20) << 5;
    // Around 3 the singles lie twice as far apart, so the limit comes one halving sooner: 19
    // clicks zoom and 6 are refused.
    QTest::newRow("left clicks at 3")
        << int(Gesture::LeftClick) << QString() << 3.0f << 25 << std::ldexp(10.0f, -19) << 6;
    QTest::newRow("wheel in at 1")
        << int(Gesture::WheelIn) << QString() << 1.0f << 25 << std::ldexp(10.0f, -20) << 5;
    QTest::newRow("wheel in at 3")
        << int(Gesture::WheelIn) << QString() << 3.0f << 25 << std::ldexp(10.0f, -19) << 6;
    // One doubling reaches 2E38. The next would need 4E38, past the largest single of about
    // 3.4E38, so two of the three clicks are refused.
    QTest::newRow("right clicks past the largest single")
        << int(Gesture::RightClick) << "1E38" << 0.0f << 3 << 2e38f << 2;
    QTest::newRow("wheel out past the largest single")
        << int(Gesture::WheelOut) << "1E38" << 0.0f << 3 << 2e38f << 2;
  }
  void zoomRefusals() {
    QFETCH(int, gesture);
    QFETCH(QString, typed);
    QFETCH(float, at);
    QFETCH(int, count);
    QFETCH(float, mas);
    QFETCH(int, beeps);
    Fixture f;
    QVERIFY(f.Ready());
    if (!typed.isEmpty()) {
      RetypeField(f.scale, typed);
      PressEnter(f.scale);
    }
    // Created after the typed scale has been applied, so that the count covers the gestures alone.
    BeepCounter beepCounter;
    for (int i = 0; i < count; ++i) {
      // Worked out in each pass, because a zoom that went through can change which pixel shows the
      // point.
      const QPointF where = f.mouse.At(at, at);
      switch (static_cast<Gesture>(gesture)) {
        case Gesture::LeftClick:
          f.mouse.Click(Qt::LeftButton, where);
          break;
        case Gesture::RightClick:
          f.mouse.Click(Qt::RightButton, where);
          break;
        case Gesture::WheelIn:
          f.mouse.Wheel(where, 120);
          break;
        case Gesture::WheelOut:
          f.mouse.Wheel(where, -120);
          break;
      }
    }
    const ViewState& s = f.State();
    QCOMPARE(s.Mas, mas);
    QCOMPARE(beepCounter.Count(), beeps);
    QCOMPARE(f.scale->text(), scale_field::TextFor(*f.scale, mas));
    QCOMPARE(f.status->text(), kHelpHint);
    QCOMPARE(f.canvas->World().Left(), s.Xmin - s.XDop);
    QCOMPARE(f.canvas->World().Top(), s.Ymax);
    // This far in or out, pixels and edges are rounded, so the centre need only lie within one Mas
    // of the point. Summing in double keeps the check from adding a rounding of its own.
    QVERIFY(std::fabs((double(s.Xmin) + s.Xmax) / 2.0 - at) <= double(mas));
  }

  void panning_data() {
    QTest::addColumn<double>("dx");  // world units the pointer is dragged
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("moves");
    QTest::newRow("one unit right") << 1.0 << 0.0 << 1;
    QTest::newRow("one unit up") << 0.0 << 1.0 << 1;
    QTest::newRow("two right and one down in four moves") << 2.0 << -1.0 << 4;
    QTest::newRow("three left and two up in ten moves") << -3.0 << 2.0 << 10;
  }
  void panning() {
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(int, moves);
    Fixture f;
    QVERIFY(f.Ready());
    const QPointF from = f.mouse.At(1.0f, 1.0f);
    const QPointF to = from + f.Pixels(dx, dy);
    f.mouse.Drag(Qt::LeftButton, from, to, moves);

    // The view moves against the pointer, so the curve moves with it.
    const ViewState& s = f.State();
    // Dragging two right and one down gives Xmin = -5 - 2 = -7 and Ymin = -5 + 1 = -4. The same
    // formula holds for 1, 4 and 10 moves, so errors of the single steps must not add up.
    QCOMPARE(s.Xmin, static_cast<float>(-5.0 - dx));
    QCOMPARE(s.Xmax, static_cast<float>(5.0 - dx));
    QCOMPARE(s.Ymin, static_cast<float>(-5.0 - dy));
    QCOMPARE(s.Ymax, static_cast<float>(5.0 - dy));
    QCOMPARE(s.Mas, 10.0f);
    QCOMPARE(s.Shag, 0.1f);
    QCOMPARE(s.XDop, 0.0f);
    QCOMPARE(f.scale->text(), QStringLiteral("10"));
    QVERIFY(!s.MouseIsDown);
    // The grabbed point is back under the pointer.
    const QPointF grabbed = f.canvas->WorldAt(to);
    QVERIFY2(Near(grabbed.x(), 1.0, kPixelTolerance) && Near(grabbed.y(), 1.0, kPixelTolerance),
             qPrintable(QString("%1, %2").arg(grabbed.x()).arg(grabbed.y())));
  }

  // During the drag the plot is drawn straight to the screen with segments;
  // the release draws it fully into the retained image.
  void dragDrawsFastThenFully() {
    Fixture f;
    QVERIFY(f.Ready());
    const QPointF start = f.mouse.At(-1.0f, 2.0f);
    // A move before the press gives the readout a known text, which the drag has to keep. That
    // text stays true during a pan, since the grabbed point stays under the pointer.
    f.mouse.Move(start);
    const QString readout = f.kursor->text();
    QCOMPARE(readout, QStringLiteral("-1.0 ; 2.0"));

    f.mouse.Press(Qt::LeftButton, start);
    f.mouse.Move(start + f.Pixels(0.5, 0.0));
    QVERIFY(!f.canvas->Persistent());
    QCOMPARE(Picture(*f.window).Count(kRed), 0);  // the retained image was cleared
    QVERIFY(!f.canvas->ShownImage().isNull());

    const QPointF later = start + f.Pixels(1.5, -1.0);
    f.mouse.Move(later);
    QVERIFY(!f.canvas->Persistent());
    QCOMPARE(f.kursor->text(), readout);
    // The readout follows the pointer with the text it had.
    QVERIFY(std::abs(f.kursor->geometry().center().x() + 0.5 - later.x()) <= 1.0);
    QVERIFY(std::abs(f.kursor->geometry().bottom() + 1 - later.y()) <= 1.0);
    QCOMPARE(Picture(*f.window).Count(kRed), 0);
    int redShown = 0;
    const QImage& shown = f.canvas->ShownImage();
    // The retained image holds no curve at this moment, so the red is looked for in the image on
    // show. The masks drop the alpha byte, leaving the colour alone to be compared.
    for (int r = 0; r < shown.height(); ++r) {
      for (int c = 0; c < shown.width(); ++c)
        redShown += (shown.pixel(c, r) & RGB_MASK) == (kRed & RGB_MASK);
    }
    QVERIFY(redShown > 0);

    const QPointF end = start + f.Pixels(2.0, -1.0);
    f.mouse.Release(Qt::LeftButton, end);
    QVERIFY(f.canvas->Persistent());
    QCOMPARE(f.kursor->text(), readout);
    QVERIFY(f.kursor->isVisible());
    QVERIFY(std::abs(f.kursor->geometry().bottom() + 1 - end.y()) <= 1.0);
    const ViewState& s = f.State();
    // The centre of the panned view: -7..3 gives x = -2, where the sine, about -0.91, lies inside
    // -4..6.
    const double x = (s.Xmin + s.Xmax) / 2.0;
    QVERIFY(Picture(*f.window).ColourNear(x, std::sin(x), kRed));
  }

  void moveMakesItADrag_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("popups");
    QTest::newRow("left: a pan of one pixel") << Qt::LeftButton << 0;
    QTest::newRow("right: a selection") << Qt::RightButton << 1;
  }
  void moveMakesItADrag() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, popups);
    Fixture f;
    QVERIFY(f.Ready());
    PopupAnswer answer(*f.window, {});
    const QPointF at = f.mouse.At(1.0f, 1.0f);
    f.mouse.Press(button, at);
    // One pixel is enough, and the release is back at the point of the press. What counts is that
    // the pointer moved while the button was held, not where it ended; a click would have changed
    // the scale to 5 or 20.
    f.mouse.Move(at + QPointF(1.0, 0.0));
    f.mouse.Release(button, at);
    QCOMPARE(answer.Popups(), popups);
    QCOMPARE(f.State().Mas, 10.0f);
    QCOMPARE(f.scale->text(), QStringLiteral("10"));
    QVERIFY(!f.State().MouseIsDown);
  }

  void selection_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("atRelease");
    QTest::addColumn<QString>("readout");
    QTest::newRow("point locale") << kPointLocale << "Выделение интервала: от 1.0 до -2.0"
                                  << "Выделен интервал: от 1.0 до -2.0"
                                  << "-2.0 ; 1.0";
    QTest::newRow("comma locale") << kCommaLocale << "Выделение интервала: от 1,0 до -2,0"
                                  << "Выделен интервал: от 1,0 до -2,0"
                                  << "-2,0 ; 1,0";
  }
  // Dragged from x = 1 to the left; the ends are shown as dragged, and the
  // release point, further on, is not used.
  void selection() {
    QFETCH(QLocale, locale);
    QFETCH(QString, during);
    QFETCH(QString, atRelease);
    QFETCH(QString, readout);
    QLocale::setDefault(locale);
    Fixture f;
    QVERIFY(f.Ready());
    f.mouse.Press(Qt::RightButton, f.mouse.At(1.0f, 0.0f));
    // The first move after the press brings up both markers: line1 stands at the press, x = 1, and
    // line2 follows the pointer.
    f.mouse.Move(f.mouse.At(0.0f, 0.5f));
    QVERIFY(f.line1->isVisible());
    QVERIFY(f.line2->isVisible());
    QCOMPARE(f.line2->X(), 0.0f);
    f.mouse.Move(f.mouse.At(-2.0f, 1.0f));
    QCOMPARE(f.status->text(), during);
    QCOMPARE(f.kursor->text(), readout);
    QCOMPARE(f.line1->X(), 1.0f);
    QCOMPARE(f.line2->X(), -2.0f);
    for (const LineMarker* line : {f.line1, f.line2}) {
      QCOMPARE(line->Y1(), -5.0f);
      QCOMPARE(line->Y2(), 5.0f);
      QVERIFY(line->geometry().top() <= 0);
      QVERIFY(line->geometry().bottom() >= f.canvas->height() - 1);
      QVERIFY(std::abs(line->geometry().left() - f.mouse.At(line->X(), 0.0f).x()) <= 1.0);
    }

    // Has to be in place before the release, because the checks right after it expect the menu to
    // have opened and closed within that call. The empty list chooses no command, so the menu is
    // dismissed.
    PopupAnswer answer(*f.window, {});
    const QPointF release = f.mouse.At(-2.5f, 1.5f);
    f.mouse.Release(Qt::RightButton, release);
    QCOMPARE(answer.Popups(), 1);
    QVERIFY(!answer.GaveUp());
    // What was recorded while the menu was up. By now the status line and the markers have been
    // reset, so the window itself can no longer show it.
    const PopupAnswer::Seen& seen = answer.WhenShown();
    QCOMPARE(seen.status, atRelease);
    QVERIFY(seen.line1Visible && seen.line2Visible);
    QCOMPARE(seen.titles, (QStringList{"[ Sin(x) ]", "Максимум", "Минимум", "Пересечение с ",
                                       "Интеграл", "Таблица значений…", "Особые точки", "",
                                       "Копировать рисунок", "Сохранить рисунок…", "Печать…"}));
    // At the pointer, unless the screen's edge pushed it.
    const QPoint pointer = f.canvas->mapToGlobal(release).toPoint();
    QVERIFY2((seen.menuPos - pointer).manhattanLength() <= 2 || seen.menuPos.x() < pointer.x() ||
                 seen.menuPos.y() < pointer.y(),
             qPrintable(QString("%1,%2").arg(seen.menuPos.x()).arg(seen.menuPos.y())));

    // Dismissed: the usual status line comes back; the markers go but keep
    // their places.
    QCOMPARE(f.status->text(), kHelpHint);
    QVERIFY(!f.line1->isVisible());
    QVERIFY(!f.line2->isVisible());
    QCOMPARE(f.line1->X(), 1.0f);
    QCOMPARE(f.line2->X(), -2.0f);
    QVERIFY(!f.State().MenuDone);
    QVERIFY(!f.State().MouseIsDown);
    QCOMPARE(f.State().Mas, 10.0f);
  }

  void selectionRefusedWhenTheCurveIsNotShown() {
    Fixture f;
    QVERIFY(f.Ready());
    ClickCheckBox(f.list, 0);
    QVERIFY(!f.window->EntryTicked(0));
    BeepCounter beeps;
    PopupAnswer answer(*f.window, {});

    f.mouse.Press(Qt::RightButton, f.mouse.At(1.0f, 0.0f));
    f.mouse.Move(f.mouse.At(2.0f, 0.0f));
    // The refusal ends the gesture at once: one beep, and MouseIsDown is cleared although the
    // button is still held. The later release is therefore neither a click, which would zoom out
    // to 20, nor the end of a selection.
    QCOMPARE(beeps.Count(), 1);
    QVERIFY(!f.line1->isVisible());
    QVERIFY(!f.line2->isVisible());
    QVERIFY(!f.State().MouseIsDown);
    QCOMPARE(f.status->text(), kHelpHint);

    // The gesture is over: further moves show the readout, the release does nothing.
    f.mouse.Move(f.mouse.At(3.0f, -1.0f));
    QCOMPARE(f.kursor->text(), QStringLiteral("3.0 ; -1.0"));
    f.mouse.Release(Qt::RightButton, f.mouse.At(3.0f, -1.0f));
    // Lets the event loop run for a moment, so that a menu opened with a delay would be counted
    // before the check that there was none.
    QTest::qWait(20);
    QCOMPARE(answer.Popups(), 0);
    QCOMPARE(beeps.Count(), 1);
    QCOMPARE(f.State().Mas, 10.0f);
    QVERIFY(!f.line1->isVisible());
  }

  // The right button pressed during a pan does nothing; its release ends
  // the pan, and the left button's release is then ignored.
  void secondButtonDuringAPan() {
    Fixture f;
    QVERIFY(f.Ready());
    PopupAnswer answer(*f.window, {});
    const QPointF a = f.mouse.At(0.0f, 0.0f);
    f.mouse.Press(Qt::LeftButton, a);
    f.mouse.Move(a + f.Pixels(1.0, 0.0));
    f.mouse.Press(Qt::RightButton, a + f.Pixels(1.0, 0.0));
    QCOMPARE(f.State().X0, 0.0f);
    // The gesture still belongs to the left button. If the right press took it over, the next move
    // would select an interval instead of panning on.
    QVERIFY(f.State().LeftBtn);
    f.mouse.Move(a + f.Pixels(2.0, 0.0));
    QVERIFY(!f.canvas->Persistent());
    f.mouse.Release(Qt::RightButton, a + f.Pixels(2.0, 0.0));
    QVERIFY(!f.State().MouseIsDown);
    QVERIFY(f.canvas->Persistent());
    QCOMPARE(f.State().Xmin, -7.0f);

    // The left button is still held, but the gesture is over.
    const QPointF later = a + f.Pixels(3.0, 0.0);
    f.mouse.Move(later);
    // A pan still under way would have put Xmin at -8.
    QCOMPARE(f.State().Xmin, -7.0f);
    const QPointF world = f.canvas->WorldAt(later);
    // With the gesture over, the readout is live again. The pointer is 3 units right of where it
    // began and the view has shifted by 2, so the point under it is about x = 1.
    QCOMPARE(f.kursor->text(), f.Readout(world.x(), world.y()));
    f.mouse.Release(Qt::LeftButton, later);
    QCOMPARE(f.State().Mas, 10.0f);
    QCOMPARE(f.State().Xmin, -7.0f);
    QCOMPARE(answer.Popups(), 0);
  }

  void secondButtonDuringAClick_data() {
    QTest::addColumn<Qt::MouseButton>("first");
    QTest::addColumn<Qt::MouseButton>("second");
    QTest::addColumn<float>("mas");
    QTest::newRow("left held, right clicked: zoom in") << Qt::LeftButton << Qt::RightButton << 5.0f;
    QTest::newRow("right held, left clicked: zoom out")
        << Qt::RightButton << Qt::LeftButton << 20.0f;
  }
  // The first release of any button ends the gesture as the first button's click.
  void secondButtonDuringAClick() {
    QFETCH(Qt::MouseButton, first);
    QFETCH(Qt::MouseButton, second);
    QFETCH(float, mas);
    Fixture f;
    QVERIFY(f.Ready());
    PopupAnswer answer(*f.window, {});
    const QPointF at = f.mouse.At(1.0f, 1.0f);
    f.mouse.Press(first, at);
    f.mouse.Press(second, at);
    f.mouse.Release(second, at);
    QCOMPARE(f.State().Mas, mas);
    QVERIFY(!f.State().MouseIsDown);
    // If this release counted as a click, the scale would change a second time, from 5 to 2.5 or
    // from 20 to 40.
    f.mouse.Release(first, f.mouse.At(0.0f, 0.0f));
    QCOMPARE(f.State().Mas, mas);
    QCOMPARE(answer.Popups(), 0);
  }

  void pendingEditTranslatedSilentlyAtThePress() {
    Fixture f;
    QVERIFY(f.Ready());
    // Typed without Enter, so the text is still waiting to be translated when the plot is pressed.
    RetypeField(f.field, "2x");  // no implicit multiplication
    QVERIFY(f.State().FEdited);
    BeepCounter beeps;
    f.mouse.Press(Qt::LeftButton, f.mouse.At(1.0f, 1.0f));
    QVERIFY(!f.State().FEdited);
    QVERIFY2(f.status->text().startsWith(kErrorPrefix), qPrintable(f.status->text()));
    QVERIFY(!f.window->EntryTicked(0));
    f.mouse.Release(Qt::LeftButton, f.mouse.At(1.0f, 1.0f));
    // The zoom goes through in spite of the bad formula, and its message outlives the click; in
    // clickZoom, with nothing wrong, the help hint stands there afterwards.
    QVERIFY(f.status->text().startsWith(kErrorPrefix));
    QCOMPARE(beeps.Count(), 0);
    QCOMPARE(f.State().Mas, 5.0f);
  }

  // Events through the window, as the window system delivers them: the
  // readout under the pointer passes them on to the plot.
  void eventsOverTheReadoutReachThePlot() {
    Fixture f;
    QVERIFY(f.Ready());
    QWindow* handle = f.window->windowHandle();
    QVERIFY(handle);
    // The events below go to the window's native handle, so positions on the plot have to be
    // turned into positions in the window.
    const auto inWindow = [&](QPoint onCanvas) {
      return f.canvas->mapTo(f.window.get(), onCanvas);
    };

    QTest::mouseMove(handle, inWindow(f.mouse.At(-1.0f, -1.0f).toPoint()));
    QCOMPARE(f.kursor->text(), QStringLiteral("-1.0 ; -1.0"));

    // The readout's bottom edge is at the pointer, so its centre is a spot where it covers the
    // plot. Moving there shifts the readout again, which is why the centre is taken anew before
    // the press.
    QPoint over = f.kursor->geometry().center();
    QTest::mouseMove(handle, inWindow(over));
    QPointF world = f.canvas->WorldAt(QPointF(over));
    QCOMPARE(f.kursor->text(), f.Readout(world.x(), world.y()));

    over = f.kursor->geometry().center();
    world = f.canvas->WorldAt(QPointF(over));
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(over));
    QVERIFY(f.State().MouseIsDown);
    QCOMPARE(f.State().X0, static_cast<float>(world.x()));
    QTest::mouseMove(handle, inWindow(over + QPoint(5, 0)));
    QTest::mouseMove(handle, inWindow(over + QPoint(10, 0)));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(over + QPoint(10, 0)));
    QVERIFY(!f.State().MouseIsDown);
    // Ten pixels at 37.6 a unit are about 0.27 units, so Xmin ends near -5.27.
    QVERIFY(Near(f.State().Xmin, -5.0 - 10.0 / f.Unit(), kPixelTolerance));
    QCOMPARE(f.State().Mas, 10.0f);
  }
};

// Supplies a main() that creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainPointerTest)
#include "main_pointer_test.moc"
