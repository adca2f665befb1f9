#include "ui/main/StatusLine.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "ui/common/Accessibility.h"

StatusLine::StatusLine(const QString& text, QWidget* parent) : QLabel(parent) {
  ui::PresentAsStatusLine(*this);
  QLabel::setText(text);
  // Formula texts and messages are shown as typed, never as markup.
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  KeepSelectionQuiet();
  FollowWidth();
}

// The selection is kept by a text document inside the label, which tells
// screen readers of every new text it is given as a removal of blanks and an
// insertion, besides the line's own announcement and for the echoes too.
// Its only use of the document's change signal is that telling.
void StatusLine::KeepSelectionQuiet() {
  for (QTextDocument* document : findChildren<QTextDocument*>()) {
    if (document->parent() && document->parent() != this) {
      QObject::disconnect(document, SIGNAL(contentsChange(int, int, int)), document->parent(),
                          nullptr);
    }
  }
}

void StatusLine::setText(const QString& text) { Show(text, true); }

void StatusLine::ShowEcho(const QString& text) { Show(text, false); }

void StatusLine::Show(const QString& text, bool told) {
  const QString old = QLabel::text();
  // The label has a name of its own for screen readers (see
  // PresentAsStatusLine), so setting its text raises no change of name.
  QLabel::setText(text);
  FollowWidth();
  if (told && text != old) Announce(old);
}

// Results and errors arrive here while the focus stays where the user works:
// the label's own change of name is spoken only for the focused object, so
// the message goes out as text replacing the whole old text, and as an alert
// for readers that speak alerts.
void StatusLine::Announce(const QString& old) {
  if (!QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent update(this, 0, old, text());
  QAccessible::updateAccessibility(&update);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

QString StatusLine::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void StatusLine::FollowWidth() {
  const QString tip = Elided() ? text() : QString();
  if (toolTip() != tip) setToolTip(tip);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  FollowWidth();
}

void StatusLine::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FollowWidth();
}

void StatusLine::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  // The label lays out the whole text for the mouse; the cut form starts
  // with the same characters at the same places, so a selection made on it
  // is drawn over the same characters, "…" standing for the rest.
  QTextLayout layout(shown, font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  const QRect room = contentsRect();
  line.setLineWidth(room.width());
  layout.endLayout();

  QList<QTextLayout::FormatRange> selection;
  if (hasSelectedText()) {
    // The characters before "…" (which may be three points in a font without it).
    const QString whole = text();
    int cut = 0;
    while (cut < shown.size() && cut < whole.size() && shown[cut] == whole[cut]) ++cut;
    const auto shownEnd = static_cast<int>(shown.size());
    const int start = selectionStart();
    const int end = start + static_cast<int>(selectedText().size());
    if (start < cut || end > cut) {
      QTextLayout::FormatRange range;
      range.start = std::min(start, cut);
      range.length = (end > cut ? shownEnd : end) - range.start;
      range.format.setBackground(palette().brush(QPalette::Highlight));
      range.format.setForeground(palette().brush(QPalette::HighlightedText));
      selection.append(range);
    }
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const double top = room.top() + (room.height() - line.height()) / 2.0;
  layout.draw(&painter, QPointF(room.left(), top), selection);
}
