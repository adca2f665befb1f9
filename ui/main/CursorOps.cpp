#include "ui/main/CursorOps.h"

#include <algorithm>
#include <cmath>

#include "ui/main/ViewOps.h"

namespace cursor_ops {
namespace {

// How far a value lies beyond [low, high]: negative below, positive above.
float Excess(float value, float low, float high) {
  if (value < low) return value - low;
  if (value > high) return value - high;
  return 0.0f;
}

// A start that keeps a length inside [0, room]; a length beyond the room
// starts at 0.
double Within(double start, double length, double room) {
  return std::max(0.0, std::min(start, room - length));
}

}  // namespace

Point Centre(const ViewState& state) {
  // In double: the sum of two large edges of one sign could overflow a single.
  const double x = (static_cast<double>(state.Xmin) + state.Xmax) / 2.0;
  const double y = (static_cast<double>(state.Ymin) + state.Ymax) / 2.0;
  return {static_cast<float>(x), static_cast<float>(y)};
}

bool Inside(const ViewState& state, Point point) {
  return point.x >= state.Xmin - state.XDop && point.x <= state.Xmax + state.XDop &&
         point.y >= state.Ymin && point.y <= state.Ymax;
}

bool Move(ViewState& state, Point& cursor, float dx, float dy) {
  const Point moved{cursor.x + dx, cursor.y + dy};
  if (!std::isfinite(moved.x) || !std::isfinite(moved.y)) return false;
  const float panX = Excess(moved.x, state.Xmin - state.XDop, state.Xmax + state.XDop);
  const float panY = Excess(moved.y, state.Ymin, state.Ymax);
  ViewState next = state;
  next.Xmin += panX;
  next.Xmax += panX;
  next.Ymin += panY;
  next.Ymax += panY;
  if (!std::isfinite(next.Xmin) || !std::isfinite(next.Xmax) || !std::isfinite(next.Ymin) ||
      !std::isfinite(next.Ymax) || !view_ops::Drawable(next)) {
    return false;
  }
  state = next;
  cursor = moved;
  // Rounding of the panned edges may leave the cursor a hair outside.
  cursor.x = std::fmin(std::fmax(cursor.x, state.Xmin - state.XDop), state.Xmax + state.XDop);
  cursor.y = std::fmin(std::fmax(cursor.y, state.Ymin), state.Ymax);
  return true;
}

QRectF ReadoutBox(QSizeF area, QPointF at, QSizeF size, const std::optional<QRectF>& avoid,
                  double clearance) {
  const double left = Within(at.x() - size.width() / 2.0, size.width(), area.width());
  const double above = at.y() - clearance - size.height();
  const double below = at.y() + clearance;
  const auto place = [&](double x, double y) {
    return QRectF(
        QPointF(Within(x, size.width(), area.width()), Within(y, size.height(), area.height())),
        size);
  };
  const auto covers = [&](const QRectF& box) { return avoid && box.intersects(*avoid); };
  const QRectF first = place(left, above < 0.0 ? below : above);
  if (!covers(first)) return first;
  const QRectF second = place(left, above < 0.0 ? above : below);
  if (!covers(second)) return second;
  // Beside what it must not cover: on the side with the room, or the left.
  const double beside =
      avoid->left() - size.width() >= 0.0 ? avoid->left() - size.width() : avoid->right();
  return place(beside, first.top());
}

}  // namespace cursor_ops
