/*
 * Brings pasted text into a line edit as a single line. FormulaPaste filters the field's events,
 * and the paste key, the menu's paste item and the middle button all end in Paste(), which
 * flattens the text, inserts it and reports a cut. Text that arrives otherwise meets the
 * validator, which applies the same OneLine(); text already flattened passes through it unchanged.
 */
#include "ui/main/FormulaPaste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>
#include <memory>

#include "ui/main/StatusLine.h"

namespace formula_paste {

QString OneLine(const QString& text) {
  QString line;
  line.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // The CR of a pair is skipped and its LF gives the space: "a\r\nb" becomes "a b", while a lone
    // CR falls through and becomes a space itself.
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
    const bool breaks = c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
                        c == QChar::ParagraphSeparator || c == u'\v' || c == u'\f';
    line += breaks ? QChar(u' ') : c;
  }
  return line;
}

}  // namespace formula_paste

namespace {

// Catches what the filter does not see: a drop, or a text set by any other
// way of inserting. The field's length has already cut such a text.
class OneLineValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // QLineEdit takes back the text the validator has changed. Acceptable is returned in every
    // case, so no typing is refused here.
    input = formula_paste::OneLine(input);
    return Acceptable;
  }
};

// The paste item of a line edit's standard menu: named so by later Qt
// versions, known by its (translated) text before them.
bool IsPasteItem(const QAction& action) {
  if (action.objectName() == QStringLiteral("edit-paste")) return true;
  const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
  // The menu text may carry its key after a tab, as in "&Paste\tCtrl+V"; only the part before the
  // tab is compared.
  return action.text().section(u'\t', 0, 0) == paste;
}

}  // namespace

FormulaPaste::FormulaPaste(QLineEdit& field, StatusLine& status)
    : QObject(&field), field_(field), status_(status) {
  setObjectName(QStringLiteral("FormulaPaste"));
  // The field is parent to both the validator and this object, so both are deleted with it.
  field.setValidator(new OneLineValidator(&field));
  field.installEventFilter(this);
}

void FormulaPaste::Paste(QClipboard::Mode mode) {
  // insert() is an edit by the program, which read-only mode does not stop, hence the test here.
  if (field_.isReadOnly()) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  const QString text = formula_paste::OneLine(clipboard->text(mode));
  // An empty paste still goes on when something is selected, because insert() then deletes the
  // selection.
  if (text.isEmpty() && !field_.hasSelectedText()) return;
  // Measured before insert(), which changes both the text and the selection. The selected
  // characters count as free: with a limit of 150, 140 characters and 10 of them selected, room is
  // 20, so a paste of 25 loses 5.
  const qsizetype room = field_.maxLength() - (field_.text().size() - field_.selectedText().size());
  field_.insert(text);
  if (text.size() > room) status_.setText(formula_paste::kCutMessage);
}

bool FormulaPaste::ShowMenu(const QPoint& at) {
  // The caller owns the standard menu; the pointer keeps it alive through the blocking exec() and
  // deletes it afterwards.
  const std::unique_ptr<QMenu> menu(field_.createStandardContextMenu());
  if (!menu) return false;
  for (QAction* action : menu->actions()) {
    if (!IsPasteItem(*action)) continue;
    // Drops the field's own paste connection; with both in place, one choice would insert the text
    // twice.
    action->disconnect();
    connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
  }
  menu->exec(at);
  return true;
}

bool FormulaPaste::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &field_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        // The key is consumed even if Paste() inserted nothing, so the field does not go on to
        // paste by itself.
        return true;
      }
      break;
    case QEvent::ContextMenu:
      return ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    case QEvent::MouseButtonRelease: {
      // X11's paste of the selection, where the field would insert it itself.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QClipboard* clipboard = QGuiApplication::clipboard();
      // A release can reach the field with the pointer already outside it, hence the position
      // test. Without a selection clipboard the event goes on to the field.
      if (mouse->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection() &&
          field_.rect().contains(mouse->position().toPoint())) {
        Paste(QClipboard::Selection);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
