// The status line's normal state and the filling of MainMenu.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/tests/MainWindowDriver.h"

using namespace driver;

namespace {

// Checks ContextMenu on a bare owner widget first, then the status line through a whole main
// window. Build() takes the formulas and the index of the current one and fills the crossing
// submenu: item 0 stands for the axis and item k + 1 for formula k. The current formula keeps its
// item but is hidden, so an item's index leads to its formula by subtracting one. The status test
// goes the longer way round, as the text depends on the error state F_mdl holds after an edit has
// been committed.
const QString kHelpHint = QStringLiteral("Помощь - [F1]");

struct Shown {
  QString text;
  bool visible;
  bool enabled;
};

// What the crossing submenu offers, item by item.
std::vector<Shown> Offered(const ContextMenu& menu) {
  std::vector<Shown> items;
  for (int k = 0; k < menu.OtherCount(); ++k) {
    // The index runs over hidden items too, so positions in the result equal the menu's own
    // indices.
    const QAction* item = menu.Other1_mnu(k);
    items.push_back({item->text(), item->isVisible(), item->isEnabled()});
  }
  return items;
}

}  // namespace

class MainStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void menuItemsAreNamedAndHidden() {
    QWidget owner;
    ContextMenu menu(&owner);
    QMenu* popup = owner.findChild<QMenu*>("MainMenu");
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QCOMPARE(owner.findChild<QAction*>("maxF_mnu")->text(), QString("Максимум"));
    QCOMPARE(owner.findChild<QAction*>("minF_mnu")->text(), QString("Минимум"));
    QCOMPARE(owner.findChild<QAction*>("Peresechenie_mnu")->text(), QString("Пересечение с "));
    QVERIFY(!owner.findChild<QAction*>("Set_mnu")->isEnabled());
    QCOMPARE(owner.findChild<QAction*>("Other1_mnu_0")->text(), QString("Осью  X"));
    // Before the first Build() the axis item is already there, so the count starts at 1 and not at
    // 0.
    QCOMPARE(menu.OtherCount(), 1);
  }

  void oneFormulaOffersOnlyTheAxis() {
    QWidget owner;
    ContextMenu menu(&owner);
    const std::vector<MenuEntry> entries{{"Sin(x)", true}};
    menu.Build(entries, 0);
    QCOMPARE(menu.Set_mnu()->text(), QString("[ Sin(x) ]"));
    QVERIFY(!menu.Set_mnu()->isEnabled());
    const std::vector<Shown> items = Offered(menu);
    QCOMPARE(items.size(), std::size_t{2});
    QVERIFY(items[0].visible && items[0].enabled);
    QCOMPARE(items[1].text, QString("Sin(x)"));
    // A curve is not offered for crossing with itself. The item is hidden and not left out, which
    // keeps the later indices in step with the formulas.
    QVERIFY(!items[1].visible);
  }

  void threeFormulasSecondCurrentThirdUnticked() {
    QWidget owner;
    ContextMenu menu(&owner);
    const std::vector<MenuEntry> entries{{"x", true}, {"x^2", true}, {"x+1", false}};
    menu.Build(entries, 1);
    const std::vector<Shown> items = Offered(menu);
    QCOMPARE(items.size(), std::size_t{4});
    QCOMPARE(items[0].text, QString("Осью  X"));
    QVERIFY(items[0].visible && items[0].enabled);
    QCOMPARE(items[1].text, QString("x"));
    QVERIFY(items[1].visible && items[1].enabled);
    QCOMPARE(items[2].text, QString("x^2"));
    QVERIFY(!items[2].visible);
    QCOMPARE(items[3].text, QString("x+1"));
    // An unticked formula stays in view but cannot be chosen, unlike the current one, which
    // disappears.
    QVERIFY(items[3].visible && !items[3].enabled);
    QCOMPARE(menu.Set_mnu()->text(), QString("[ x^2 ]"));
  }

  void rebuildingReplacesTheFamily() {
    QWidget owner;
    ContextMenu menu(&owner);
    const std::vector<MenuEntry> many{{"a", true}, {"b", true}, {"c", true}, {"d", true}};
    menu.Build(many, 0);
    // Four formulas and the axis make five items.
    QCOMPARE(menu.OtherCount(), 5);
    const std::vector<MenuEntry> few{{"x", true}, {"x", true}};
    menu.Build(few, 1);
    const std::vector<Shown> items = Offered(menu);
    // The same text twice gives two items; nothing of the last popup is left.
    QCOMPARE(items.size(), std::size_t{3});
    QCOMPARE(items[1].text, QString("x"));
    QCOMPARE(items[2].text, QString("x"));
    QVERIFY(items[1].visible);
    QVERIFY(!items[2].visible);
    // Looking by object name among the owner's children catches actions a rebuild dropped from the
    // menu but left alive. No event loop runs between the two builds, so old items must be gone at
    // once; a deferred deletion would still leave them to be found here.
    QCOMPARE(owner.findChildren<QAction*>(QRegularExpression("^Other1_mnu_")).size(), 3);
    QVERIFY(owner.findChild<QAction*>("Other1_mnu_2"));
    QVERIFY(!owner.findChild<QAction*>("Other1_mnu_3"));
  }

  void itemsReportTheirIndex() {
    QWidget owner;
    ContextMenu menu(&owner);
    const std::vector<MenuEntry> entries{{"x", true}, {"x^2", true}};
    menu.Build(entries, 0);
    std::vector<int> chosen;
    connect(&menu, &ContextMenu::OtherChosen, this, [&chosen](int k) { chosen.push_back(k); });
    // The signal carries the item's index, not the formula's: 2 means x^2, which is entry 1, and 0
    // means the axis.
    menu.Other1_mnu(2)->trigger();
    menu.Other1_mnu(0)->trigger();
    QCOMPARE(chosen, (std::vector<int>{2, 0}));
    // Two formulas give the indices 0 to 2; one outside that range on either side gives a null
    // pointer.
    QVERIFY(menu.Other1_mnu(3) == nullptr);
    QVERIFY(menu.Other1_mnu(-1) == nullptr);
  }

  void ampersandShownLiterally() {
    QWidget owner;
    ContextMenu menu(&owner);
    const std::vector<MenuEntry> entries{{"a&b", false}, {"x", true}};
    menu.Build(entries, 0);
    // A menu takes a single & as the mark of a shortcut key and does not draw it, so it has to be
    // doubled in the action's text. A test that compares with the formula itself must allow for
    // that.
    QCOMPARE(menu.Set_mnu()->text(), QString("[ a&&b ]"));
    QCOMPARE(menu.Other1_mnu(1)->text(), QString("a&&b"));
  }

  void refreshStatus_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("playBeep");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("beeps");
    QTest::newRow("valid, beep asked") << "x^2" << true << true << 0;
    QTest::newRow("valid, no beep asked") << "x^2" << false << true << 0;
    QTest::newRow("error, beep asked") << "2x" << true << false << 1;
    QTest::newRow("error, no beep asked") << "2x" << false << false << 0;
  }
  void refreshStatus() {
    QFETCH(QString, formula);
    QFETCH(bool, playBeep);
    QFETCH(bool, valid);
    QFETCH(int, beeps);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* field = f.field;
    RetypeField(field, formula);
    // Centring commits the edit silently.
    QTest::mouseClick(f.centre, Qt::LeftButton);
    // The counter is made after the edit is committed, so that only a beep from RefreshStatus()
    // itself is expected in it.
    BeepCounter counter;
    f.window->RefreshStatus(playBeep);
    // Index 0 is the only formula in the list, the one just retyped. The error text is shown
    // whether or not a beep was asked for.
    const QString expected =
        valid ? kHelpHint
              : QStringLiteral("Ошибка: ") + QString::fromStdString(F_mdl::GetFErrText(0));
    QCOMPARE(f.status->text(), expected);
    QCOMPARE(counter.Count(), beeps);
    QCOMPARE(F_mdl::GetFErr(0), !valid);
  }
};

QTEST_MAIN(MainStatusTest)
#include "main_status_test.moc"
