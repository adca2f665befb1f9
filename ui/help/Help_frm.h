// The help window: one top-level window without owner showing the fixed help
// text. F1 in the main window shows it; Esc hides it; its close box destroys
// it, so the next showing starts afresh at the top of the text.
#pragma once

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QEvent;
class QPlainTextEdit;
class QResizeEvent;

class Help_frm : public QWidget {
  Q_OBJECT

 public:
  // Creates the window when there is none, shows it when hidden or
  // minimised and brings it to the front. The main window given is the one
  // that gets activated when the help window is hidden or closed.
  static Help_frm* ShowHelp(QWidget* mainWindow);

  // The window, when one exists.
  static Help_frm* Existing();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  Help_frm();
  void FitText();
  void ActivateMainWindow();

  QPlainTextEdit* Text1 = nullptr;
  QPointer<QWidget> mainWindow_;
};
