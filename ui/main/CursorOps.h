// The arithmetic of the plot's gestures on the view state alone: where the
// keyboard cursor starts, how far a key moves it, the pan that keeps it
// inside the view, and where the readout goes so that it stays inside the
// plotting area. The view shows x from Xmin - XDop to
// Xmax + XDop and y from Ymin to Ymax.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "ui/main/ViewState.h"

namespace cursor_ops {

// An arrow key moves the cursor by this share of the scale Mas, on either
// axis (the axes have equal scales); with Ctrl, by one pixel's width.
inline constexpr float kStepsPerSpan = 20.0f;

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// The centre of the view.
Point Centre(const ViewState& state);

// Whether the point lies in the view, edges included.
bool Inside(const ViewState& state, Point point);

// Moves the cursor by (dx, dy). Where it would leave the view, the view pans
// by the excess (all four edges by the same offsets), so that the cursor
// stops on the edge. False, and nothing changes, when the cursor or the
// panned view would not be finite singles or the view could not be drawn.
bool Move(ViewState& state, Point& cursor, float dx, float dy);

// Where a readout of `size` goes for a point `at` of an area of `area`, all
// in pixels: centred above the point with its bottom edge `clearance` above
// it; moved in where that would cross the left or right edge; as far below
// the point where it would cross the top edge or cover `avoid` (and beside
// `avoid` when both sides cover it); inside the area in any case, from its
// top-left corner when it is larger than the area.
QRectF ReadoutBox(QSizeF area, QPointF at, QSizeF size, const std::optional<QRectF>& avoid,
                  double clearance = 0.0);

}  // namespace cursor_ops
