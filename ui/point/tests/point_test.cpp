// The point-value dialog against a stand-in for the main window: the choice
// of formulas, the value at a typed x in both kinds of regional settings,
// re-centring, and what closing does.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <utility>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/common/Beep.h"
#include "ui/common/NumberText.h"
#include "ui/point/Chastnoe_frm.h"
#include "ui/point/DialogPlacement.h"

namespace {

const QString kFailure = QStringLiteral("Ошибка");

// What the window system delivers for the close box, Alt+F4 or the system
// menu: a close event to the platform window, outside any QWindow::close().
void PressCloseBox(QWidget* window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// The widget's activation (and its WindowActivate event) follows the
// platform window's by a few posted events.
bool WaitActive(QWidget* window) {
  return QTest::qWaitForWindowActive(window) &&
         QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The main window as the dialog sees it: entries, ticks, the current entry,
// and a record of what the dialog asked for.
class FakeHost : public PointHost {
 public:
  struct Entry {
    QString text;
    bool ticked;
  };

  std::vector<Entry> entries;
  int current = 0;
  QWidget* window = nullptr;
  Chastnoe_frm* dialog = nullptr;

  std::vector<int> currentRequests;
  std::vector<std::pair<float, float>> centres;
  std::vector<std::pair<float, float>> marks;
  int unchecks = 0;
  QRect markArea;  // global; empty: no mark
  QRect plotArea;

  // One slot per entry, as the main window keeps them.
  void Translate() const {
    F_mdl::InitF(static_cast<std::int32_t>(entries.size()) - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      F_mdl::SetF(static_cast<std::int32_t>(i), entries[i].text.toStdString());
    }
  }

  int EntryCount() const override { return static_cast<int>(entries.size()); }
  QString EntryText(int entry) const override {
    return entries.at(static_cast<std::size_t>(entry)).text;
  }
  bool EntryTicked(int entry) const override {
    return entries.at(static_cast<std::size_t>(entry)).ticked;
  }
  int CurrentEntry() const override { return current; }
  void SetCurrentEntry(int entry) override {
    currentRequests.push_back(entry);
    current = entry;
    // The list's click handling rebuilds the open dialog.
    if (dialog) dialog->SetChastnoe();
  }
  void SetCentr(float& x, float& y) override { centres.emplace_back(x, y); }
  void MarkPoint(float x, float y) override { marks.emplace_back(x, y); }
  QRect MarkArea() const override { return markArea; }
  QRect PlotArea() const override { return plotArea; }
  void UncheckChastnoe() override {
    ++unchecks;
    if (dialog) dialog->hide();
  }
  QWidget* HostWindow() override { return window; }
};

// The stand-in window, the dialog it owns, and the host; the dialog goes
// before the host it refers to.
struct Rig {
  FakeHost host;
  QWidget owner;
  QPointer<Chastnoe_frm> dialog;

  explicit Rig(std::vector<FakeHost::Entry> entries, int current = 0) {
    host.entries = std::move(entries);
    host.current = current;
    host.window = &owner;
    host.Translate();
    owner.setWindowTitle(QStringLiteral("main"));
    owner.setGeometry(60, 50, 420, 330);
    dialog = new Chastnoe_frm(host, &owner);
    host.dialog = dialog;
  }

  bool Open() {
    owner.show();
    if (!QTest::qWaitForWindowExposed(&owner)) return false;
    dialog->show();
    return WaitActive(dialog);
  }

  QComboBox* Combo1() const { return dialog->findChild<QComboBox*>(QStringLiteral("Combo1")); }
  QLineEdit* Text1() const { return dialog->findChild<QLineEdit*>(QStringLiteral("Text1")); }
  QLineEdit* Text2() const { return dialog->findChild<QLineEdit*>(QStringLiteral("Text2")); }
  QPushButton* Command2() const {
    return dialog->findChild<QPushButton*>(QStringLiteral("Command2"));
  }

  QStringList ItemTexts() const {
    QStringList texts;
    for (int i = 0; i < Combo1()->count(); ++i) texts << Combo1()->itemText(i);
    return texts;
  }

  // Replaces Text1's text the way a user does: select all, then type or paste.
  void Enter(const QString& text, bool paste = false) const {
    QTest::keyClick(Text1(), Qt::Key_A, Qt::ControlModifier);
    if (paste) {
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(Text1(), Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(Text1(), text);
    }
  }
};

std::vector<FakeHost::Entry> Ticked(const QStringList& formulas) {
  std::vector<FakeHost::Entry> entries;
  for (const QString& formula : formulas) entries.push_back({formula, true});
  return entries;
}

const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

}  // namespace

class PointDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void look();
  void controlPlace_data();
  void controlPlace();
  void centredOnOwnerOnlyAtFirstShowing();
  void choiceOnShowing_data();
  void choiceOnShowing();
  void activationRebuilds();
  void valueAtTypedX_data();
  void valueAtTypedX();
  void editInTheMiddle_data();
  void editInTheMiddle();
  void choosingItemMakesItCurrent();
  void recentres_data();
  void recentres();
  void recentringRefused_data();
  void recentringRefused();
  void closing_data();
  void closing();
  void placementClearOf_data();
  void placementClearOf();
  void stepsAsideFromTheMark();

 private:
  int beeps_ = 0;
};

void PointDialogTest::init() {
  beeps_ = 0;
  ui::SetBeepHandler([this] { ++beeps_; });
  QLocale::setDefault(kPointLocale);
}

void PointDialogTest::cleanup() {
  ui::SetBeepHandler({});
  QLocale::setDefault(kPointLocale);
}

void PointDialogTest::look() {
  Rig rig(Ticked({"Sin(x)"}));
  QVERIFY(rig.Open());
  Chastnoe_frm* dialog = rig.dialog;
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Частное значение"));
  QCOMPARE(dialog->size(), QSize(166, 96));  // 2490 x 1440 twips
  QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
  QVERIFY(!dialog->isModal());
  QCOMPARE(dialog->parentWidget(), &rig.owner);
  QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
  QVERIFY(rig.Command2()->isDefault());
  QVERIFY(!rig.Combo1()->isEditable());
  QVERIFY(rig.Text2()->isReadOnly());
  QCOMPARE(rig.Text2()->palette().color(QPalette::Base),
           rig.Text2()->palette().color(QPalette::Button));
}

void PointDialogTest::controlPlace_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");
  // Twips divided by 15.
  QTest::newRow("Label1") << "Label1" << QRect(8, 8, 49, 17) << "F:";
  QTest::newRow("Combo1") << "Combo1" << QRect(24, 4, 137, 21) << QString();
  QTest::newRow("Label2") << "Label2" << QRect(8, 28, 25, 17) << "X:";
  QTest::newRow("Text1") << "Text1" << QRect(24, 26, 137, 19) << "0";
  QTest::newRow("Label3") << "Label3" << QRect(8, 48, 25, 17) << "Y:";
  QTest::newRow("Text2") << "Text2" << QRect(24, 46, 137, 19) << QString();
  QTest::newRow("Command2") << "Command2" << QRect(8, 68, 153, 25)
                            << QStringLiteral("Показать на графике");
}

void PointDialogTest::controlPlace() {
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  // Before the first showing, which fills Combo1 and Text2.
  Rig rig(Ticked({"Sin(x)"}));
  QWidget* control = rig.dialog->findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->geometry(), place);
  if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
  if (auto* field = qobject_cast<QLineEdit*>(control)) QCOMPARE(field->text(), caption);
  if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
  if (auto* combo = qobject_cast<QComboBox*>(control)) QCOMPARE(combo->count(), 0);
}

void PointDialogTest::centredOnOwnerOnlyAtFirstShowing() {
  Rig rig(Ticked({"Sin(x)"}));
  QVERIFY(rig.Open());
  const QPoint offset = rig.dialog->geometry().center() - rig.owner.geometry().center();
  QVERIFY2(offset.manhattanLength() <= 2,
           qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));

  const QPoint first = rig.dialog->pos();
  rig.dialog->hide();
  rig.owner.move(rig.owner.pos() + QPoint(150, 90));
  rig.dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
  QCOMPARE(rig.dialog->pos(), first);
}

void PointDialogTest::choiceOnShowing_data() {
  QTest::addColumn<QStringList>("formulas");
  QTest::addColumn<QList<bool>>("ticks");
  QTest::addColumn<int>("current");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QList<int>>("numbers");
  QTest::addColumn<int>("chosen");
  QTest::addColumn<QString>("text2");

  QTest::newRow("Sin(x) ticked and current")
      << QStringList{"Sin(x)"} << QList<bool>{true} << 0 << QStringList{" y = Sin(x)"}
      << QList<int>{0} << 0 << "0";
  QTest::newRow("only ticked entries, numbered by entry")
      << QStringList{"Cos(x)", "x^2", "Sin(x)"} << QList<bool>{true, false, true} << 2
      << QStringList{" y = Cos(x)", " y = Sin(x)"} << QList<int>{0, 2} << 1 << "0";
  QTest::newRow("same text twice: the current entry's item")
      << QStringList{"Cos(x)", "Cos(x)"} << QList<bool>{true, true} << 1
      << QStringList{" y = Cos(x)", " y = Cos(x)"} << QList<int>{0, 1} << 1 << "1";
  QTest::newRow("current entry not ticked: nothing chosen")
      << QStringList{"Sin(x)", "Cos(x)"} << QList<bool>{true, false} << 1
      << QStringList{" y = Sin(x)"} << QList<int>{0} << -1 << kFailure;
  QTest::newRow("no entry ticked") << QStringList{"Sin(x)"} << QList<bool>{false} << 0
                                   << QStringList{} << QList<int>{} << -1 << kFailure;
}

void PointDialogTest::choiceOnShowing() {
  QFETCH(QStringList, formulas);
  QFETCH(QList<bool>, ticks);
  QFETCH(int, current);
  QFETCH(QStringList, items);
  QFETCH(QList<int>, numbers);
  QFETCH(int, chosen);
  QFETCH(QString, text2);

  std::vector<FakeHost::Entry> entries;
  for (qsizetype i = 0; i < formulas.size(); ++i) entries.push_back({formulas.at(i), ticks.at(i)});
  Rig rig(std::move(entries), current);
  QVERIFY(rig.Open());

  QCOMPARE(rig.ItemTexts(), items);
  QList<int> shownNumbers;
  for (int i = 0; i < rig.Combo1()->count(); ++i) shownNumbers << rig.Combo1()->itemData(i).toInt();
  QCOMPARE(shownNumbers, numbers);
  QCOMPARE(rig.Combo1()->currentIndex(), chosen);
  QCOMPARE(rig.Text1()->text(), QStringLiteral("0"));
  QCOMPARE(rig.Text2()->text(), text2);
  QCOMPARE(rig.Command2()->isEnabled(), text2 != kFailure);
  // Refilling the list is not a choice of the user's.
  QVERIFY(rig.host.currentRequests.empty());
}

void PointDialogTest::activationRebuilds() {
  Rig rig({{"Sin(x)", true}, {"Cos(x)", false}});
  QVERIFY(rig.Open());
  QCOMPARE(rig.ItemTexts(), QStringList{" y = Sin(x)"});

  // Ticking in the main window does not reach the dialog until it is activated.
  rig.owner.activateWindow();
  QVERIFY(WaitActive(&rig.owner));
  rig.host.entries[1].ticked = true;
  rig.host.current = 1;
  QCOMPARE(rig.ItemTexts(), QStringList{" y = Sin(x)"});

  rig.dialog->activateWindow();
  QVERIFY(WaitActive(rig.dialog));
  QCOMPARE(rig.ItemTexts(), (QStringList{" y = Sin(x)", " y = Cos(x)"}));
  QCOMPARE(rig.Combo1()->currentIndex(), 1);
  QCOMPARE(rig.Text2()->text(), QStringLiteral("1"));
}

void PointDialogTest::valueAtTypedX_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("formula");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("paste");
  QTest::addColumn<QString>("text1");
  QTest::addColumn<double>("y");  // shown in the general form when text2 is empty
  QTest::addColumn<QString>("text2");

  const double sine = std::sin(1.5);
  QTest::newRow("point locale: 1,5 becomes 1.5") << kPointLocale << "Sin(x)"
                                                 << "1,5" << false << "1.5" << sine << QString();
  QTest::newRow("comma locale: 1,5 becomes 1.5") << kCommaLocale << "Sin(x)"
                                                 << "1,5" << false << "1.5" << sine << QString();
  QTest::newRow("pasted text loses every comma") << kPointLocale << "x"
                                                 << "2,5,1" << true << "2.5.1" << 2.5 << QString();
  QTest::newRow("negative value, comma locale") << kCommaLocale << "x-4"
                                                << "1,25" << false << "1.25" << -2.75 << QString();
  QTest::newRow("not a number counts as 0") << kPointLocale << "Cos(x)"
                                            << "abc" << false << "abc" << 1.0 << QString();
  QTest::newRow("leading number before other text")
      << kPointLocale << "x"
      << "2.5 abc" << false << "2.5 abc" << 2.5 << QString();
  QTest::newRow("point locale: small value shown fixed")
      << kPointLocale << "x"
      << "1E-7" << false << "1E-7" << 0.0 << "0.000000100000000";
  QTest::newRow("comma locale: small value shown fixed")
      << kCommaLocale << "x"
      << "1E-7" << false << "1E-7" << 0.0 << "0,000000100000000";
  QTest::newRow("comma locale: typed comma in an exponent form")
      << kCommaLocale << "x"
      << "1,5E-7" << false << "1.5E-7" << 0.0 << "0,000000150000000";
  QTest::newRow("negative small value shown fixed")
      << kPointLocale << "x"
      << "-1E-7" << false << "-1E-7" << 0.0 << "-0.000000100000000";
  QTest::newRow("negative zero shown without a sign") << kPointLocale << "Sin(x)"
                                                      << "-0" << false << "-0" << 0.0 << "0";
  QTest::newRow("negative value rounding to zero shown without a sign")
      << kCommaLocale << "x"
      << "-1E-20" << false << "-1E-20" << 0.0 << "0,000000000000000";
  QTest::newRow("large value shown fixed")
      << kPointLocale << "x"
      << "1E20" << false << "1E20" << 0.0 << "100000000000000000000.000000000000000";
  QTest::newRow("logarithm of -1") << kPointLocale << "Ln(x)"
                                   << "-1" << false << "-1" << 0.0 << kFailure;
  QTest::newRow("division by zero") << kPointLocale << "1/x"
                                    << "0" << false << "0" << 0.0 << kFailure;
  QTest::newRow("x beyond the double range") << kPointLocale << "x"
                                             << "1E400" << false << "1E400" << 0.0 << kFailure;
  QTest::newRow("value rounded past the double limit")
      << kPointLocale << "x"
      << "1.7976931348623157E308" << false << "1.7976931348623157E308" << 0.0 << kFailure;
}

void PointDialogTest::valueAtTypedX() {
  QFETCH(QLocale, locale);
  QFETCH(QString, formula);
  QFETCH(QString, typed);
  QFETCH(bool, paste);
  QFETCH(QString, text1);
  QFETCH(double, y);
  QFETCH(QString, text2);

  QLocale::setDefault(locale);
  if (text2.isEmpty()) text2 = ui::FormatGeneral(y);
  Rig rig(Ticked({formula}));
  QVERIFY(rig.Open());
  rig.Enter(typed, paste);

  QCOMPARE(rig.Text1()->text(), text1);
  QCOMPARE(rig.Text1()->cursorPosition(), static_cast<int>(text1.size()));
  QCOMPARE(rig.Text2()->text(), text2);
  QCOMPARE(rig.Command2()->isEnabled(), text2 != kFailure);

  // A good value afterwards enables the button again.
  rig.Enter(QStringLiteral("1"));
  QVERIFY(rig.Command2()->isEnabled());
  QVERIFY(rig.Text2()->text() != kFailure);
}

void PointDialogTest::editInTheMiddle_data() {
  QTest::addColumn<int>("rightMoves");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("text1");
  QTest::newRow("sign before the number") << 0 << "-"
                                          << "-15";
  QTest::newRow("comma between the digits") << 1 << ","
                                            << "1.5";
}

void PointDialogTest::editInTheMiddle() {
  QFETCH(int, rightMoves);
  QFETCH(QString, typed);
  QFETCH(QString, text1);

  Rig rig(Ticked({"x"}));
  QVERIFY(rig.Open());
  rig.Enter(QStringLiteral("15"));
  QTest::keyClick(rig.Text1(), Qt::Key_Home);
  for (int i = 0; i < rightMoves; ++i) QTest::keyClick(rig.Text1(), Qt::Key_Right);
  QTest::keyClicks(rig.Text1(), typed);
  QCOMPARE(rig.Text1()->text(), text1);
  QCOMPARE(rig.Text1()->cursorPosition(), static_cast<int>(text1.size()));
  QCOMPARE(rig.Text2()->text(), text1);
}

void PointDialogTest::choosingItemMakesItCurrent() {
  Rig rig(Ticked({"Sin(x)", "Cos(x)", "x"}));
  QVERIFY(rig.Open());
  rig.Enter(QStringLiteral("2"));

  QTest::keyClick(rig.Combo1(), Qt::Key_Down);
  QCOMPARE(rig.host.currentRequests, std::vector<int>{1});
  QCOMPARE(rig.host.current, 1);
  QCOMPARE(rig.Combo1()->currentText(), QStringLiteral(" y = Cos(x)"));
  QCOMPARE(rig.Text2()->text(), ui::FormatGeneral(std::cos(2.0)));

  QTest::keyClick(rig.Combo1(), Qt::Key_End);
  QCOMPARE(rig.host.currentRequests, (std::vector<int>{1, 2}));
  QCOMPARE(rig.Combo1()->currentText(), QStringLiteral(" y = x"));
  QCOMPARE(rig.Text2()->text(), QStringLiteral("2"));
  QCOMPARE(rig.Text1()->text(), QStringLiteral("2"));
}

void PointDialogTest::recentres_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("formula");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("enterKey");
  QTest::addColumn<float>("x");
  QTest::addColumn<float>("y");

  QTest::newRow("x 2, y 3 by click") << kPointLocale << "x+1"
                                     << "2" << false << 2.0F << 3.0F;
  QTest::newRow("x 2, y 3 by Enter") << kPointLocale << "x+1"
                                     << "2" << true << 2.0F << 3.0F;
  QTest::newRow("comma in the value read back") << kCommaLocale << "x/2"
                                                << "3" << false << 3.0F << 1.5F;
  QTest::newRow("fixed form read back")
      << kCommaLocale << "x"
      << "1E-7" << false << static_cast<float>(1e-7) << static_cast<float>(1e-7);
  QTest::newRow("negative point") << kPointLocale << "x*x*x"
                                  << "-1.5" << false << -1.5F << -3.375F;
}

void PointDialogTest::recentres() {
  QFETCH(QLocale, locale);
  QFETCH(QString, formula);
  QFETCH(QString, typed);
  QFETCH(bool, enterKey);
  QFETCH(float, x);
  QFETCH(float, y);

  QLocale::setDefault(locale);
  Rig rig(Ticked({formula}));
  QVERIFY(rig.Open());
  rig.Enter(typed);
  QVERIFY(rig.Command2()->isEnabled());
  if (enterKey) {
    QTest::keyClick(rig.Text1(), Qt::Key_Return);
  } else {
    QTest::mouseClick(rig.Command2(), Qt::LeftButton);
  }
  QCOMPARE(rig.host.centres.size(), std::size_t{1});
  QCOMPARE(rig.host.centres.front().first, x);
  QCOMPARE(rig.host.centres.front().second, y);
  QCOMPARE(beeps_, 0);
}

void PointDialogTest::recentringRefused_data() {
  QTest::addColumn<QString>("formula");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("beeps");

  QTest::newRow("x and y beyond single") << "x"
                                         << "1E39" << 1;
  QTest::newRow("x beyond single, y within") << "x-x"
                                             << "-1E39" << 1;
  QTest::newRow("y beyond single, x within") << "x*x"
                                             << "1E20" << 1;
  QTest::newRow("no value: the button is disabled") << "Ln(x)"
                                                    << "-1" << 0;
}

void PointDialogTest::recentringRefused() {
  QFETCH(QString, formula);
  QFETCH(QString, typed);
  QFETCH(int, beeps);

  Rig rig(Ticked({formula}));
  QVERIFY(rig.Open());
  rig.Enter(typed);
  QCOMPARE(rig.Command2()->isEnabled(), beeps > 0);
  QTest::mouseClick(rig.Command2(), Qt::LeftButton);
  QTest::keyClick(rig.Text1(), Qt::Key_Return);
  QCOMPARE(beeps_, 2 * beeps);
  QVERIFY(rig.host.centres.empty());
}

enum class CloseWay { CloseBox, OwnerClosing, ProgramClose, EscapeKey };

void PointDialogTest::closing_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("unchecks");
  QTest::addColumn<bool>("visible");
  QTest::newRow("close box only unticks the toggle")
      << static_cast<int>(CloseWay::CloseBox) << 1 << false;
  QTest::newRow("owner closing proceeds") << static_cast<int>(CloseWay::OwnerClosing) << 0 << false;
  QTest::newRow("program close proceeds") << static_cast<int>(CloseWay::ProgramClose) << 0 << false;
  QTest::newRow("Esc does nothing") << static_cast<int>(CloseWay::EscapeKey) << 0 << true;
}

void PointDialogTest::closing() {
  QFETCH(int, way);
  QFETCH(int, unchecks);
  QFETCH(bool, visible);

  Rig rig(Ticked({"x"}));
  QVERIFY(rig.Open());
  rig.Enter(QStringLiteral("2.5"));
  switch (static_cast<CloseWay>(way)) {
    case CloseWay::CloseBox:
      PressCloseBox(rig.dialog);
      break;
    case CloseWay::OwnerClosing:
      rig.dialog->CloseForGood();
      break;
    case CloseWay::ProgramClose:
      rig.dialog->close();
      break;
    case CloseWay::EscapeKey:
      QTest::keyClick(rig.Text1(), Qt::Key_Escape);
      break;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(rig.host.unchecks, unchecks);
  QVERIFY(!rig.dialog.isNull());
  QCOMPARE(rig.dialog->isVisible(), visible);
  QCOMPARE(rig.Text1()->text(), QStringLiteral("2.5"));

  // Shown again from the main window (the toggle on), it keeps what was typed.
  rig.owner.activateWindow();
  QVERIFY(WaitActive(&rig.owner));
  rig.dialog->show();
  rig.dialog->activateWindow();
  QVERIFY(WaitActive(rig.dialog));
  QCOMPARE(rig.Text1()->text(), QStringLiteral("2.5"));
  QCOMPARE(rig.Text2()->text(), ui::FormatGeneral(2.5));
}

QTEST_MAIN(PointDialogTest)
// Where the dialog goes: unmoved while the point is in sight; else beside
// the main window, on the screen; else in the plot's corner away from it.
void PointDialogTest::placementClearOf_data() {
  QTest::addColumn<QRect>("frame");
  QTest::addColumn<QRect>("keep");
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QPoint>("at");
  // The main window at 300,200, 500 x 400; its plot 376 x 376 at its left.
  const QRect screen(0, 0, 1280, 1024);
  const QRect covering(400, 330, 166, 96);
  const QRect mark(478, 378, 130, 30);
  QTest::newRow("point in sight: stays") << QRect(0, 0, 166, 96) << mark << screen << QPoint(0, 0);
  QTest::newRow("no mark: stays") << covering << QRect() << screen << covering.topLeft();
  QTest::newRow("right of the window") << covering << mark << screen << QPoint(800, 210);
  QTest::newRow("left of the window, the right edge near")
      << covering << mark << QRect(0, 0, 900, 1024) << QPoint(134, 210);
  QTest::newRow("below, no room at the sides")
      << covering << mark << QRect(250, 0, 600, 1024) << QPoint(301, 600);
  QTest::newRow("above, nothing below")
      << covering << mark << QRect(250, 0, 600, 650) << QPoint(301, 104);
  QTest::newRow("the screen is the window: the plot's far corner")
      << covering << mark << QRect(300, 200, 500, 400) << QPoint(301, 490);
}

void PointDialogTest::placementClearOf() {
  QFETCH(QRect, frame);
  QFETCH(QRect, keep);
  QFETCH(QRect, available);
  QFETCH(QPoint, at);
  const QRect owner(300, 200, 500, 400);
  const QRect plot(301, 210, 376, 376);
  const QPoint placed = dialog_placement::ClearOf(frame, keep, plot, owner, available);
  QCOMPARE(placed, at);
  const QRect there(placed, frame.size());
  if (!keep.isEmpty()) QVERIFY(!there.intersects(keep));
  QVERIFY(available.contains(there) || placed == frame.topLeft());
}

// "Показать на графике" with the point under the dialog: the dialog moves
// off it, onto the screen; with the point in sight it stays.
void PointDialogTest::stepsAsideFromTheMark() {
  Rig rig(Ticked({"Sin(x)"}));
  QVERIFY(rig.Open());
  const QRect screen = rig.dialog->screen()->availableGeometry();
  rig.host.plotArea = QRect(rig.owner.mapToGlobal(QPoint(0, 0)), QSize(300, 300));
  rig.host.markArea = QRect(rig.dialog->frameGeometry().center(), QSize(100, 20));
  rig.Enter(QStringLiteral("1"));
  QTest::mouseClick(rig.Command2(), Qt::LeftButton);
  QCOMPARE(rig.host.marks.size(), std::size_t{1});
  const QRect moved = rig.dialog->frameGeometry();
  QVERIFY2(!moved.intersects(rig.host.markArea),
           qPrintable(QString("%1,%2").arg(moved.x()).arg(moved.y())));
  QVERIFY(screen.contains(moved));
  rig.host.markArea = QRect(moved.bottomRight() + QPoint(20, 20), QSize(100, 20));
  QTest::mouseClick(rig.Command2(), Qt::LeftButton);
  QCOMPARE(rig.dialog->frameGeometry(), moved);
}

#include "point_test.moc"
