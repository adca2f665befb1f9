/*
 * Hands tests the sample count that plot drawing keeps globally.
 */
#include "ui/plot/tests/RenderTestAids.h"

#include "ui/plot/DrawSamples.h"

std::size_t LastDrawSamples() { return plot_detail::gDrawSamples; }
