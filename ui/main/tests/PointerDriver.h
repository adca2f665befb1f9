// Shared helpers of the pointer and command tests: mouse and wheel events on
// Picture1 at exact world points, the answering of the modal context menu,
// and a main window whose commands are chosen in that menu.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <utility>

#include "ui/main/Main_frm.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace pointer {

// Mouse events on Picture1 at logical positions with fractions. QTest's
// mouse functions take whole pixels, and at the start-up scale of 37.6
// pixels a unit most whole world points lie between two pixels; these
// events carry the exact position, so the arithmetic can be checked exactly.
class Mouse {
 public:
  explicit Mouse(PlotCanvas* canvas) : canvas_(canvas) {}

  // Where the world point lies now, in the frame of the last drawing.
  QPointF At(float x, float y) const { return canvas_->LogicalAt(x, y); }

  void Press(Qt::MouseButton button, QPointF at) {
    held_ |= button;
    Send(QEvent::MouseButtonPress, button, at);
  }
  void Move(QPointF at) { Send(QEvent::MouseMove, Qt::NoButton, at); }
  void Release(Qt::MouseButton button, QPointF at) {
    held_ &= ~Qt::MouseButtons(button);
    Send(QEvent::MouseButtonRelease, button, at);
  }
  void Click(Qt::MouseButton button, QPointF at) {
    Press(button, at);
    Release(button, at);
  }
  // Press at `from`, the moves in `steps` equal parts, release at `to`.
  void Drag(Qt::MouseButton button, QPointF from, QPointF to, int steps = 1) {
    Press(button, from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * i / steps);
    Release(button, to);
  }

  // A turn of the wheel by `delta` eighths of a degree (120 a notch; positive
  // away from the user) with the pointer at `at` on Picture1 and the buttons
  // held. `inverted`: the desktop reverses the reported delta (natural
  // scrolling), so the event carries -delta and says so.
  void Wheel(QPointF at, int delta, bool inverted = false) {
    WheelOver(canvas_, at, delta, held_, inverted);
  }
  // The same over any control. The event comes as the window system's do: to
  // the control under the pointer, at a whole pixel, and spontaneous, which
  // is what lets it travel on to the parents when the control leaves it
  // (sendEvent would take that mark away).
  static void WheelOver(QWidget* widget, QPointF at, int delta, Qt::MouseButtons held,
                        bool inverted = false) {
    const QPointF pixel = at.toPoint();
    QWheelEvent event(pixel, widget->mapToGlobal(pixel), QPoint(),
                      QPoint(0, inverted ? -delta : delta), held, Qt::NoModifier, Qt::NoScrollPhase,
                      inverted);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
  }
  void WheelOver(QWidget* widget, QPointF at, int delta) const {
    WheelOver(widget, at, delta, held_);
  }

  Qt::MouseButtons Held() const { return held_; }

 private:
  void Send(QEvent::Type type, Qt::MouseButton button, QPointF at) {
    QMouseEvent event(type, at, canvas_->mapToGlobal(at), button, held_, Qt::NoModifier);
    QApplication::sendEvent(canvas_, &event);
  }

  PlotCanvas* canvas_;
  Qt::MouseButtons held_ = Qt::NoButton;
};

// Answers the context menu that the end of a selection pops up. A timer
// that fires inside the popup's own event loop finds the open menu and
// clicks the items named in the path in turn, waiting for each submenu to
// open, or dismisses the menu with Esc when the path is empty. What the
// window showed while the menu was open is recorded.
class PopupAnswer {
 public:
  // Window state seen when the first menu opened.
  struct Seen {
    QString status;
    bool line1Visible = false;
    bool line2Visible = false;
    QPoint menuPos;
    QStringList titles;  // texts of the visible items of the top menu
  };

  PopupAnswer(Main_frm& window, QStringList path) : window_(window), path_(std::move(path)) {
    timer_.setInterval(kTickMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  ~PopupAnswer() { timer_.stop(); }
  PopupAnswer(const PopupAnswer&) = delete;
  PopupAnswer& operator=(const PopupAnswer&) = delete;

  int Popups() const { return popups_; }   // menus seen, submenus included
  bool GaveUp() const { return gaveUp_; }  // the path could not be followed
  const Seen& WhenShown() const { return seen_; }

 private:
  static constexpr int kTickMilliseconds = 1;
  // Ticks to wait for a submenu or for a menu to close before giving up and
  // closing whatever is open, so that a wrong path cannot hang the test.
  static constexpr int kPatienceTicks = 2000;

  void Tick() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    if (menu == answered_) {
      if (++waited_ < kPatienceTicks) return;
      gaveUp_ = true;
      CloseAll();
      return;
    }
    answered_ = menu;
    waited_ = 0;
    if (popups_++ == 0) Record(*menu);
    if (step_ >= path_.size()) {
      QTest::keyClick(menu, Qt::Key_Escape);
      return;
    }
    const QString name = path_.at(step_++);
    for (QAction* action : menu->actions()) {
      if (action->objectName() == name && action->isVisible()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    }
    gaveUp_ = true;
    CloseAll();
  }

  void Record(const QMenu& menu) {
    seen_.status = driver::Control<QLabel>(window_, "Status_lbl")->text();
    seen_.line1Visible = driver::Control<LineMarker>(window_, "Line1")->isVisible();
    seen_.line2Visible = driver::Control<LineMarker>(window_, "Line2")->isVisible();
    seen_.menuPos = menu.pos();
    for (QAction* action : menu.actions()) {
      if (action->isVisible()) seen_.titles << action->text();
    }
  }

  static void CloseAll() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  Main_frm& window_;
  QStringList path_;
  qsizetype step_ = 0;
  QTimer timer_;
  QPointer<QMenu> answered_;
  int waited_ = 0;
  int popups_ = 0;
  bool gaveUp_ = false;
  Seen seen_;
};

// The main window with the mouse on Picture1, for the tests of the context
// menu's commands.
struct MenuWindow : driver::MainWindow {
  Mouse mouse{canvas};

  // A right drag from x = a to x = b at y = 0 that follows the path in the
  // menu and dismisses whatever stays open; false when no menu opened or
  // the path was not there.
  bool Select(float a, float b, const QStringList& path) {
    PopupAnswer answer(*window, path);
    mouse.Press(Qt::RightButton, mouse.At(a, 0.0f));
    mouse.Move(mouse.At(b, 0.0f));
    mouse.Release(Qt::RightButton, mouse.At(b, 0.0f));
    return answer.Popups() >= 1 && !answer.GaveUp() && !QApplication::activePopupWidget();
  }
};

}  // namespace pointer
