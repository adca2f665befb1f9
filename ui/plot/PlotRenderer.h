// Prorisovka's drawing: the grid, the axes and every ticked formula sampled
// with CalcF (or covered with its enclosures), on the plotting area's pixels
// or on a picture's record of lines.
#pragma once

#include "ui/plot/PlotColours.h"
#include "ui/plot/PlotRequest.h"

class PlotSurface;

// Sets the world frame of the view on the surface, clears it when `clear`,
// draws grid/axes and samples the curves: points while the surface persists
// and the options ask for them, otherwise the rows each pixel column's curve
// passes through, from enclosures of the formula. False when the drawing
// failed; an area with nothing to draw on is no failure.
bool DrawPlot(PlotSurface& surface, const PlotRequest& request, bool clear);

// The grid is a unit grid only while the view is narrower than this.
inline constexpr float kGridMaxMas = 50.0f;
// Point mode samples at Shag / kPointStepDivisor.
inline constexpr float kPointStepDivisor = 100.0f;
