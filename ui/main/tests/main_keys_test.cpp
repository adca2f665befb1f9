// F1 on the main window's controls and the help window it opens: which
// controls know the key, that it still reaches them, one help window at a
// time, Esc and the close box, and closing the main window.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "ui/help/Help_frm.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

namespace {

// Counts the F1 presses that reach the watched widget.
class F1Arrivals : public QObject {
 public:
  int Count() const { return count_; }

 protected:
  // Only counts: the base class returns false, so the event goes on to the watched widget as if no
  // filter were there.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      ++count_;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int count_ = 0;
};

// The help window has no parent, so it is found among the top-level widgets. Hidden ones count
// too, which exposes a second instance even when it is not on screen.
int HelpWindowCount() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) count += qobject_cast<Help_frm*>(w) ? 1 : 0;
  return count;
}

// Both halves are needed, because after Esc the window still exists but is hidden.
bool HelpShown() { return Help_frm::Existing() && Help_frm::Existing()->isVisible(); }

// What the window system delivers for the close box: a close event to the
// platform window.
void PressCloseBox(QWidget* window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// processEvents() alone does not deliver a deleteLater() posted at the same event loop level, so
// deferred deletions are sent explicitly first. The second call then handles whatever they leave
// in the queue.
void FlushDeletions() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Accepts null, so a caller can pass Existing() directly and check only the result.
QPlainTextEdit* HelpText(Help_frm* help) {
  return help ? help->findChild<QPlainTextEdit*>(QStringLiteral("Text1")) : nullptr;
}

}  // namespace

class MainKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a parent, the help window outlives the MainWindow of the test that opened it and would
  // spoil the next test's counts. Deleting null does nothing, so tests that never opened it are
  // covered as well.
  void cleanup() {
    delete Help_frm::Existing();
    FlushDeletions();
  }

  // The rows with modifiers show that these do not alter the outcome: Shift+F1 opens the help from
  // EnterF_txt and still opens nothing on Del_cmnd.
  void f1_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");
    // Declared as the flags type because QTest checks each value against its column's type; a bare
    // Qt::NoModifier is the enum, not the flags.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("F_lst") << "F_lst" << none << true;
    QTest::newRow("EnterF_txt") << "EnterF_txt" << none << true;
    QTest::newRow("Picture1") << "Picture1" << none << true;
    QTest::newRow("Mas_txt") << "Mas_txt" << none << true;
    QTest::newRow("Run_cmnd") << "Run_cmnd" << none << true;
    QTest::newRow("CentrOsei_cmnd") << "CentrOsei_cmnd" << none << true;
    QTest::newRow("BestVid_check") << "BestVid_check" << none << true;
    QTest::newRow("Add_cmnd") << "Add_cmnd" << none << true;
    QTest::newRow("Shift+F1 in EnterF_txt")
        << "EnterF_txt" << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+F1 on Picture1")
        << "Picture1" << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("Alt+F1 in F_lst") << "F_lst" << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Ctrl+Shift+F1 on Add_cmnd")
        << "Add_cmnd" << (Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Del_cmnd") << "Del_cmnd" << none << false;
    QTest::newRow("Setka_check") << "Setka_check" << none << false;
    QTest::newRow("Linii_check") << "Linii_check" << none << false;
    QTest::newRow("Chastnoe_check") << "Chastnoe_check" << none << false;
    QTest::newRow("Shift+F1 on Del_cmnd")
        << "Del_cmnd" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
  }
  void f1() {
    QFETCH(QString, name);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* control = f.window->findChild<QWidget*>(name);
    QVERIFY(control);
    F1Arrivals arrivals;
    // The filter sits on the main window, not on the control. A key press gets there only by being
    // ignored by the control and handed up the parent chain, so a count of 1 means it was passed
    // on exactly once.
    f.window->installEventFilter(&arrivals);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1, modifiers);

    QCOMPARE(HelpShown(), opens);
    QCOMPARE(HelpWindowCount(), opens ? 1 : 0);
    if (opens) QCOMPARE(Help_frm::Existing()->parentWidget(), nullptr);
    // The control saw the key and, having no use for it, passed it on.
    QCOMPARE(arrivals.Count(), 1);
    f.window->removeEventFilter(&arrivals);
    // The key must leave the formula as it was and not mark it as edited.
    QCOMPARE(f.field->text(), QStringLiteral("Sin(x)"));
    QVERIFY(!f.State().FEdited);
  }

  void otherKeysOpenNothing() {
    MainWindow f;
    QVERIFY(f.Ready());
    QLineEdit* field = f.field;
    QTest::keyClick(field, Qt::Key_F2);
    QTest::keyClick(field, Qt::Key_Help);
    // Stricter than HelpShown(): a help window created but left hidden would fail here too.
    QVERIFY(!Help_frm::Existing());
  }

  // Picture1 takes the focus when clicked, and F1 typed then reaches it.
  void f1AfterClickingThePlot() {
    MainWindow f;
    QVERIFY(f.Ready());
    auto* picture = f.canvas;
    QVERIFY(picture->focusPolicy() & Qt::ClickFocus);
    // Click and key go to the platform window, so Qt itself picks the receiver, by position for
    // the click and by focus for the key. Sending them straight to the canvas would prove nothing
    // about focus.
    QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {},
                      picture->mapTo(f.window.get(), picture->rect().center()));
    QCOMPARE(QApplication::focusWidget(), picture);
    QTest::keyClick(f.window->windowHandle(), Qt::Key_F1);
    QVERIFY(HelpShown());
  }

  void f1WithTheHelpOpenRaisesTheSameWindow() {
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::keyClick(f.field, Qt::Key_F1);
    QPointer<Help_frm> first = Help_frm::Existing();
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowActive(first));

    // The main window must be active again before the second F1; otherwise the help would still be
    // active from its first opening and the last check would pass without any raising.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.scale, Qt::Key_F1);
    QCOMPARE(Help_frm::Existing(), first.data());
    QCOMPARE(HelpWindowCount(), 1);
    QVERIFY(QTest::qWaitForWindowActive(first));
  }

  void escHidesAndF1ShowsTheSameAgain() {
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::keyClick(f.field, Qt::Key_F1);
    QPointer<Help_frm> help = Help_frm::Existing();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QPlainTextEdit* text = HelpText(help);
    QVERIFY(text);
    // The middle is a position that neither a fresh window nor a jump to the end would have, so
    // finding it again later shows that the text was left alone.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum() / 2);
    const int scrolled = text->verticalScrollBar()->value();
    // Guards the test itself: if the text fitted without scrolling, the value would be 0 and the
    // comparison at the end would be empty.
    QVERIFY(scrolled > 0);

    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));

    // Pressed on a different control from the first time, as the instance is shared by them all.
    QTest::keyClick(f.run, Qt::Key_F1);
    QCOMPARE(Help_frm::Existing(), help.data());
    QVERIFY(help->isVisible());
    QCOMPARE(text->verticalScrollBar()->value(), scrolled);
  }

  void closeBoxThenF1GivesAFreshWindow() {
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::keyClick(f.field, Qt::Key_F1);
    QPointer<Help_frm> first = Help_frm::Existing();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    HelpText(first)->verticalScrollBar()->setValue(HelpText(first)->verticalScrollBar()->maximum());
    PressCloseBox(first);
    // The QPointer goes null only once the deletion has been delivered, so the queue is flushed
    // before it is checked. Here the window is destroyed, whereas Esc only hides it.
    FlushDeletions();
    QVERIFY(!first);

    QTest::keyClick(f.field, Qt::Key_F1);
    Help_frm* fresh = Help_frm::Existing();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(HelpWindowCount(), 1);
    // The old window was left scrolled to its end, so 0 means that nothing was carried over.
    QCOMPARE(HelpText(fresh)->verticalScrollBar()->value(), 0);
  }

  void closingTheMainWindowClosesEveryWindow() {
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::mouseClick(f.chastnoe, Qt::LeftButton);
    // The two windows go by different routes: the dialog is a child of the main window, while the
    // help window has no parent and is not hidden by Qt along with it.
    auto* dialog = f.window->findChild<Chastnoe_frm*>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::keyClick(f.field, Qt::Key_F1);
    QVERIFY(HelpShown());

    QVERIFY(f.window->close());
    QVERIFY(!f.window->isVisible());
    QVERIFY(!dialog->isVisible());
    QVERIFY(!HelpShown());
    // Catches any other window left on screen, and the message gives its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
  }
};

QTEST_MAIN(MainKeysTest)
#include "main_keys_test.moc"
