// The formula list and the entry field as the user drives them: typing,
// committing, choosing, ticking, adding and deleting, and the toggle of the
// point-value dialog.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

namespace {

// Tests look for this text after a commit that raised no error message, so it doubles as the sign
// that the status line was given back.
const QString kHelpHint = QStringLiteral("Помощь - [F1]");
const QString kNewPrompt = QStringLiteral("Введите функцию в поле для ввода");

// A window with its controls at hand.
struct Fixture : MainWindow {
  void Add() const { QTest::mouseClick(add, Qt::LeftButton); }
  void Delete() const { QTest::mouseClick(del, Qt::LeftButton); }
  // Adds an entry and types its formula behind the entry's blank; the
  // edit stays pending.
  void AddFormula(const QString& text) const {
    Add();
    Type(field, text);
  }
  // Adds an entry and commits its formula with Enter.
  void AddCommitted(const QString& text) const {
    AddFormula(text);
    PressEnter(field);
  }
  // QListWidget::item returns null for a row outside the list, so here and in Ticked the row must
  // exist; check the count first where it is in doubt.
  QString Text(int row) const { return list->item(row)->text(); }
  bool Ticked(int row) const { return list->item(row)->checkState() == Qt::Checked; }
};

// Evaluates what was last translated into the slot, not the entry's text, which is how the tests
// tell a pending edit from a committed one. y starts as NaN, so if CalcF leaves it untouched, a
// comparison with a finite number fails.
double Value(int slot, double x) {
  double y = std::nan("");
  F_mdl::CalcF(slot, x, y);
  return y;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a function of the same name ending
// in _data supplies rows. Each test builds its own Fixture and gives up if Ready() fails, so no
// test relies on entries left by another. The checks then compare three things that must agree:
// the widgets, the window's State() and the formula slots of F_mdl, where slot n belongs to list
// row n.
class MainListTest : public QObject {
  Q_OBJECT

 private slots:
  // Pasted text is one line: breaks and tabs become spaces, the entry
  // shows it on one row, and the formula translates as typed without them.
  // A paste cut at 150 characters says so; one that fits says nothing.
  void pasteIsOneLine_data() {
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("way");  // keys, menu or a drop-like insert
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("cut");
    const QString sum = QStringLiteral("sin(x) + cos(x) + \tx");
    QTest::newRow("LF, Ctrl+V") << "sin(x)\n+cos(x)"
                                << "keys"
                                << "sin(x) +cos(x)" << false;
    // CR LF counts as one break and gives one space, not two; the tab gives its own space.
    QTest::newRow("CR LF and a tab, Shift+Insert") << "sin(x)\r\n+\tcos(x)"
                                                   << "shift-insert"
                                                   << "sin(x) + cos(x)" << false;
    QTest::newRow("CR alone, the menu's paste") << "x\r+1"
                                                << "menu"
                                                << "x +1" << false;
    QTest::newRow("a text set by the program") << "x\n*2"
                                               << "set"
                                               << "x *2" << false;
    // "x+" and 145 digits make 147 characters. The break or tab becomes character 148, "+9" fills
    // 149 and 150, and the last three nines of the clip are dropped. The left(150) in the expected
    // text does the same cut.
    const QString tail = QString(145, u'1');
    QTest::newRow("151 characters, cut")
        << QStringLiteral("x+") + tail + QStringLiteral("\n+9999") << "keys"
        << (QStringLiteral("x+") + tail + QStringLiteral(" +999")).left(150) << true;
    QTest::newRow("153 characters, the menu's paste, cut")
        << QStringLiteral("x+") + tail + QStringLiteral("\t+9999") << "menu"
        << (QStringLiteral("x+") + tail + QStringLiteral(" +999")).left(150) << true;
    // 2 + 148 characters is exactly the limit, which pins the comparison: a cut at "150 or more"
    // would wrongly raise the message here.
    QTest::newRow("150 exactly, not cut") << QStringLiteral("x+") + QString(148, u'2') << "keys"
                                          << QStringLiteral("x+") + QString(148, u'2') << false;
  }
  void pasteIsOneLine() {
    QFETCH(QString, clip);
    QFETCH(QString, way);
    QFETCH(QString, field);
    QFETCH(bool, cut);
    Fixture f;
    QVERIFY(f.Ready());
    f.field->setFocus();
    // With everything selected the paste replaces the formula the window starts with; otherwise it
    // would be inserted into it and the length limit would be reached sooner.
    f.field->selectAll();
    QGuiApplication::clipboard()->setText(clip);
    if (way == "keys") {
      QTest::keySequence(f.field, QKeySequence::Paste);
    } else if (way == "shift-insert") {
      QTest::keyClick(f.field, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == "menu") {
      // Armed before the event is sent, because a menu that runs its own event loop would hold
      // sendEvent until it is closed, and nothing after that call could answer it. If no popup is
      // found the handler just returns, and the text comparison below fails.
      QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Looked up in QLineEdit's own translation context, so the match holds in whatever
        // language Qt's texts are loaded. An action's text may carry its shortcut behind a tab,
        // hence only the part before the tab is compared.
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
          if (action->text().section(u'\t', 0, 0) == paste) action->trigger();
        }
        // Triggering an action from code does not close the popup, so it is closed here.
        menu->close();
      });
      QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  f.field->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(f.field, &menuEvent);
    } else {
      f.field->setText(clip);
    }
    QCOMPARE(f.field->text(), field);
    QCOMPARE(f.Text(0), field);
    // A cut paste shows the message in place of the formula; otherwise the status line mirrors the
    // field.
    QCOMPARE(f.status->text(),
             cut ? QStringLiteral("Формула длиннее 150 символов: конец не вставлен") : field);
    PressEnter(f.field);
    QVERIFY2(!F_mdl::GetFErr(0), F_mdl::GetFErrText(0).c_str());
    QVERIFY(f.Ticked(0));
  }

  void typingCopiesIntoTheEntry() {
    Fixture f;
    QVERIFY(f.Ready());
    f.field->clear();
    const QString typed = QStringLiteral("4*cos(2*x)");
    for (int i = 0; i < typed.size(); ++i) {
      // One key at a time, with the checks inside the loop, so that the copy is proved after every
      // character and not just for the finished text.
      QTest::keyClick(f.field, typed.at(i).toLatin1());
      const QString sofar = typed.left(i + 1);
      QCOMPARE(f.Text(0), sofar);
      QCOMPARE(f.status->text(), sofar);
    }
    QVERIFY(f.window->State().FEdited);
    QVERIFY(!f.window->State().ListBusy);
    // Not translated yet: slot 0 still holds Sin(x).
    QCOMPARE(Value(0, 1.0), std::sin(1.0));
  }

  void enterCommits_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid formula") << "x^2" << true;
    QTest::newRow("missing operator") << "2x" << false;
    QTest::newRow("unknown word") << "sinus(x)" << false;
  }
  void enterCommits() {
    QFETCH(QString, formula);
    QFETCH(bool, valid);
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, formula);
    // Created after the typing, so that the count covers the commit alone.
    BeepCounter beeps;
    PressEnter(f.field);
    QVERIFY(!f.window->State().FEdited);
    QCOMPARE(f.Ticked(0), valid);
    QCOMPARE(F_mdl::GetFErr(0), !valid);
    QCOMPARE(beeps.Count(), valid ? 0 : 1);
    // A wrong formula keeps its error on the status line, with the text taken from the slot; only
    // a valid one brings back the hint.
    const QString expected =
        valid ? kHelpHint
              : QStringLiteral("Ошибка: ") + QString::fromStdString(F_mdl::GetFErrText(0));
    QCOMPARE(f.status->text(), expected);
    if (valid) QCOMPARE(Value(0, 3.0), 9.0);
  }

  void clickingAnotherEntryCommitsTheEdit_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid edit gets ticked") << "2*x" << true;
    QTest::newRow("wrong edit gets unticked silently") << "2*(x" << false;
  }
  // Committing by choosing another entry differs from Enter for a wrong formula: the entry loses
  // its tick and the slot records the error, but there is no beep and the status line shows the
  // hint.
  void clickingAnotherEntryCommitsTheEdit() {
    QFETCH(QString, formula);
    QFETCH(bool, valid);
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula(formula);
    QCOMPARE(f.window->State().CurF, 1);
    BeepCounter beeps;
    ClickEntry(f.list, 0);
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.window->State().CurF, 0);
    QVERIFY(!f.window->State().FEdited);
    QCOMPARE(f.Ticked(1), valid);
    QCOMPARE(F_mdl::GetFErr(1), !valid);
    QCOMPARE(beeps.Count(), 0);
    QCOMPARE(f.field->text(), QString("Sin(x)"));
    QCOMPARE(f.status->text(), kHelpHint);
    // Writing the chosen entry into the field is not an edit.
    QVERIFY(!f.window->State().FEdited);
    // The blank that the added entry began with stays in the list text, so "2*x" is stored as "
    // 2*x" and must still translate.
    QCOMPARE(f.Text(1), " " + formula);
    if (valid) QCOMPARE(Value(1, 4.0), 8.0);
  }

  // The row does not change here, so a commit tied only to a change of the current row would miss
  // this click.
  void clickingTheCurrentEntryCommitsTheEdit() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "x^2");
    QVERIFY(f.window->State().FEdited);
    ClickEntry(f.list, 0);
    QCOMPARE(f.list->currentRow(), 0);
    QVERIFY(!f.window->State().FEdited);
    QVERIFY(f.Ticked(0));
    QCOMPARE(Value(0, 3.0), 9.0);
    QCOMPARE(f.status->text(), kHelpHint);
  }

  // The current entry is always the highlighted one, whatever the click.
  void highlightStaysOnTheCurrentEntry_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("ctrl");  // Ctrl+click on the current entry, else the empty part
    QTest::newRow("empty part, one entry") << 1 << 0 << false;
    QTest::newRow("empty part, the second of three current") << 3 << 1 << false;
    QTest::newRow("Ctrl+click on the current entry") << 2 << 1 << true;
  }
  void highlightStaysOnTheCurrentEntry() {
    QFETCH(int, entries);
    QFETCH(int, current);
    QFETCH(bool, ctrl);
    Fixture f;
    QVERIFY(f.Ready());
    // Starts at 1 because the window already has one entry; three entries means adding "x+1" and
    // "x+2".
    for (int i = 1; i < entries; ++i) f.AddCommitted(QString("x+%1").arg(i));
    ClickEntry(f.list, current);
    QCOMPARE(f.list->currentRow(), current);
    const QString status = f.status->text();
    if (ctrl) {
      // In a single-selection list Qt lets Ctrl+click deselect the chosen item, which would leave
      // a current entry without a highlight.
      const QRect r = f.list->visualItemRect(f.list->item(current));
      QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    } else {
      const QPoint below(f.list->viewport()->width() / 2, f.list->viewport()->height() - 3);
      // Makes sure the point really lies below the last row; with more entries it could hit one,
      // and the click would test something else.
      QVERIFY(!f.list->itemAt(below));
      QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, below);
    }
    QCOMPARE(f.list->currentRow(), current);
    QCOMPARE(f.list->selectedItems(), QList<QListWidgetItem*>{f.list->item(current)});
    QCOMPARE(f.window->State().CurF, current);
    QCOMPARE(f.status->text(), status);
    // Choosing another entry afterwards moves the one highlight with it.
    const int other = (current + 1) % entries;
    // With a single entry, (0 + 1) % 1 is 0, so the same entry is clicked again; with three and
    // the second current, it is the third.
    ClickEntry(f.list, other);
    QCOMPARE(f.list->selectedItems(), QList<QListWidgetItem*>{f.list->item(other)});
  }

  void statusShowsMarkupAsTyped() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "x<b>2");
    QCOMPARE(f.status->text(), QString("x<b>2"));
    // text() returns the string as it was set even if the label renders it as markup, so the
    // format has to be checked too.
    QCOMPARE(f.status->textFormat(), Qt::PlainText);
  }

  void clickingSwapsTheRedCurve() {
    Fixture f;
    QVERIFY(f.Ready());
    // Constant formulas draw level lines, so the colour found at a height tells which entry the
    // curve belongs to.
    RetypeField(f.field, "0.5");
    PressEnter(f.field);
    f.AddCommitted("-2.5");
    {
      const Picture p(*f.window);
      QVERIFY(p.ColourNear(1.3, -2.5, kRed, 1));
      QVERIFY(p.ColourNear(1.3, 0.5, kPurple, 1));
    }
    ClickEntry(f.list, 0);
    const Picture p(*f.window);
    QVERIFY(p.ColourNear(1.3, 0.5, kRed, 1));
    QVERIFY(p.ColourNear(1.3, -2.5, kPurple, 1));
    // Finding purple nearby does not rule out red left beside it from before the click, so its
    // absence is checked separately.
    QVERIFY(!p.ColourNear(1.3, -2.5, kRed, 1));
  }

  void addAppendsABlankEntry() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Add();
    QCOMPARE(f.list->count(), 2);
    QCOMPARE(f.Text(1), QString(" "));
    QVERIFY(!f.Ticked(1));
    QCOMPARE(f.list->currentRow(), 1);
    QCOMPARE(f.window->State().CurF, 1);
    QCOMPARE(f.field->text(), QString(" "));
    // The cursor stands behind the blank, which is why AddFormula can type straight on after Add.
    QCOMPARE(f.field->cursorPosition(), 1);
    QVERIFY(f.field->hasFocus());
    QCOMPARE(f.status->text(), kNewPrompt);
    QVERIFY(F_mdl::GetFErr(1));
    QCOMPARE(QString::fromStdString(F_mdl::GetFErrText(1)), QString("Функция не задана"));
    // The earlier formula was translated anew and stays ticked.
    QVERIFY(f.Ticked(0));
    QCOMPARE(Value(0, 0.5), std::sin(0.5));
    QVERIFY(!f.window->State().ListBusy);
  }

  void addCommitsAPendingEdit_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid edit ticked") << "x-1" << true;
    QTest::newRow("wrong edit unticked with a beep") << "x--1" << false;
  }
  // Unlike a click on another entry, adding does beep for a wrong pending edit. The count of 0 for
  // "x-1" also shows that the new blank entry, itself an error in its slot, adds no beep.
  void addCommitsAPendingEdit() {
    QFETCH(QString, formula);
    QFETCH(bool, valid);
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, formula);
    BeepCounter beeps;
    f.Add();
    QVERIFY(!f.window->State().FEdited);
    QCOMPARE(f.Ticked(0), valid);
    QCOMPARE(beeps.Count(), valid ? 0 : 1);
  }

  void tickingAWrongFormulaIsRefused() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Add();
    BeepCounter beeps;
    // The fresh entry's slot holds an error, so the tick must be taken back, with one beep.
    ClickCheckBox(f.list, 1);
    QVERIFY(!f.Ticked(1));
    QCOMPARE(beeps.Count(), 1);
    QVERIFY(!f.window->State().ListBusy);
  }

  void tickingDecidesWhatIsDrawn() {
    Fixture f;
    QVERIFY(f.Ready());
    BeepCounter beeps;
    ClickCheckBox(f.list, 0);
    QVERIFY(!f.Ticked(0));
    // An unticked formula is not drawn, current or not.
    QCOMPARE(Picture(*f.window).Count(kRed), 0);
    ClickCheckBox(f.list, 0);
    QVERIFY(f.Ticked(0));
    QVERIFY(Picture(*f.window).ColourNear(1.0, std::sin(1.0), kRed));
    QCOMPARE(beeps.Count(), 0);
  }

  void addRefusedAtTheSlotLimit() {
    Fixture f;
    QVERIFY(f.Ready());
    // One entry exists from the start, so the loop adds one fewer than kMaxEntries and ends with
    // rows 0 to 255.
    for (int i = 1; i < Main_frm::kMaxEntries; ++i) f.add->click();
    QCOMPARE(f.list->count(), 256);
    QCOMPARE(f.list->currentRow(), 255);
    BeepCounter beeps;
    f.Add();
    QCOMPARE(beeps.Count(), 1);
    QCOMPARE(f.list->count(), 256);
    QCOMPARE(f.list->currentRow(), 255);
    QCOMPARE(f.window->State().CurF, 255);
    // The last slot works.
    Type(f.field, "x*3");
    PressEnter(f.field);
    QVERIFY(f.Ticked(255));
    QCOMPARE(Value(255, 2.0), 6.0);
  }

  void deletingTheOnlyEntryBeeps() {
    Fixture f;
    QVERIFY(f.Ready());
    BeepCounter beeps;
    f.Delete();
    QCOMPARE(beeps.Count(), 1);
    QCOMPARE(f.list->count(), 1);
    QCOMPARE(f.Text(0), QString("Sin(x)"));
    QVERIFY(f.Ticked(0));
  }

  // Three formulas "x", "x+1" (unticked by the user), "x+2"; one deleted.
  void deleting_data() {
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<int>("current");
    // Added entries keep the blank they start with in front of the typing.
    QTest::newRow("first: the second moves up")
        << 0 << QStringList{" x+1", " x+2"} << QList<bool>{false, true} << 0;
    QTest::newRow("middle: the third moves up")
        << 1 << QStringList{"x", " x+2"} << QList<bool>{true, true} << 1;
    QTest::newRow("last: the new last one")
        << 2 << QStringList{"x", " x+1"} << QList<bool>{true, false} << 1;
  }
  void deleting() {
    QFETCH(int, removed);
    QFETCH(QStringList, left);
    QFETCH(QList<bool>, ticks);
    QFETCH(int, current);
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "x");
    PressEnter(f.field);
    f.AddCommitted("x+1");
    f.AddCommitted("x+2");
    // The one unticked entry shows whether ticks travel with their entries: when row 0 is deleted,
    // the missing tick has to move from row 1 to row 0.
    ClickCheckBox(f.list, 1);
    QVERIFY(!f.Ticked(1));
    ClickEntry(f.list, removed);
    QCOMPARE(f.list->currentRow(), removed);

    BeepCounter beeps;
    f.Delete();
    QCOMPARE(beeps.Count(), 0);
    QCOMPARE(f.list->count(), 2);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(f.Text(i), left[i]);
      QCOMPARE(f.Ticked(i), ticks[i]);
      // Every slot was translated anew from its entry.
      const double offset = left[i] == "x" ? 0.0 : (left[i] == " x+1" ? 1.0 : 2.0);
      // Holds for the unticked entry as well, since a tick decides drawing, not translation. After
      // removing row 0, slot 0 gives 11 and slot 1 gives 12.
      QCOMPARE(Value(i, 10.0), 10.0 + offset);
    }
    QCOMPARE(f.list->currentRow(), current);
    QCOMPARE(f.window->State().CurF, current);
    QCOMPARE(f.field->text(), left[current]);
    // The whole text is selected, so typing next would replace the formula.
    QCOMPARE(f.field->selectedText(), left[current]);
    QVERIFY(f.field->hasFocus());
    QCOMPARE(f.status->text(), kHelpHint);
    QVERIFY(!f.window->State().ListBusy);
  }

  void hostChoiceRunsTheClickHandling() {
    Fixture f;
    QVERIFY(f.Ready());
    f.AddCommitted("x");
    RetypeField(f.field, "x*x");  // pending on entry 1
    PointHost& host = *f.window;
    host.SetCurrentEntry(0);
    QCOMPARE(f.list->currentRow(), 0);
    QCOMPARE(f.window->State().CurF, 0);
    QVERIFY(!f.window->State().FEdited);
    // The pending "x*x" has to land in slot 1, the entry being left, and not in slot 0, which has
    // just been chosen.
    QCOMPARE(Value(1, 3.0), 9.0);
    QCOMPARE(f.field->text(), QString("Sin(x)"));
    // Choosing the entry already current still commits a pending edit.
    RetypeField(f.field, "5");
    host.SetCurrentEntry(0);
    QVERIFY(!f.window->State().FEdited);
    QCOMPARE(Value(0, 1.0), 5.0);
    // Out of range: nothing happens.
    host.SetCurrentEntry(7);
    host.SetCurrentEntry(-1);
    QCOMPARE(f.list->currentRow(), 0);
  }

  void chastnoeToggleShowsAndHidesTheDialog() {
    Fixture f;
    QVERIFY(f.Ready());
    auto* toggle = f.chastnoe;
    RetypeField(f.field, "x+3");  // committed by the toggle
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    auto* dialog = f.window->findChild<Chastnoe_frm*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The window must stay usable beside the dialog; a modal one would block the clicks on the
    // toggle that follow.
    QVERIFY(!dialog->isModal());
    QVERIFY(!f.window->State().FEdited);
    QCOMPARE(Value(0, 1.0), 4.0);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Showing it again must reuse the first dialog, which also keeps the pointer taken above
    // valid.
    QCOMPARE(f.window->findChildren<Chastnoe_frm*>().size(), 1);
    QVERIFY(dialog->isVisible());

    // The dialog's close box turns the toggle off through its host.
    static_cast<PointHost&>(*f.window).UncheckChastnoe();
    QVERIFY(!toggle->isChecked());
    QVERIFY(!dialog->isVisible());
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainListTest)
#include "main_list_test.moc"
