// Where the point-value dialog goes so that it does not cover the point it
// has just shown: the view is centred on the point, right where the dialog
// was first centred.
#pragma once

#include <QPoint>
#include <QRect>

namespace dialog_placement {

// The top left corner for a window whose frame is `frame`, so that it
// leaves `keep` (the point with its mark) in sight: where it is when it does
// already; else beside the main window, whose frame is `owner` and whose
// plot is `plot`: to its right, to its left, below it or above it, the first
// of these that lies whole on the screen's `available` area; else the corner
// of the plot farthest from `keep`. All rectangles in global pixels.
QPoint ClearOf(const QRect& frame, const QRect& keep, const QRect& plot, const QRect& owner,
               const QRect& available);

}  // namespace dialog_placement
