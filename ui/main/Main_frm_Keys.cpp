// F1 opens the help window from the controls a user is likely to ask about.
// The window sees keys only after its controls, so each of them carries the
// check; the other controls leave F1 alone.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QToolButton>

#include "ui/help/Help_frm.h"
#include "ui/main/Main_frm.h"
#include "ui/plot/PlotCanvas.h"

namespace {

// Watches the key presses of the controls it is installed on. Whatever the
// modifiers, F1 shows the single help window; the key still goes on to the
// control, which handles it as usual.
class HelpKey : public QObject {
 public:
  explicit HelpKey(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      Help_frm::ShowHelp(mainWindow_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* mainWindow_;
};

}  // namespace

void Main_frm::SetUpKeys() {
  helpKey_ = new HelpKey(this);
  QWidget* const withHelp[] = {F_lst,    EnterF_txt,     Picture1,      Mas_txt,
                               Run_cmnd, CentrOsei_cmnd, BestVid_check, Add_cmnd};
  for (QWidget* control : withHelp) control->installEventFilter(helpKey_);
}
