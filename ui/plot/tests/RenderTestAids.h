// What the renderer's tests read of a redraw besides its pixels; the
// program does not link it.
#pragma once

#include <cstddef>

// How many samples (points, or ends of segments) the last DrawPlot of a
// redraw evaluated over all its curves: a redraw's work is bounded by the
// shape of the view, whatever the scale. A picture's drawing leaves it.
std::size_t LastDrawSamples();
