// How many samples (points, or ends of segments) the last redraw evaluated
// over all its curves: kept by the renderer for the tests, which hold a
// redraw's work to the shape of the view, whatever the scale
// (LastDrawSamples).
#pragma once

#include <cstddef>

namespace plot_detail {
extern std::size_t gDrawSamples;
}  // namespace plot_detail
