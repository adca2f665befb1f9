// The point-value dialog as the main window owns it: shown and hidden by
// Chastnoe_check, rebuilt when the formulas change, re-centring the plot,
// and its close box turning the toggle off.
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "ui/common/NumberText.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/plot/FoundMark.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

namespace {

// Drives a real main window and its point-value dialog with simulated clicks and keys, then
// compares texts, geometry and view state. Every test builds its own Fixture and calls Ready()
// first; Open() then ticks the toggle and stores the dialog pointer that the widget accessors
// dereference, so they may be used only after Open() has succeeded. The default locale is the one
// state shared between tests, and it is reset around each of them.
const QString kFailure = QStringLiteral("Ошибка");
const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

void PressCloseBox(QWidget* window) {
  // The event goes to the native window handle, not through QWidget::close(), so it takes the path
  // of a real close request. The handle exists only once the window has been created, hence after
  // Open(). sendEvent is synchronous: the handlers have run on return.
  QCloseEvent close;
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

struct Fixture : MainWindow {
  // A QPointer turns null when the dialog is destroyed, which lets a test tell a hidden dialog
  // from a deleted one.
  QPointer<Chastnoe_frm> dialog;

  void AddFormula(const QString& text) const {
    QTest::mouseClick(add, Qt::LeftButton);
    RetypeField(field, text);  // over the new entry's blank
    PressEnter(field);
  }

  // Ticks Chastnoe_check; true when the window's dialog is then shown.
  bool Open() {
    // The click flips the box, so Open() expects it to be unticked; called on a ticked box it
    // would hide the dialog and return false.
    QTest::mouseClick(chastnoe, Qt::LeftButton);
    dialog = window->findChild<Chastnoe_frm*>();
    return dialog && dialog->isVisible() && QTest::qWaitForWindowExposed(dialog);
  }

  template <class T>
  T* InDialog(const char* name) const {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
  QComboBox* Combo1() const { return InDialog<QComboBox>("Combo1"); }
  QLineEdit* Text1() const { return InDialog<QLineEdit>("Text1"); }
  QLineEdit* Text2() const { return InDialog<QLineEdit>("Text2"); }
  QPushButton* Command2() const { return InDialog<QPushButton>("Command2"); }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Combo1()->count(); ++i) items << Combo1()->itemText(i);
    return items;
  }
  void EnterX(const QString& text) const {
    // Selecting everything makes the first typed key replace the old text instead of adding to it.
    // Keys arrive one by one, so the dialog also sees unfinished input such as "1E" on the way to
    // "1E-7".
    QTest::keyClick(Text1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Text1(), text);
  }
};

}  // namespace

class MainDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(kPointLocale); }
  // Runs even when a check has ended the test early, so a row's comma locale can't leak into later
  // tests.
  void cleanup() { QLocale::setDefault(kPointLocale); }

  void toggleShowsTheWindowsOwnDialog() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Open());
    QCOMPARE(f.dialog->parentWidget(), f.window.get());
    QVERIFY(!f.dialog->isModal());
    QCOMPARE(f.Items(), QStringList{" y = Sin(x)"});
    QCOMPARE(f.Combo1()->currentIndex(), 0);
    QCOMPARE(f.Text1()->text(), QStringLiteral("0"));
    QCOMPARE(f.Text2()->text(), QStringLiteral("0"));
    QVERIFY(f.Command2()->isEnabled());
  }

  void valueAtTypedX_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");  // empty: the general form of the sine of 1.5
    QTest::newRow("1,5 becomes 1.5") << kPointLocale << "Sin(x)"
                                     << "1,5"
                                     << "1.5" << QString();
    QTest::newRow("1,5 in comma locale") << kCommaLocale << "Sin(x)"
                                         << "1,5"
                                         << "1.5" << QString();
    QTest::newRow("1E-7 shown with 15 decimals") << kPointLocale << "x"
                                                 << "1E-7"
                                                 << "1E-7"
                                                 << "0.000000100000000";
    // The typed x keeps its form; only the result's decimal separator follows the locale.
    QTest::newRow("1E-7 in comma locale") << kCommaLocale << "x"
                                          << "1E-7"
                                          << "1E-7"
                                          << "0,000000100000000";
    // Ln has no real value at -1, so Text2 shows the failure text and Command2 must be disabled.
    QTest::newRow("-1 outside the logarithm's domain") << kPointLocale << "Ln(x)"
                                                       << "-1"
                                                       << "-1" << kFailure;
  }
  void valueAtTypedX() {
    QFETCH(QLocale, locale);
    QFETCH(QString, formula);
    QFETCH(QString, typed);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    // Set before the expected text is formatted and the window is built, so both come about under
    // the row's locale.
    QLocale::setDefault(locale);
    if (text2.isEmpty()) text2 = ui::FormatGeneral(std::sin(1.5));
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula(formula);
    QVERIFY(f.Open());
    f.EnterX(typed);
    QCOMPARE(f.Text1()->text(), text1);
    // The cursor must stay at the end after the comma is replaced, or the next typed character
    // would land in the wrong place.
    QCOMPARE(f.Text1()->cursorPosition(), static_cast<int>(text1.size()));
    QCOMPARE(f.Text2()->text(), text2);
    QCOMPARE(f.Command2()->isEnabled(), text2 != kFailure);
  }

  void recentresThePlot_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Command2 clicked") << false;
    QTest::newRow("Enter in Text1") << true;
  }
  void recentresThePlot() {
    QFETCH(bool, byEnter);
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("x+1");
    QVERIFY(f.Open());
    f.EnterX("2");
    QCOMPARE(f.Text2()->text(), QStringLiteral("3"));
    if (byEnter) {
      QTest::keyClick(f.Text1(), Qt::Key_Return);
    } else {
      QTest::mouseClick(f.Command2(), Qt::LeftButton);
    }
    const ViewState& s = f.State();
    // The point is x = 2, y = 2 + 1 = 3. Both ranges span 10, so the view runs 5 to each side: -3
    // .. 7 and -2 .. 8.
    QCOMPARE(s.Xmin, -3.0f);
    QCOMPARE(s.Xmax, 7.0f);
    QCOMPARE(s.Ymin, -2.0f);
    QCOMPARE(s.Ymax, 8.0f);
    QCOMPARE(s.Mas, 10.0f);
    const PlotCanvas* picture = f.canvas;
    QCOMPARE(picture->World().Left(), -3.0f);
    QCOMPARE(picture->World().Top(), 8.0f);
  }

  // Centred on the main window at first, the dialog covers the plot's
  // centre, where the point it shows comes to lie: it moves off the point
  // and its mark, onto the screen, and stays there for the next point.
  void dialogLeavesThePointInSight() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Open());
    const QRect plot(f.canvas->mapToGlobal(QPoint(0, 0)), f.canvas->size());
    // Without this overlap at the start, the later check that the dialog is clear of the mark
    // would prove nothing.
    QVERIFY(f.dialog->frameGeometry().contains(plot.center()));
    f.EnterX("1");
    QTest::mouseClick(f.Command2(), Qt::LeftButton);
    auto* mark = f.window->findChild<QWidget*>(QStringLiteral("FoundMark"));
    QVERIFY(mark && mark->isVisible());
    const QRect area = static_cast<PointHost&>(*f.window).MarkArea();
    // The ring at the plot's centre and the label beside it.
    QVERIFY(area.contains(plot.center()));
    // The ring is two radii across, so a width above four shows that the area takes in the label
    // too.
    QVERIFY(area.width() > 4 * kFoundMarkRadius);
    const QRect moved = f.dialog->frameGeometry();
    QVERIFY2(!moved.intersects(area), qPrintable(QString("%1,%2 %3x%4")
                                                     .arg(moved.x())
                                                     .arg(moved.y())
                                                     .arg(moved.width())
                                                     .arg(moved.height())));
    QVERIFY(f.dialog->screen()->availableGeometry().contains(moved));
    // Beside the main window, not over its controls.
    QVERIFY(!moved.intersects(f.window->frameGeometry()));
    f.EnterX("2");
    QTest::mouseClick(f.Command2(), Qt::LeftButton);
    QCOMPARE(f.dialog->frameGeometry(), moved);
  }

  void closeBoxUnticksAndKeepsTheDialog() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Open());
    f.EnterX("2.5");
    // Kept apart from f.dialog, which the second Open() assigns anew, to prove that the same
    // object comes back.
    Chastnoe_frm* const dialog = f.dialog;
    PressCloseBox(dialog);
    QVERIFY(!f.chastnoe->isChecked());
    QVERIFY(f.dialog);  // still loaded
    QVERIFY(!dialog->isVisible());
    QCOMPARE(f.window->findChildren<Chastnoe_frm*>().size(), 1);

    QVERIFY(f.Open());
    QCOMPARE(f.dialog.data(), dialog);
    QCOMPARE(f.Text1()->text(), QStringLiteral("2.5"));
    QCOMPARE(f.Text2()->text(), ui::FormatGeneral(std::sin(2.5)));
  }

  // A commit, a click in the list and a deletion rebuild the open dialog.
  void mainWindowChangesRebuildTheDialog() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Open());
    f.Formula("Cos(x)");
    QCOMPARE(f.Items(), QStringList{" y = Cos(x)"});
    QCOMPARE(f.Text2()->text(), QStringLiteral("1"));

    f.AddFormula("x-4");
    // The extra parentheses stop the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(f.Items(), (QStringList{" y = Cos(x)", " y = x-4"}));
    QCOMPARE(f.Combo1()->currentIndex(), 1);
    // x is still 0, so the new current formula gives 0 - 4 = -4.
    QCOMPARE(f.Text2()->text(), QStringLiteral("-4"));

    ClickEntry(f.list, 0);
    QCOMPARE(f.Combo1()->currentIndex(), 0);
    QCOMPARE(f.Text2()->text(), QStringLiteral("1"));

    // Entry 0 is current and goes; the remaining formula moves up to index 0 and becomes current.
    QTest::mouseClick(f.del, Qt::LeftButton);
    QCOMPARE(f.Items(), QStringList{" y = x-4"});
    QCOMPARE(f.Combo1()->currentIndex(), 0);
    QCOMPARE(f.Text2()->text(), QStringLiteral("-4"));
  }

  void choiceInTheDialogMakesTheEntryCurrent() {
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("x*2");
    QCOMPARE(f.list->currentRow(), 1);
    QVERIFY(f.Open());
    QCOMPARE(f.Combo1()->currentIndex(), 1);
    // At x = 0 both x*2 and Sin(x) give 0; 3 makes the results differ, so Text2 shows which
    // formula was used.
    f.EnterX("3");
    QTest::keyClick(f.Combo1(), Qt::Key_Up);
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.State().CurF, 0);
    QCOMPARE(f.field->text(), QStringLiteral("Sin(x)"));
    QCOMPARE(f.Combo1()->currentIndex(), 0);
    QCOMPARE(f.Text2()->text(), ui::FormatGeneral(std::sin(3.0)));
  }
};

// Supplies main() with a QApplication; the .moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(MainDialogsTest)
#include "main_dialogs_test.moc"
