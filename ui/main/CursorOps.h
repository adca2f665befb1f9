// The keyboard cursor's arithmetic on the view state alone: where it starts,
// how far a key moves it, and the pan that keeps it inside the view. The
// view shows x from Xmin - XDop to Xmax + XDop and y from Ymin to Ymax.
#pragma once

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

}  // namespace cursor_ops
