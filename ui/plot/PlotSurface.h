// What the renderer draws on (DrawPlot): the plotting area's pixels
// (PlotRaster) or a record of the drawing as lines for a picture
// (PlotTracer). Coordinates are world units of World().
#pragma once

#include <QRgb>
#include <span>

#include "ui/plot/WorldFrame.h"

namespace line_cover {
class LineCover;
}

// The pixels the last point of one curve covered: a point that would cover
// the same ones again is skipped, and a fresh trail starts a new curve.
struct PointTrail {
  int c0 = -1, r0 = -1, c1 = -1, r1 = -1;
};

class PlotSurface {
 public:
  enum class Start {
    kNothingToDrawOn,  // an empty area: nothing is drawn, and that is no fault
    kFailed,           // the world edges cannot carry a coordinate system, or no pixels
    kReady,
  };

  virtual ~PlotSurface() = default;

  // One drawing of the world edges left, top, right, bottom: the frame is
  // set and, when `clear`, what was drawn before is cleared. Drawing calls
  // follow only after kReady, and then EndDrawing ends the drawing.
  virtual Start BeginDrawing(float left, float top, float right, float bottom, bool clear) = 0;
  virtual void EndDrawing() = 0;

  // Whether a drawing on this surface is a redraw of the screen (counted in
  // the renderer's samples) rather than a record of one.
  virtual bool Redraws() const = 0;
  virtual const WorldFrame& World() const = 0;
  // Point mode is drawn only where drawing persists.
  virtual bool Persistent() const = 0;
  // The line width in device pixels.
  virtual double PenWidth() const = 0;

  // Each is false when there was nothing to draw on.
  virtual bool DrawLine(float x1, float y1, float x2, float y2, QRgb colour) = 0;
  // The points (xs[i], ys[i]) of one curve.
  virtual bool SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                         PointTrail& trail) = 0;
  // Line mode's curve of one formula from its cover of the columns of
  // World(): the rows of each column on pixels, the polylines and bands in
  // a picture, which therefore asks for them (TracesCover).
  virtual bool DrawCover(const line_cover::LineCover& cover, QRgb colour) = 0;
  virtual bool TracesCover() const = 0;

 protected:
  PlotSurface() = default;
  PlotSurface(const PlotSurface&) = default;
  PlotSurface& operator=(const PlotSurface&) = default;
};
