// The option "Особые точки": its menu item and key, the points it shows for
// closed forms at the start-up view and after a zoom, the label the pointer
// and Page Down / Page Up bring up, the plot's description, a click on a
// point, and the limit of 100 of one kind.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/main/ContextMenu.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/plot/PointMarks.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

constexpr double kPi = std::numbers::pi;
// How closely the points match their closed forms: the refinement's bracket.
constexpr double kRelative = 1e-10;

// Adds the option and its view of the points to the window driver. The usual order in a test is
// Ready(), the formulas, TurnOn(), and then a lookup by label; after a change of view or formula,
// Settle() has to run before the points are read again.
struct Fixture : MainWindow {
  Mouse mouse{canvas};

  QAction* Option() const { return window->findChild<QAction*>("OsobyeTochki_mnu"); }
  const PointMarksView* Marks() const { return window->findChild<PointMarksView*>("OsobyeTochki"); }
  // The points are found once the drawing has been shown.
  void Settle() const {
    // Two rounds, so that work queued while the first one handles the drawing gets its turn in the
    // second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // The key toggles the option, so a second call would turn it off again.
  void TurnOn() const {
    QTest::keyClick(field, Qt::Key_I, Qt::ControlModifier);
    Settle();
  }
  // The new entry becomes the current formula, the one whose points are shown. A test that wants
  // the points of an earlier formula selects it again with ClickEntry.
  void AddFormula(const QString& text) const {
    QTest::mouseClick(add, Qt::LeftButton);
    RetypeField(field, text);
    PressEnter(field);
    Settle();
  }
  QStringList Labels() const {
    QStringList labels;
    for (const PointMark& mark : Marks()->Marks()) labels << mark.label;
    return labels;
  }
  // Gives -1 when no point has this label. Callers check for that before LogicalOf, which would
  // turn -1 into a huge index.
  int IndexOf(const QString& label) const { return static_cast<int>(Labels().indexOf(label)); }
  QPointF LogicalOf(int index) const {
    const PointMark& mark = Marks()->Marks()[static_cast<std::size_t>(index)];
    return canvas->LogicalAt(static_cast<float>(mark.x), static_cast<float>(mark.y));
  }
};

// A point of the list: its x against its closed form, and its label.
struct Expected {
  // The label is rounded to five decimals, so x is kept beside it to be checked far more closely.
  double x;
  QString label;
};

}  // namespace

// Lets the vector serve as a column of a QtTest table. The macro specialises a Qt template and so
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Expected>)

class PointsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void menuItemAndKey() {
    Fixture f;
    QVERIFY(f.Ready());
    QAction* option = f.Option();
    QVERIFY(option);
    QCOMPARE(option->text(), QString("Особые точки"));
    QVERIFY(option->isCheckable());
    QVERIFY(!option->isChecked());
    QCOMPARE(option->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    f.Settle();
    QVERIFY(!f.Marks()->isVisible());

    // After the analysis commands, before the picture commands' separator.
    const QList<QAction*> items = f.window->findChild<QMenu*>("MainMenu")->actions();
    // Position of a menu item by object name, or -1 if the menu has none of that name.
    const auto at = [&](const char* name) {
      for (int i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == name) return i;
      }
      return -1;
    };
    QVERIFY(at("OsobyeTochki_mnu") > at("Peresechenie_mnu"));
    QVERIFY(at("OsobyeTochki_mnu") > at("Tablica_mnu"));
    QCOMPARE(at("Picture_sep"), at("OsobyeTochki_mnu") + 1);

    f.TurnOn();
    QVERIFY(option->isChecked());
    QVERIFY(f.Marks()->isVisible());
    QCOMPARE(f.Marks()->accessibleName(), QString("Особые точки"));
    // Kept through redraws, and chosen off again from the menu.
    QTest::mouseClick(f.setka, Qt::LeftButton);
    f.Settle();
    QVERIFY(option->isChecked());
    // Sin(x) in -5..5 has zeros at -pi, 0 and pi, maxima at -3pi/2 and pi/2, and minima at -pi/2
    // and 3pi/2: seven points.
    QCOMPARE(f.Marks()->Marks().size(), std::size_t{7});
    {
      PopupAnswer answer(*f.window, {"OsobyeTochki_mnu"});
      // Ending a selection with the right button opens the menu, where the answerer picks the
      // option. It is checked, so choosing it clears it and the points go.
      f.mouse.Drag(Qt::RightButton, f.mouse.At(-4.0f, 4.0f), f.mouse.At(-3.5f, 4.0f));
      QVERIFY(answer.Popups() >= 1 && !answer.GaveUp());
    }
    QVERIFY(!option->isChecked());
    QVERIFY(f.Marks()->Marks().empty());
    QVERIFY(!f.Marks()->isVisible());
  }

  void pointsOfClosedForms_data() {
    QTest::addColumn<QStringList>("formulas");  // the last one is current
    QTest::addColumn<QPointF>("zoomAt");        // a left click there first, unless NaN
    QTest::addColumn<std::vector<Expected>>("points");
    const double nan = std::nan("");
    // x^3-x has its extrema where 3x^2 = 1, at plus and minus 0.57735, with the values -0.38490 on
    // the right and 0.38490 on the left.
    const double r = 1.0 / std::sqrt(3.0);
    QTest::newRow("Sin(x) at start-up")
        << QStringList{"Sin(x)"} << QPointF(nan, nan)
        << std::vector<Expected>{
               {-1.5 * kPi, "(-4.71239; 1.00000) максимум"}, {-kPi, "(-3.14159; 0.00000) ноль"},
               {-kPi / 2, "(-1.57080; -1.00000) минимум"},   {0.0, "(0.00000; 0.00000) ноль"},
               {kPi / 2, "(1.57080; 1.00000) максимум"},     {kPi, "(3.14159; 0.00000) ноль"},
               {1.5 * kPi, "(4.71239; -1.00000) минимум"}};
    // The click leaves the view at -0.5..4.5 by 0.5..5.5. The zeros at 0 and pi are within its x
    // range but below its lower edge, so the maximum alone remains.
    QTest::newRow("Sin(x) zoomed in on (2; 3)")
        << QStringList{"Sin(x)"} << QPointF(2.0, 3.0)
        << std::vector<Expected>{{kPi / 2, "(1.57080; 1.00000) максимум"}};
    QTest::newRow("x^3-x at start-up")
        << QStringList{"x^3-x"} << QPointF(nan, nan)
        << std::vector<Expected>{{-1.0, "(-1.00000; 0.00000) ноль"},
                                 {-r, "(-0.57735; 0.38490) максимум"},
                                 {0.0, "(0.00000; 0.00000) ноль"},
                                 {r, "(0.57735; -0.38490) минимум"},
                                 {1.0, "(1.00000; 0.00000) ноль"}};
    QTest::newRow("x^3-x zoomed in on (1; -1), all in view still")
        << QStringList{"x^3-x"} << QPointF(1.0, -1.0)
        << std::vector<Expected>{{-1.0, "(-1.00000; 0.00000) ноль"},
                                 {-r, "(-0.57735; 0.38490) максимум"},
                                 {0.0, "(0.00000; 0.00000) ноль"},
                                 {r, "(0.57735; -0.38490) минимум"},
                                 {1.0, "(1.00000; 0.00000) ноль"}};
    // The curve touches the axis without a change of sign, and the zero and the minimum fall on
    // one place. They make one point with a joined label.
    QTest::newRow("(x-1)^2 touches the axis")
        << QStringList{"(x-1)^2"} << QPointF(nan, nan)
        << std::vector<Expected>{{1.0, "(1.00000; 0.00000) ноль, минимум"}};
    QTest::newRow("(x-1)^2 zoomed in on (2; 1)")
        << QStringList{"(x-1)^2"} << QPointF(2.0, 1.0)
        << std::vector<Expected>{{1.0, "(1.00000; 0.00000) ноль, минимум"}};
    // At the poles, such as pi/2, the tangent changes sign by way of infinity, which must not pass
    // for a zero.
    QTest::newRow("Tg(x): zeros, nothing at the poles")
        << QStringList{"Tg(x)"} << QPointF(nan, nan)
        << std::vector<Expected>{{-kPi, "(-3.14159; 0.00000) ноль"},
                                 {0.0, "(0.00000; 0.00000) ноль"},
                                 {kPi, "(3.14159; 0.00000) ноль"}};
    QTest::newRow("Tg(x) zoomed in on its pole")
        << QStringList{"Tg(x)"} << QPointF(kPi / 2, 0.0)
        << std::vector<Expected>{{0.0, "(0.00000; 0.00000) ноль"},
                                 {kPi, "(3.14159; 0.00000) ноль"}};
    // The curves also meet at x = 3, but there y = 6 is above the view. The zero of 2*x is not
    // expected either, since points belong to the current formula, the last one added.
    QTest::newRow("x^2-3 crossing 2*x")
        << QStringList{"2*x", "x^2-3"} << QPointF(nan, nan)
        << std::vector<Expected>{{-std::sqrt(3.0), "(-1.73205; 0.00000) ноль"},
                                 {-1.0, "(-1.00000; -2.00000) пересечение с 2*x"},
                                 {0.0, "(0.00000; -3.00000) минимум"},
                                 {std::sqrt(3.0), "(1.73205; 0.00000) ноль"}};
    // The view becomes -3.5..1.5 across, so the zero at 1.73205 drops out on the right.
    QTest::newRow("x^2-3 crossing 2*x zoomed in on (-1; -1)")
        << QStringList{"2*x", "x^2-3"} << QPointF(-1.0, -1.0)
        << std::vector<Expected>{{-std::sqrt(3.0), "(-1.73205; 0.00000) ноль"},
                                 {-1.0, "(-1.00000; -2.00000) пересечение с 2*x"},
                                 {0.0, "(0.00000; -3.00000) минимум"}};
  }
  void pointsOfClosedForms() {
    QFETCH(QStringList, formulas);
    QFETCH(QPointF, zoomAt);
    QFETCH(std::vector<Expected>, points);
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula(formulas.front());
    for (qsizetype i = 1; i < formulas.size(); ++i) f.AddFormula(formulas[i]);
    f.TurnOn();
    if (!std::isnan(zoomAt.x())) {
      f.mouse.Click(Qt::LeftButton,
                    f.mouse.At(static_cast<float>(zoomAt.x()), static_cast<float>(zoomAt.y())));
      // A click close to a point marks that point instead of zooming, so the scale confirms that
      // the view did change.
      QCOMPARE(f.State().Mas, 5.0f);
      f.Settle();
    }
    QStringList expected;
    for (const Expected& p : points) expected << p.label;
    // Comparing whole lists also fixes the number and order of the points, which lets the loop
    // below use one index for both.
    QCOMPARE(f.Labels(), expected);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double x = f.Marks()->Marks()[i].x;
      // The tolerance is relative above 1 and absolute below it; a purely relative one would allow
      // no error at the zero x = 0.
      QVERIFY2(std::fabs(x - points[i].x) <= kRelative * std::max(1.0, std::fabs(points[i].x)),
               qPrintable(QString::number(x, 'g', 17)));
    }
  }

  void pointerShowsTheLabel() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TurnOn();
    const int top = f.IndexOf("(1.57080; 1.00000) максимум");
    QVERIFY(top >= 0);
    QCOMPARE(f.Marks()->Picked(), -1);
    const QPointF ring = f.LogicalOf(top);
    // The two offsets bracket the reach of a point: sqrt(25 + 36) = 7.8 pixels still picks it,
    // sqrt(36 + 36) = 8.5 does not.
    f.mouse.Move(ring + QPointF(5.0, -6.0));  // 7.8 pixels away
    QCOMPARE(f.Marks()->Picked(), top);
    QCOMPARE(f.canvas->accessibleDescription(), QString("(1.57080; 1.00000) максимум"));
    f.mouse.Move(ring + QPointF(6.0, -6.0));  // 8.5 pixels away
    QCOMPARE(f.Marks()->Picked(), -1);
    QCOMPARE(f.canvas->accessibleDescription(), QString());
  }

  // Hollow grey rings over the plot; the label below and to the right of its
  // ring, on a backing of the plot's background outlined in the rings' grey.
  void ringsAndLabel() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TurnOn();
    // The maximum at the left, whose label has room on its right.
    const int top = f.IndexOf("(-4.71239; 1.00000) максимум");
    QVERIFY(top >= 0);
    const double dpr = f.canvas->devicePixelRatioF();
    // Grabbed images are measured in device pixels, so the logical position is scaled by the
    // device pixel ratio.
    const QPointF ring = f.LogicalOf(top) * dpr;
    const QImage plot = f.canvas->ShownImage().convertToFormat(QImage::Format_RGB32);
    // ShownImage() holds the plot alone, while grab() also renders the widgets lying over it,
    // among them the rings. Both are converted to one format so that their pixels can be compared.
    const QImage rings = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto greyNear = [&](const QImage& image, double reach) {
      int grey = 0;
      for (int r = 0; r < image.height(); ++r) {
        for (int c = 0; c < image.width(); ++c) {
          // Measures from the middle of the pixel, hence the 0.5. Setting the alpha byte makes the
          // value comparable with the opaque ring colour.
          if (std::hypot(c + 0.5 - ring.x(), r + 0.5 - ring.y()) <= reach &&
              (image.pixel(c, r) | 0xff000000u) == kPointMarkColour) {
            ++grey;
          }
        }
      }
      return grey;
    };
    const double radius = (kPointMarkRadius + 1.5) * dpr;
    QCOMPARE(greyNear(plot, radius), 0);
    QVERIFY(greyNear(rings, radius) > 0);
    // Hollow: the point itself shows the plot.
    const QPoint centre = ring.toPoint();
    QCOMPARE(rings.pixel(centre), plot.pixel(centre));

    f.mouse.Move(f.LogicalOf(top));
    const QImage labelled = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect changed;
    bool outlined = false;
    for (int r = 0; r < labelled.height(); ++r) {
      for (int c = 0; c < labelled.width(); ++c) {
        // The move shifted the readout as well as bringing up the label, so pixels under the
        // readout are left out and the rest of the difference is the label.
        if (labelled.pixel(c, r) != rings.pixel(c, r) &&
            !f.kursor->geometry().contains(QPoint(c, r) / dpr)) {
          // Grows the rectangle by one pixel at a time; at the end it bounds the label with its
          // outline.
          changed |= QRect(c, r, 1, 1);
          outlined = outlined || (labelled.pixel(c, r) | 0xff000000u) == kPointMarkColour;
        }
      }
    }
    QVERIFY(!changed.isEmpty());
    QVERIFY(outlined);
    QVERIFY2(changed.left() > ring.x() && changed.top() > ring.y(),
             qPrintable(QString("%1,%2 %3x%4 ring %5,%6")
                            .arg(changed.x())
                            .arg(changed.y())
                            .arg(changed.width())
                            .arg(changed.height())
                            .arg(ring.x())
                            .arg(ring.y())));
    // The backing hides the curve where it runs under the label: the row of
    // padding inside the outline is the background all along.
    const int edge = static_cast<int>(std::max(1.0, std::round(kFoundMarkLabelOutline * dpr)));
    // Shrinks the label's bounds by the thickness of the outline, which makes box.top() the first
    // row inside it. One pixel more is taken off at the left and right.
    const QRect box = changed.adjusted(edge + 1, edge, -edge - 1, -edge);
    bool background = true;
    for (int c = box.left(); c <= box.right(); ++c) {
      background = background && labelled.pixel(c, box.top()) == qRgb(255, 255, 255);
    }
    QVERIFY(background);
  }

  // Copied pictures show the plot as drawn, without the rings.
  void picturesLeaveThePointsOut() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TurnOn();
    // With no points on the plot the comparison below would succeed without showing anything.
    QVERIFY(!f.Marks()->Marks().empty());
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasFormat(QStringLiteral("image/png")));
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png")
                           .convertToFormat(QImage::Format_RGB32);
    // PNG is lossless, so the copied picture can be required to match the shown image pixel for
    // pixel.
    QVERIFY(png == f.canvas->ShownImage().convertToFormat(QImage::Format_RGB32));
  }

  void pageKeysMoveTheCursor() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TurnOn();
    f.canvas->setFocus(Qt::TabFocusReason);
    const auto* square = f.window->findChild<KeyboardCursor*>();
    QVERIFY(square);
    // The cursor starts at the centre, on the zero at 0.
    QTest::keyClick(f.canvas, Qt::Key_PageDown);
    QCOMPARE(square->X(), static_cast<float>(kPi / 2));
    QCOMPARE(square->Y(), 1.0f);
    QCOMPARE(f.canvas->accessibleDescription(), QString("(1.57080; 1.00000) максимум"));
    QCOMPARE(f.Marks()->Picked(), f.IndexOf("(1.57080; 1.00000) максимум"));
    QTest::keyClick(f.canvas, Qt::Key_PageDown);
    QCOMPARE(f.canvas->accessibleDescription(), QString("(3.14159; 0.00000) ноль"));
    // Two steps back from the zero at pi: first to the maximum at pi/2, then to the zero at 0.
    QTest::keyClick(f.canvas, Qt::Key_PageUp);
    QTest::keyClick(f.canvas, Qt::Key_PageUp);
    QCOMPARE(f.canvas->accessibleDescription(), QString("(0.00000; 0.00000) ноль"));
    QCOMPARE(square->X(), 0.0f);
    // Past the last point the cursor stays.
    for (int i = 0; i < 5; ++i) QTest::keyClick(f.canvas, Qt::Key_PageDown);
    // From 0 there are three points to the right; the fourth and fifth presses find nothing
    // further and leave the cursor on the last one.
    QCOMPARE(f.canvas->accessibleDescription(), QString("(4.71239; -1.00000) минимум"));
    // Without the option the keys do nothing of the kind.
    QTest::keyClick(f.canvas, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(f.canvas, Qt::Key_PageUp);
    // With the option on, Page Up would have gone back to the zero at pi.
    QCOMPARE(square->X(), static_cast<float>(1.5 * kPi));
  }

  void clickMarksThePoint_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("status");
    QTest::newRow("maximum") << "(1.57080; 1.00000) максимум"
                             << "Максимум: X = 1.57080; Y = 1.00000";
    QTest::newRow("minimum") << "(-1.57080; -1.00000) минимум"
                             << "Минимум: X = -1.57080; Y = -1.00000";
    QTest::newRow("zero") << "(3.14159; 0.00000) ноль"
                          << "Пересечение с Осью  X: X = 3.14159; Y = 0.00000";
    // Sin(x) and x meet at 0, where the sine also has a zero. The label names both, while the
    // status line reports just the zero.
    QTest::newRow("zero and crossing in one") << "(0.00000; 0.00000) ноль, пересечение с x"
                                              << "Пересечение с Осью  X: X = 0.00000; Y = 0.00000";
  }
  void clickMarksThePoint() {
    QFETCH(QString, label);
    QFETCH(QString, status);
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("x");
    // Adding x made it current; this goes back to Sin(x), whose points the rows list.
    ClickEntry(f.list, 0);
    f.TurnOn();
    const int index = f.IndexOf(label);
    QVERIFY2(index >= 0, qPrintable(f.Labels().join(" | ")));
    // A copy, so the values compared below do not depend on the list staying as it is through the
    // click.
    const PointMark mark = f.Marks()->Marks()[static_cast<std::size_t>(index)];
    // The click lands 4.2 pixels off the point, within its reach. The mark below must still have
    // the point's own coordinates and not those of the pointer.
    f.mouse.Click(Qt::LeftButton, f.LogicalOf(index) + QPointF(3.0, 3.0));
    QCOMPARE(f.State().Mas, 10.0f);  // no zoom
    QCOMPARE(f.status->text(), status);
    const auto* found = f.window->findChild<FoundMarkView*>("FoundMark");
    QVERIFY(found->Mark());
    QCOMPARE(found->Mark()->x, mark.x);
    QCOMPARE(found->Mark()->y, mark.y);
    // Away from every point a click zooms as before.
    f.mouse.Click(Qt::LeftButton, f.mouse.At(2.2f, 3.0f));
    QCOMPARE(f.State().Mas, 5.0f);
  }

  void crossingOfTwoFormulas() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("x^2-3");
    f.AddFormula("2*x");
    // Makes x^2-3 current again, so the crossing is named after the other formula, 2*x.
    ClickEntry(f.list, 0);
    f.TurnOn();
    const int index = f.IndexOf("(-1.00000; -2.00000) пересечение с 2*x");
    QVERIFY2(index >= 0, qPrintable(f.Labels().join(" | ")));
    f.mouse.Click(Qt::LeftButton, f.LogicalOf(index));
    QCOMPARE(f.status->text(), QString("Пересечение с 2*x: X = -1.00000; Y = -2.00000"));
  }

  void moreThanHundredOfAKind() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("Sin(50*x)");
    f.TurnOn();
    // 159 zeros, 80 maxima, 80 minima.
    QCOMPARE(f.status->text(), QString("Больше 100 точек одного вида, не показаны: нули"));
    // A kind with more than 100 points is left out as a whole and not cut to 100: the 159 zeros
    // are gone, and the 80 maxima and 80 minima stay.
    QCOMPARE(f.Marks()->Marks().size(), std::size_t{160});
    // Said once: the next drawing leaves the status line alone.
    f.window->RefreshStatus(false);
    QTest::mouseClick(f.setka, Qt::LeftButton);
    f.Settle();
    QCOMPARE(f.status->text(), QString("Помощь - [F1]"));
    // Zoomed out, the extrema are too many as well, which is news.
    f.mouse.Click(Qt::RightButton, f.mouse.At(0.0f, 4.0f));
    // The view is now -10..10, twice as wide, which takes the maxima and minima to about 160 each.
    // The list of hidden kinds has grown, so the message appears again.
    f.Settle();
    QCOMPARE(f.status->text(),
             QString("Больше 100 точек одного вида, не показаны: нули, максимумы, минимумы"));
    QVERIFY(f.Marks()->Marks().empty());
    // Fewer of each kind, and they are all shown again: 31 zeros, 16 maxima
    // and 16 minima in -10..10.
    f.Formula("Sin(5*x)");
    f.Settle();
    // 31 + 16 + 16 = 63. The zeros lie at multiples of pi/5, and 10 / (pi/5) is 15.9, which makes
    // 15 on either side and the one at 0.
    QCOMPARE(f.Marks()->Marks().size(), std::size_t{63});
  }
};

QTEST_MAIN(PointsTest)
#include "main_points_test.moc"
