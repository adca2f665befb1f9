// The help window: one instance, read-only text, Esc hides, the close box
// destroys, the text box always fills the window.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include "ui/help/HelpText.h"
#include "ui/help/Help_frm.h"

namespace {

// 8625 x 6255 twips at 15 twips per pixel.
constexpr QSize kCreatedClientSize{575, 417};

QPlainTextEdit* TextBox(Help_frm* help) {
  return help ? help->findChild<QPlainTextEdit*>(QStringLiteral("Text1")) : nullptr;
}

int HelpWindowCount() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<Help_frm*>(w) != nullptr) ++count;
  }
  return count;
}

// What the window system delivers for the close box: a close event to the
// platform window, outside any QWindow::close().
void PressCloseBox(QWidget* window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

void FlushDeletions() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void look();
  void textCannotBeChanged_data();
  void textCannotBeChanged();
  void textCanBeCopied();
  void escapeHidesAndActivatesMainWindow();
  void showingAgainKeepsEverything();
  void closeBoxDestroysAndNextShowingStartsAfresh();
  void textFillsWindow_data();
  void textFillsWindow();
  void sizeChangedWhileMinimisedIsCaughtUp();
  void atMostOneWindow();

 private:
  Help_frm* ShowActive();
  std::unique_ptr<QWidget> mainWindow_;
};

void HelpWindowTest::init() {
  mainWindow_ = std::make_unique<QWidget>();
  mainWindow_->setWindowTitle(QStringLiteral("main"));
  mainWindow_->resize(300, 200);
  mainWindow_->show();
  QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
}

void HelpWindowTest::cleanup() {
  delete Help_frm::Existing();
  FlushDeletions();
  mainWindow_.reset();
}

Help_frm* HelpWindowTest::ShowActive() {
  Help_frm* help = Help_frm::ShowHelp(mainWindow_.get());
  if (!QTest::qWaitForWindowActive(help)) return nullptr;
  return help;
}

void HelpWindowTest::look() {
  Help_frm* help = ShowActive();
  QVERIFY(help);
  QCOMPARE(help->windowTitle(), QStringLiteral(" Справка "));
  QCOMPARE(help->parentWidget(), nullptr);
  QVERIFY(help->isWindow());
  QVERIFY(help->windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(help->windowFlags() & Qt::WindowMaximizeButtonHint);
  QCOMPARE(help->size(), kCreatedClientSize);

  QPlainTextEdit* text = TextBox(help);
  QVERIFY(text);
  QCOMPARE(text->geometry(), help->rect());
  QVERIFY(text->isReadOnly());
  QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QVERIFY(text->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
  QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(text->font().family(), QStringLiteral("Verdana"));
  QCOMPARE(text->font().pointSizeF(), 8.25);
  QString expected = ui::HelpText();
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QCOMPARE(text->toPlainText(), expected);
  QCOMPARE(text->verticalScrollBar()->value(), 0);
}

void HelpWindowTest::textCannotBeChanged_data() {
  QTest::addColumn<QTestEventList>("keys");
  QTestEventList typing;
  typing.addKeyClicks(QStringLiteral("abc"));
  QTest::newRow("typing") << typing;
  QTestEventList erasing;
  erasing.addKeyClick(Qt::Key_A, Qt::ControlModifier);
  erasing.addKeyClick(Qt::Key_Delete);
  erasing.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("erasing a selection") << erasing;
  QTestEventList pasting;
  pasting.addKeyClick(Qt::Key_V, Qt::ControlModifier);
  pasting.addKeyClick(Qt::Key_Return);
  QTest::newRow("pasting and Enter") << pasting;
  QTestEventList cutting;
  cutting.addKeyClick(Qt::Key_A, Qt::ControlModifier);
  cutting.addKeyClick(Qt::Key_X, Qt::ControlModifier);
  QTest::newRow("cutting") << cutting;
}

void HelpWindowTest::textCannotBeChanged() {
  QFETCH(QTestEventList, keys);
  QGuiApplication::clipboard()->setText(QStringLiteral("inserted"));
  Help_frm* help = ShowActive();
  QVERIFY(help);
  QPlainTextEdit* text = TextBox(help);
  const QString before = text->toPlainText();
  keys.simulate(text);
  QCOMPARE(text->toPlainText(), before);
  QVERIFY(help->isVisible());
}

void HelpWindowTest::textCanBeCopied() {
  Help_frm* help = ShowActive();
  QVERIFY(help);
  QPlainTextEdit* text = TextBox(help);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), text->toPlainText());
}

void HelpWindowTest::escapeHidesAndActivatesMainWindow() {
  Help_frm* help = ShowActive();
  QVERIFY(help);
  QTest::keyClick(TextBox(help), Qt::Key_Escape);
  QVERIFY(!help->isVisible());
  QCOMPARE(Help_frm::Existing(), help);
  QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
}

void HelpWindowTest::showingAgainKeepsEverything() {
  Help_frm* help = ShowActive();
  QVERIFY(help);
  help->resize(420, 260);
  help->move(40, 30);
  QPlainTextEdit* text = TextBox(help);
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  const int scrolled = text->verticalScrollBar()->value();
  QVERIFY(scrolled > 0);
  const QRect place = help->geometry();

  QTest::keyClick(text, Qt::Key_Escape);
  QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
  QCOMPARE(Help_frm::ShowHelp(mainWindow_.get()), help);
  QVERIFY(QTest::qWaitForWindowActive(help));
  QCOMPARE(help->geometry(), place);
  QCOMPARE(text->verticalScrollBar()->value(), scrolled);
  QCOMPARE(text->geometry(), help->rect());
}

void HelpWindowTest::closeBoxDestroysAndNextShowingStartsAfresh() {
  QPointer<Help_frm> help = ShowActive();
  QVERIFY(help);
  help->resize(420, 260);
  QTest::keyClick(TextBox(help), Qt::Key_End, Qt::ControlModifier);
  QVERIFY(TextBox(help)->verticalScrollBar()->value() > 0);

  PressCloseBox(help);
  QCOMPARE(Help_frm::Existing(), nullptr);
  QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
  FlushDeletions();
  QVERIFY(help.isNull());

  Help_frm* fresh = ShowActive();
  QVERIFY(fresh);
  QCOMPARE(fresh->size(), kCreatedClientSize);
  QCOMPARE(TextBox(fresh)->verticalScrollBar()->value(), 0);
  QCOMPARE(TextBox(fresh)->textCursor().position(), 0);
}

void HelpWindowTest::textFillsWindow_data() {
  QTest::addColumn<QSize>("size");
  QTest::newRow("wider") << QSize(760, 300);
  QTest::newRow("taller") << QSize(250, 560);
  QTest::newRow("small") << QSize(90, 60);
  QTest::newRow("one pixel") << QSize(1, 1);
}

void HelpWindowTest::textFillsWindow() {
  QFETCH(QSize, size);
  Help_frm* help = ShowActive();
  QVERIFY(help);
  help->resize(size);
  QCOMPARE(TextBox(help)->geometry(), help->rect());
  help->resize(kCreatedClientSize);
  QCOMPARE(TextBox(help)->geometry(), help->rect());
}

void HelpWindowTest::sizeChangedWhileMinimisedIsCaughtUp() {
  Help_frm* help = ShowActive();
  QVERIFY(help);
  help->showMinimized();
  QVERIFY(help->isMinimized());
  help->resize(480, 330);
  help->showNormal();
  QVERIFY(!help->isMinimized());
  QCOMPARE(TextBox(help)->geometry(), help->rect());

  // F1 on a minimised help window brings it back.
  help->showMinimized();
  QCOMPARE(Help_frm::ShowHelp(mainWindow_.get()), help);
  QVERIFY(!help->isMinimized());
  QCOMPARE(TextBox(help)->geometry(), help->rect());
}

void HelpWindowTest::atMostOneWindow() {
  Help_frm* first = ShowActive();
  QVERIFY(first);
  QCOMPARE(Help_frm::ShowHelp(mainWindow_.get()), first);
  QCOMPARE(HelpWindowCount(), 1);

  PressCloseBox(first);
  Help_frm* second = Help_frm::ShowHelp(mainWindow_.get());
  QVERIFY(second != nullptr);
  FlushDeletions();
  QCOMPARE(HelpWindowCount(), 1);
  QCOMPARE(Help_frm::Existing(), second);
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
