// Status_lbl: the one-line message area along the bottom of the main window.
// It always holds the whole message as its text; a message wider than the
// line is drawn cut with "…" and shown whole in the line's tooltip. The text
// can be selected with the mouse and copied, all of it even when cut. Every
// new message that the user did not make is told to screen readers, once,
// without moving the focus; the echo of the user's own typing and dragging
// changes the text silently.
#pragma once

#include <QLabel>

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  StatusLine(const QString& text, QWidget* parent);

  // Every writer reaches the line through this class, so the tooltip follows
  // each message. A message: a result, an error, a prompt.
  void setText(const QString& text);
  // The user's own typing, or the interval of their drag or keys, shown
  // back: not told.
  void ShowEcho(const QString& text);

  // The message as drawn: the whole text, or its cut form.
  QString ShownText() const;
  bool Elided() const { return ShownText() != text(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FollowWidth();
  void KeepSelectionQuiet();
  void Show(const QString& text, bool told);
  void Announce(const QString& old);
};
