// Text pasted or dropped into the formula field. A formula is one line, so
// line breaks and tabs become spaces (which formulas ignore) whichever way
// the text arrives; a paste that the field's length cuts short is told on
// the status line, since the lost end would otherwise go unnoticed.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

class QLineEdit;
class StatusLine;

namespace formula_paste {

// The text with every line break (CR LF as one) and every tab a space.
QString OneLine(const QString& text);

inline const QString kCutMessage =
    QStringLiteral("Формула длиннее 150 символов: конец не вставлен");

}  // namespace formula_paste

// Watches the field's paste keys, its context menu's paste and the middle
// button's paste of the selection; lives as long as the field.
class FormulaPaste : public QObject {
  Q_OBJECT

 public:
  FormulaPaste(QLineEdit& field, StatusLine& status);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paste(QClipboard::Mode mode);
  bool ShowMenu(const QPoint& at);

  QLineEdit& field_;
  StatusLine& status_;
};
