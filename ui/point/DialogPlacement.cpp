#include "ui/point/DialogPlacement.h"

#include <QSize>
#include <algorithm>
#include <array>

namespace dialog_placement {
namespace {

// `at` moved the least so that a frame of `size` lies in `area` along the
// one axis, where it can.
int Within(int at, int size, int first, int last) {
  return std::max(first, std::min(at, last - size + 1));
}

}  // namespace

QPoint ClearOf(const QRect& frame, const QRect& keep, const QRect& plot, const QRect& owner,
               const QRect& available) {
  if (keep.isEmpty() || !frame.intersects(keep)) return frame.topLeft();
  const QSize size = frame.size();
  const int besideY = Within(plot.top(), size.height(), available.top(), available.bottom());
  const int besideX = Within(plot.left(), size.width(), available.left(), available.right());
  const std::array<QPoint, 4> beside = {
      QPoint(owner.right() + 1, besideY),
      QPoint(owner.left() - size.width(), besideY),
      QPoint(besideX, owner.bottom() + 1),
      QPoint(besideX, owner.top() - size.height()),
  };
  for (const QPoint& at : beside) {
    const QRect place(at, size);
    if (available.contains(place) && !place.intersects(keep)) return at;
  }
  // No room around the window: inside the plot, in the corner away from
  // the point, kept on the screen.
  const QPoint centre = keep.center();
  const int x = centre.x() < plot.center().x() ? plot.right() - size.width() + 1 : plot.left();
  const int y = centre.y() < plot.center().y() ? plot.bottom() - size.height() + 1 : plot.top();
  return QPoint(Within(x, size.width(), available.left(), available.right()),
                Within(y, size.height(), available.top(), available.bottom()));
}

}  // namespace dialog_placement
