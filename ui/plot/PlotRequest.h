// What one drawing of the plot reads: the part of the view state that the
// drawing uses, the options of the window, and the ticked formulas.
#pragma once

#include <cstdint>
#include <vector>

// The part of the view state the drawing reads.
struct PlotView {
  float Xmin, Ymin, Xmax, Ymax, XDop, Mas, Shag;
};
// A ticked entry of F_lst: its slot, and whether it is the current entry.
// Curves are drawn in the order given, list order.
struct PlotCurve {
  std::int32_t slot;
  bool current;
};
struct PlotOptions {
  bool grid = true;     // Setka_check
  bool bestVid = true;  // BestVid_check: points while persistent drawing is on
};
struct PlotRequest {
  PlotView view;
  PlotOptions options;
  std::vector<PlotCurve> curves;
};
