// The ten formulas the redraw benchmark draws, shared with the renderer's
// picture tests so that what is measured is also what is checked.
#pragma once

#include <array>

namespace plot_test {

inline constexpr std::array<const char*, 10> kBenchmarkFormulas{
    "x",
    "2*x+1",
    "x^2",
    "4*cos(2*x)",
    "sin(x)^2+cos(x)^2",
    "3*x^2+2*x+1",
    "1/(x+1)^2",
    "ln(abs(x)+1)/ln(2)",
    "sqr(abs(x))*sin(3*x)-cos(x)/2",
    "x*x*x-2*x*x+x-5",
};

}  // namespace plot_test
