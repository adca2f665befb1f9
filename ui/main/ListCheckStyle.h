// F_lst's style: the desktop's own, except for the entries' check boxes.
// Styles draw a check box's outline from the window colour made darker: faint
// on a light palette, dark on dark on a dark one, where an unticked box all
// but vanishes. The outline is drawn from the text colour instead, which
// stands out from the list on every palette.
#pragma once

#include <QProxyStyle>

class ListCheckStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Owned by the list it styles.
  explicit ListCheckStyle(QWidget& list);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
