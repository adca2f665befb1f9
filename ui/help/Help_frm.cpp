#include "ui/help/Help_frm.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include "ui/common/WindowText.h"
#include "ui/help/HelpText.h"
#include "ui/main/Twips.h"

namespace {

constexpr int kClientWidthTwips = 8625;
constexpr int kClientHeightTwips = 6255;
const QString kCaption = QStringLiteral(" Справка ");
const QString kTextName = QStringLiteral("Справка");

QPointer<Help_frm>& Instance() {
  static QPointer<Help_frm> instance;
  return instance;
}

}  // namespace

Help_frm* Help_frm::ShowHelp(QWidget* mainWindow) {
  QPointer<Help_frm>& instance = Instance();
  if (!instance) instance = new Help_frm();
  instance->mainWindow_ = mainWindow;
  if (instance->isMinimized()) {
    instance->setWindowState(instance->windowState() & ~Qt::WindowMinimized);
  }
  if (instance->isHidden()) instance->show();
  instance->raise();
  instance->activateWindow();
  return instance;
}

Help_frm* Help_frm::Existing() { return Instance(); }

Help_frm::Help_frm() : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The main window alone decides when the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(kCaption);
  // Designed size whatever the desktop's; the icon is the application's.
  setFont(ui::WindowFont());

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(ui::VerdanaFont());
  ui::NameForScreenReaders(*Text1, kTextName);
  Text1->setReadOnly(true);
  Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setPlainText(ui::HelpText());
  Text1->installEventFilter(this);

  resize(twips::ToPixels(kClientWidthTwips), twips::ToPixels(kClientHeightTwips));
  FitText();
}

bool Help_frm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Text1 && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Hidden, not closed: text, size, place and scroll stay for the next F1.
    hide();
    ActivateMainWindow();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void Help_frm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!isMinimized()) FitText();
}

void Help_frm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // A size change while minimised was skipped; catch up on restoring.
  if (e->type() == QEvent::WindowStateChange && !isMinimized()) FitText();
}

void Help_frm::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  if (!e->isAccepted()) return;
  // Forget the window now: its deletion is deferred, and a showing before
  // then must make a fresh one.
  if (Instance() == this) Instance() = nullptr;
  hide();
  ActivateMainWindow();
}

void Help_frm::FitText() {
  // Each side that the client area cannot give is left as it was.
  QRect place = Text1->geometry();
  place.moveTopLeft(QPoint(0, 0));
  if (width() > 0) place.setWidth(width());
  if (height() > 0) place.setHeight(height());
  Text1->setGeometry(place);
}

void Help_frm::ActivateMainWindow() {
  if (mainWindow_) mainWindow_->activateWindow();
}
