#include "ui/main/ListCheckStyle.h"

#include <QPalette>
#include <QStyleOptionViewItem>
#include <QWidget>

ListCheckStyle::ListCheckStyle(QWidget& list) {
  setParent(&list);
  list.setStyle(this);
}

void ListCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
  if (element != PE_IndicatorItemViewItemCheck || !item) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  QStyleOptionViewItem lighter = *item;
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    lighter.palette.setColor(group, QPalette::Window, item->palette.color(group, QPalette::Text));
  }
  QProxyStyle::drawPrimitive(element, &lighter, painter, widget);
}
