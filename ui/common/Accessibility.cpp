#include "ui/common/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace {

// Mark a widget shown without its children, a button whose tooltip says no
// more than its name, and the label that carries a window's messages.
constexpr char kWithoutChildren[] = "plotiksWithoutChildren";
constexpr char kNoTipDescription[] = "plotiksNoTipDescription";
constexpr char kStatusLine[] = "plotiksStatusLine";

// A widget whose children are left out of the tree: one drawn object.
class WithoutChildren : public QAccessibleWidget {
 public:
  explicit WithoutChildren(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Canvas) {}

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// A button as Qt presents it (pressed, or toggled when checkable), except
// that its description is only the one set, never the tooltip in its place.
class ButtonWithoutTip : public QAccessibleWidget {
 public:
  explicit ButtonWithoutTip(QAbstractButton* button)
      : QAccessibleWidget(button,
                          button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Description) return widget()->accessibleDescription();
    return QAccessibleWidget::text(which);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const auto* button = static_cast<const QAbstractButton*>(widget());
    state.checkable = button->isCheckable();
    state.checked = button->isChecked();
    state.pressed = button->isDown();
    return state;
  }
  QStringList actionNames() const override {
    if (!widget()->isEnabled()) return QAccessibleWidget::actionNames();
    return QStringList{Own()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == Own() && widget()->isEnabled()) {
      static_cast<QAbstractButton*>(widget())->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  QString Own() const {
    return static_cast<const QAbstractButton*>(widget())->isCheckable() ? toggleAction()
                                                                        : pressAction();
  }
};

// A label that carries the window's messages: a status bar named by its
// message, whose text a screen reader can read and whose changes it is told
// as text replacing text.
class StatusLineInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit StatusLineInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text which) const override {
    // The widget's own accessible name only keeps Qt from raising a change
    // of name with every text (see PresentAsStatusLine).
    if (which == QAccessible::Name || which == QAccessible::Value) {
      return Label()->text();
    }
    return QAccessibleWidget::text(which);
  }

  // The text, its selection made with the mouse; there is no caret.
  QString text(int start, int end) const override {
    return Label()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Label()->text().size()); }
  int selectionCount() const override { return Label()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = 0;
    *end = 0;
    if (index != 0 || !Label()->hasSelectedText()) return;
    *start = Label()->selectionStart();
    *end = *start + static_cast<int>(Label()->selectedText().size());
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Label()->setSelection(0, 0); }
  void setSelection(int, int start, int end) override { Label()->setSelection(start, end - start); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 private:
  QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* Interface(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (widget->property(kWithoutChildren).toBool()) return new WithoutChildren(widget);
  if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(kStatusLine).toBool()) {
    return new StatusLineInterface(label);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget);
      button && button->property(kNoTipDescription).toBool()) {
    return new ButtonWithoutTip(button);
  }
  // Qt's own widgets have their own interfaces below this class name; a
  // window made straight of QWidget gets the bare client role otherwise.
  if (className == QStringLiteral("QWidget") && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  return nullptr;
}

bool installed = false;

}  // namespace

namespace ui {

void InstallWindowRoles() {
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Interface);
}

void KeepTipOutOfDescription(QAbstractButton& button) {
  InstallWindowRoles();
  button.setProperty(kNoTipDescription, true);
}

void PresentAsStatusLine(QLabel& label) {
  InstallWindowRoles();
  label.setProperty(kStatusLine, true);
  // A label without an accessible name raises a change of name with each new
  // text, which readers hear besides the line's own announcement; its
  // interface names it by its text all the same.
  label.setAccessibleName(label.objectName().isEmpty() ? QStringLiteral("Status_lbl")
                                                       : label.objectName());
}

void PresentWithoutChildren(QWidget& widget) {
  InstallWindowRoles();
  widget.setProperty(kWithoutChildren, true);
}

}  // namespace ui
