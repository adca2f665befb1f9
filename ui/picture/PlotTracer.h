// The plot as lines rather than pixels, for the pictures that leave the
// program: the renderer's drawing (DrawPlot on a tracer) recorded in the
// device pixels of the plotting area, ready to be painted at any size.
#pragma once

#include <QPolygonF>
#include <QRgb>
#include <span>
#include <utility>
#include <vector>

#include "ui/plot/PlotSurface.h"
#include "ui/plot/WorldFrame.h"

// One stroke of the picture: a grid line, an axis, a run of joined segments,
// or a run of point mode's samples each closer than a pixel to the one before
// (a single point stays a run of one). A run keeps its first and last sample
// and enough of those between to follow them within a fraction of a pixel.
// Or a band that a curve fills, a rectangle outlined with the pen and filled.
struct TracedLine {
  QRgb colour = 0;
  bool points = false;  // samples of point mode: square ends, like the screen's points
  QPolygonF at;         // device pixels of the plotting area
  bool filled = false;  // a band: `at` is its closed outline
};

// Takes the calls the renderer makes on the plotting area, with the same
// meaning, and keeps the lines they stand for.
class PlotTracer : public PlotSurface {
 public:
  // `frame`: the world edges and the device pixels of the plotting area;
  // samples further apart than `gap` device pixels are not joined.
  // `persistent` and `penWidth` (device pixels) are the area's: they choose
  // the mode and the pen as the area's drawing does.
  PlotTracer(const WorldFrame& frame, double gap, bool persistent = true, double penWidth = 1.0);

  // The frame stays the one given; nothing is cleared.
  Start BeginDrawing(float left, float top, float right, float bottom, bool clear) override;
  void EndDrawing() override {}
  bool Redraws() const override { return false; }
  const WorldFrame& World() const override { return frame_; }
  bool Persistent() const override { return persistent_; }
  double PenWidth() const override { return penWidth_; }

  bool DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
  // A fresh trail starts a new curve.
  bool SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                 PointTrail& trail) override;
  // The cover's continuous pieces as lines, its bands as filled shapes.
  bool DrawCover(const line_cover::LineCover& cover, QRgb colour) override;
  bool TracesCover() const override { return true; }

  const std::vector<TracedLine>& Lines() const { return lines_; }
  std::vector<TracedLine> TakeLines() { return std::move(lines_); }

 private:
  void AddPoint(QPointF at, QRgb colour);

  WorldFrame frame_;
  double gap_;
  bool persistent_;
  double penWidth_;
  double margin_;  // segments are cut this far outside the area
  std::vector<TracedLine> lines_;
  bool pointRunOpen_ = false;  // the last line is a run of points that may go on
};
