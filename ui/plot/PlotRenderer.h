// Prorisovka's drawing: the grid, the axes and every ticked formula sampled
// with CalcF, into the plotting area Picture1.
#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class PlotCanvas;
class PlotTracer;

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
// What one drawing of the plot reads besides the canvas.
struct PlotRequest {
  PlotView view;
  PlotOptions options;
  std::vector<PlotCurve> curves;
};

// Sets the world frame, clears when runCls, draws grid/axes and samples the curves.
// False when the drawing failed.
bool DrawPlot(PlotCanvas& canvas, const PlotView& view, const PlotOptions& options,
              std::span<const PlotCurve> curves, bool runCls);

// The same drawing recorded as lines, for a picture of the plot: DrawPlot's
// calls on the canvas, in its mode, go to the tracer instead (the canvas's
// pixels and frame stay as they are). False when the view cannot be drawn.
bool TracePlot(PlotCanvas& canvas, PlotTracer& tracer, const PlotView& view,
               const PlotOptions& options, std::span<const PlotCurve> curves);

// How many samples (points, or ends of segments) the last DrawPlot
// evaluated over all its curves: a redraw's work is bounded by the shape of
// the view, whatever the scale.
std::size_t LastDrawSamples();

inline constexpr QRgb kGridColour = qRgb(128, 128, 255), kAxisColour = qRgb(0, 0, 0),
                      kCurrentColour = qRgb(255, 0, 0), kOtherColour = qRgb(192, 0, 192);

// The grid is a unit grid only while the view is narrower than this.
inline constexpr float kGridMaxMas = 50.0f;
// Point mode samples at Shag / kPointStepDivisor.
inline constexpr float kPointStepDivisor = 100.0f;
