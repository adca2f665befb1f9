// The context menu's commands on a dragged interval: maximum, minimum and
// the crossings, chosen in the real popup, and what they leave on the
// status line.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

// What the status line shows while there is no result. The tests expect it before a command and
// again after a dismissed menu.
const QString kHelpHint = QStringLiteral("Помощь - [F1]");
const QString kNoMaximum = QStringLiteral("Максимума нет: функция не ограничена сверху");
const QString kNoMinimum = QStringLiteral("Минимума нет: функция не ограничена снизу");
const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

// Paths through the menu, by the items' names.
const QStringList kMaximum{"maxF_mnu"};
const QStringList kMinimum{"minF_mnu"};
// The first name opens the submenu and the second picks in it. Item 0 is the X axis;
// crossingWithAnotherFormula() uses item 2 for the second formula of the list.
const QStringList kAxis{"Peresechenie_mnu", "Other1_mnu_0"};

// The window driver with a mouse on its plot. Each test builds its own, so no formula, marker or
// status text carries over to the next one.
struct Fixture : MainWindow {
  Mouse mouse{canvas};

  // Appends a committed, ticked formula; it becomes current.
  void AddFormula(const QString& text) const {
    QTest::mouseClick(add, Qt::LeftButton);
    RetypeField(field, text);  // over the new entry's blank
    PressEnter(field);
  }

  // A right drag from x = a to x = b at y = 0 that follows the path in the
  // menu and dismisses whatever stays open; false when no menu opened or
  // the path was not there.
  bool Select(float a, float b, const QStringList& path) {
    // Has to exist before the drag, so that it is in place to answer when the menu opens.
    PopupAnswer answer(*window, path);
    mouse.Press(Qt::RightButton, mouse.At(a, 0.0f));
    mouse.Move(mouse.At(b, 0.0f));
    mouse.Release(Qt::RightButton, mouse.At(b, 0.0f));
    return answer.Popups() >= 1 && !answer.GaveUp() && !QApplication::activePopupWidget();
  }
};

}  // namespace

class MainCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Called around every data row, with cleanup() as its counterpart, since the default locale
  // belongs to the whole process and some rows change it.
  void init() { QLocale::setDefault(kPointLocale); }
  void cleanup() { QLocale::setDefault(kPointLocale); }

  void command_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("result");

    QTest::newRow("maximum of Sin on 0..3") << kPointLocale << "Sin(x)" << 0.0f << 3.0f << kMaximum
                                            << "Максимум: X = 1.57080; Y = 1.00000";
    // The direction of the drag must not matter: 3 to 0 gives the same point as 0 to 3.
    QTest::newRow("maximum, dragged from 3 to 0")
        << kPointLocale << "Sin(x)" << 3.0f << 0.0f << kMaximum
        << "Максимум: X = 1.57080; Y = 1.00000";
    QTest::newRow("maximum in comma locale") << kCommaLocale << "Sin(x)" << 0.0f << 3.0f << kMaximum
                                             << "Максимум: X = 1,57080; Y = 1,00000";
    QTest::newRow("minimum of Sin on -3..0") << kPointLocale << "Sin(x)" << -3.0f << 0.0f
                                             << kMinimum << "Минимум: X = -1.57080; Y = -1.00000";
    QTest::newRow("minimum in comma locale") << kCommaLocale << "Sin(x)" << -3.0f << 0.0f
                                             << kMinimum << "Минимум: X = -1,57080; Y = -1,00000";
    // The parabola rises throughout 1..2, so its greatest value is at the end itself, which the
    // search has to include.
    QTest::newRow("maximum of a parabola at its end")
        << kPointLocale << "x^2" << 1.0f << 2.0f << kMaximum
        << "Максимум: X = 2.00000; Y = 4.00000";
    QTest::newRow("crossing with the X axis on 3..4")
        << kPointLocale << "Sin(x)" << 3.0f << 4.0f << kAxis
        << "Пересечение с Осью  X: X = 3.14159; Y = 0.00000";
    QTest::newRow("three crossings on -4..4: one of them, Y without a sign")
        << kPointLocale << "Sin(x)" << -4.0f << 4.0f << kAxis
        << "Пересечение с Осью  X: X = -3.14159; Y = 0.00000";
    // A result slightly below zero would be written as -0,00000 when rounded to five decimals; the
    // expected text has no such sign.
    QTest::newRow("crossing at zero in comma locale, without a sign")
        << kCommaLocale << "x" << -1.0f << 0.5f << kAxis
        << "Пересечение с Осью  X: X = 0,00000; Y = 0,00000";
    QTest::newRow("crossing in comma locale") << kCommaLocale << "Sin(x)" << 3.0f << 4.0f << kAxis
                                              << "Пересечение с Осью  X: X = 3,14159; Y = 0,00000";
    QTest::newRow("no crossing on 1..2")
        << kPointLocale << "Sin(x)" << 1.0f << 2.0f << kAxis << "Пересечение с Осью  X не найдено";
    // Zeros at 0 and pi lie inside, but sin(-1) = -0.84 and sin(4) = -0.76 have the same sign, so
    // the ends show no change. On -4..4 above, the signs differ and one of three zeros is
    // reported.
    QTest::newRow("two crossings on -1..4 are none")
        << kPointLocale << "Sin(x)" << -1.0f << 4.0f << kAxis << "Пересечение с Осью  X не найдено";
    // Tg goes from 1.56 at 1 to -2.19 at 2, a change of sign without a zero: it jumps at the pole,
    // and that must not pass for a crossing.
    QTest::newRow("the pole of Tg at pi/2 is none")
        << kPointLocale << "Tg(x)" << 1.0f << 2.0f << kAxis << "Пересечение с Осью  X не найдено";
    QTest::newRow("extremum search meets the end of the domain")
        << kPointLocale << "Ln(x)" << -2.0f << 2.0f << kMaximum << "Ошибка при расчёте";
    // The curve first falls from -0.60 at -2.5 to -1 and then rises to 0.93204 at 1.2. A search
    // that stopped at the first high point would report the start.
    QTest::newRow("maximum of the interval, not the first met")
        << kPointLocale << "Sin(x)" << -2.5f << 1.2f << kMaximum
        << "Максимум: X = 1.20000; Y = 0.93204";
    // Sin is 0 at the start and rises from there, so the start is only a local minimum; the lowest
    // point is at 3pi/2 = 4.71239.
    QTest::newRow("minimum of the interval, not its start")
        << kPointLocale << "Sin(x)" << 0.0f << 4.8f << kMinimum
        << "Минимум: X = 4.71239; Y = -1.00000";
    // Unbounded on the interval: no extremum, whichever way it is dragged.
    QTest::newRow("no maximum of Tg across its pole")
        << kPointLocale << "Tg(x)" << 1.0f << 2.0f << kMaximum << kNoMaximum;
    QTest::newRow("no minimum of Tg across its pole")
        << kPointLocale << "Tg(x)" << 1.0f << 2.0f << kMinimum << kNoMinimum;
    QTest::newRow("no maximum of Tg, dragged from 2 to 1")
        << kPointLocale << "Tg(x)" << 2.0f << 1.0f << kMaximum << kNoMaximum;
    QTest::newRow("no minimum of Tg, dragged from 2 to 1")
        << kPointLocale << "Tg(x)" << 2.0f << 1.0f << kMinimum << kNoMinimum;
    QTest::newRow("no maximum of 1/x across 0")
        << kPointLocale << "1/x" << -1.0f << 1.0f << kMaximum << kNoMaximum;
    QTest::newRow("no minimum of 1/x across 0")
        << kPointLocale << "1/x" << -1.0f << 1.0f << kMinimum << kNoMinimum;
    QTest::newRow("no maximum of 1/x^2 across 0")
        << kPointLocale << "1/x^2" << -1.0f << 1.0f << kMaximum << kNoMaximum;
    // Both ends give the same least value, 1, and the expected text names the left one. The pole
    // rules out a maximum only, as the function stays positive.
    QTest::newRow("minimum of 1/x^2 across 0") << kPointLocale << "1/x^2" << -1.0f << 1.0f
                                               << kMinimum << "Минимум: X = -1.00000; Y = 1.00000";
    QTest::newRow("no maximum of 1/x from its pole at an end")
        << kPointLocale << "1/x" << 0.0f << 1.0f << kMaximum << kNoMaximum;
    // Bounded below, so searched as before: the end 0 has no value.
    QTest::newRow("minimum of 1/x from its pole at an end")
        << kPointLocale << "1/x" << 0.0f << 1.0f << kMinimum << "Ошибка при расчёте";
    QTest::newRow("no minimum of 1/x towards its pole at an end")
        << kPointLocale << "1/x" << -1.0f << 0.0f << kMinimum << kNoMinimum;
    // Guards against taking large values for a pole: the function reaches 1000 but has a maximum.
    QTest::newRow("steep but bounded") << kPointLocale << "1000*x" << 0.0f << 1.0f << kMaximum
                                       << "Максимум: X = 1.00000; Y = 1000.00000";
    // At 0 the formula is 0/0, though its limit is 1. One point without a value must neither end
    // the search with an error nor count as unbounded.
    QTest::newRow("removable point") << kPointLocale << "Sin(x)/x" << -1.0f << 1.0f << kMaximum
                                     << "Максимум: X = 0.00000; Y = 1.00000";
    // Ln crosses the axis at 1, within the interval, but has no value at the end -2. The result is
    // a crossing not found, where the maximum search on the same interval reports an error.
    QTest::newRow("crossing search starts outside the domain")
        << kPointLocale << "Ln(x)" << -2.0f << 2.0f << kAxis << "Пересечение с Осью  X не найдено";
  }
  void command() {
    QFETCH(QLocale, locale);
    QFETCH(QString, formula);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(QStringList, path);
    QFETCH(QString, result);
    // Set before the window is built, so that the window lives under the row's locale from the
    // start.
    QLocale::setDefault(locale);
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula(formula);
    // With the hint confirmed here, the text compared below must come from the command and can't
    // be left over.
    QCOMPARE(f.status->text(), kHelpHint);
    QVERIFY(f.Select(a, b, path));
    QCOMPARE(f.status->text(), result);
    // The flag tells a chosen command from a dismissed menu, after which
    // dismissedMenuRestoresTheStatus() expects it to be false.
    QVERIFY(f.window->State().MenuDone);
    // The two markers of the interval are gone again once the menu has done its work.
    QVERIFY(!f.line1->isVisible());
    QVERIFY(!f.line2->isVisible());
  }

  // An interval narrower than the step: both ends are still evaluated, and
  // there the logarithm has no value.
  void noValueOnANarrowInterval() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("Ln(x)");
    // Select() takes its ends in world units; this drag has to be exactly one pixel wide, so it is
    // done by hand.
    PopupAnswer answer(*f.window, kMaximum);
    const QPointF from = f.mouse.At(-2.0f, 0.0f);
    f.mouse.Press(Qt::RightButton, from);
    f.mouse.Move(from + QPointF(1.0, 0.0));  // one pixel: about 0.027 units, under Shag 0.1
    f.mouse.Release(Qt::RightButton, from + QPointF(1.0, 0.0));
    QCOMPARE(answer.Popups(), 1);
    QCOMPARE(f.line1->X(), -2.0f);
    QCOMPARE(f.status->text(), QStringLiteral("Ошибка при расчёте"));
  }

  // Beyond 128 neighbouring singles lie further apart than the bisection's
  // stopping width; the search still ends, between two of them.
  void crossingFarFromTheOrigin() {
    Fixture f;
    QVERIFY(f.Ready());
    // The zero is at 200, where neighbouring singles are 2^-16, about 0.000015, apart.
    f.Formula("x-200");
    float x = 200.0f;
    float y = 0.0f;
    // Brings 199..201 into the view, so that the drag's ends fall on the plot.
    f.window->SetCentr(x, y);
    QVERIFY(f.Select(199.0f, 201.0f, kAxis));
    QCOMPARE(f.status->text(), QStringLiteral("Пересечение с Осью  X: X = 200.00000; Y = 0.00000"));
  }

  void crossingWithAnotherFormula_data() {
    // Sin and Cos meet at pi/4 = 0.78540, where both are 0.70711. Their next meeting is at 5pi/4 =
    // 3.93, outside 1..3, so the last row finds none.
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<QString>("result");
    QTest::newRow("crossing at pi/4")
        << 0.0f << 1.5f << "Пересечение с Cos(x): X = 0.78540; Y = 0.70711";
    QTest::newRow("dragged the other way")
        << 1.5f << 0.0f << "Пересечение с Cos(x): X = 0.78540; Y = 0.70711";
    QTest::newRow("none on 1..3") << 1.0f << 3.0f << "Пересечение с Cos(x) не найдено";
  }
  void crossingWithAnotherFormula() {
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(QString, result);
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("Cos(x)");
    QCOMPARE(f.list->count(), 2);
    // The partner is confirmed as ticked before the menu is asked for its item.
    QVERIFY(f.window->EntryTicked(1));
    ClickEntry(f.list, 0);  // Sin(x) current, Cos(x) the partner, item 2
    QCOMPARE(f.list->currentRow(), 0);
    QVERIFY(f.Select(a, b, {"Peresechenie_mnu", "Other1_mnu_2"}));
    QCOMPARE(f.status->text(), result);
  }

  void dismissedMenuRestoresTheStatus() {
    Fixture f;
    QVERIFY(f.Ready());
    // An empty path still counts as success in Select(): the menu opened, nothing was sought in
    // it, and it closed.
    QVERIFY(f.Select(0.0f, 3.0f, {}));
    QCOMPARE(f.status->text(), kHelpHint);
    QVERIFY(!f.window->State().MenuDone);
    // A dismissal after a command restores the status line, too.
    QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
    QVERIFY(f.status->text().startsWith(QStringLiteral("Максимум: X = ")));
    QVERIFY(f.Select(0.0f, 3.0f, {}));
    QCOMPARE(f.status->text(), kHelpHint);
  }

  // Dismissing the submenu alone leaves the top menu open; Esc there closes it.
  void submenuDismissedThenMenu() {
    Fixture f;
    QVERIFY(f.Ready());
    // The path ends on the item that opens the submenu, so no command is chosen, and both levels
    // have to be closed before Select() returns true.
    QVERIFY(f.Select(3.0f, 4.0f, {"Peresechenie_mnu"}));
    QCOMPARE(f.status->text(), kHelpHint);
  }
};

QTEST_MAIN(MainCommandsTest)
#include "main_commands_test.moc"
