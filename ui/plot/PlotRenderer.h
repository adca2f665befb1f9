// Prorisovka's drawing: the grid, the axes and every ticked formula sampled
// with CalcF, on the plotting area's pixels or on a picture's record of lines.
#pragma once

#include "ui/plot/PlotColours.h"
#include "ui/plot/PlotRequest.h"

class PlotSurface;

// Sets the world frame of the view on the surface, clears it when `clear`,
// draws grid/axes and samples the curves: points while the surface persists
// and the options ask for them, otherwise segments. False when the drawing
// failed; an area with nothing to draw on is no failure.
bool DrawPlot(PlotSurface& surface, const PlotRequest& request, bool clear);

// The grid is a unit grid only while the view is narrower than this.
inline constexpr float kGridMaxMas = 50.0f;
// Point mode samples at Shag / kPointStepDivisor.
inline constexpr float kPointStepDivisor = 100.0f;
