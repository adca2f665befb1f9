// The plotting area's pixels without a widget: a retained image (and a
// scratch one while persistent drawing is off) in device pixels, the world
// frame mapped onto it, the points, bands and strokes drawn into it, and the
// log of what was drawn, which lets a clear set back only those pixels.
// PlotCanvas shows it and feeds it the widget's size, pixel ratio and
// background; the renderer draws on it as a PlotSurface.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/plot/LineCover.h"
#include "ui/plot/PlotSurface.h"
#include "ui/plot/WorldFrame.h"

class PlotRaster : public PlotSurface {
 public:
  // The world edges shown: left and right x, top and bottom y. Edges that
  // cannot carry a coordinate system (WorldFrame::Usable) are refused, false,
  // and the previous frame stays.
  bool SetWorld(float left, float top, float right, float bottom);
  const WorldFrame& World() const override { return frame_; }

  // Drawing goes to the retained image while persistent drawing is on,
  // otherwise to a scratch image shown in its place. False when it was
  // already so.
  bool SetPersistent(bool on);
  bool Persistent() const override { return persistent_; }

  // In world units, on the drawing target, at the line width. A point is a
  // square of the line width; a sloping segment is the stroke of a pen of
  // that width with flat ends (RasterSegment), an axis-parallel one a band
  // of point squares along it; a segment far outside the area is cut at its
  // edge. Each is false when there was nothing to draw on.
  //
  // Clear fills the image with the background, or, when that is cheaper and
  // gives the same picture, sets back to the background only the pixels
  // drawn since the last clear.
  bool Clear(QRgb background);
  bool DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
  bool SetPoint(float x, float y, QRgb colour);

  // The points (xs[i], ys[i]) of one curve, as SetPoint sets them. A point
  // whose pixels are those of the point before it on the same trail is
  // skipped; pixels are written without being read.
  using PointTrail = ::PointTrail;
  bool SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                 PointTrail& trail) override;
  // The cover's rows of each column as upright strips, widened to squares
  // of the line width as points are.
  bool DrawCover(const line_cover::LineCover& cover, QRgb colour) override;
  bool TracesCover() const override { return false; }
  // Whether the next Clear with this background sets back only what was
  // drawn.
  bool ClearsDrawnOnly(QRgb background) const;

  // 1 or 2 device-independent pixels, at `ratio` device pixels to one.
  void SetLineWidth(int width, qreal ratio);
  int LineWidth() const { return lineWidth_; }
  double PenWidth() const override { return penWidth_; }

  const QImage& RetainedImage() const { return retained_; }
  // What is to be shown at the moment (retained or scratch image).
  const QImage& ShownImage() const;

  // Brings the images to `device` pixels at `ratio` device pixels to a
  // logical one, keeping what still fits and filling the rest with the
  // background; false when the area is empty and there is nothing to draw
  // on.
  bool PrepareSurface(QSize device, qreal ratio, QRgb background);

  // The drawing target's pixels held open for a run of drawing calls (a
  // whole redraw), which then skip the per-call checks. BeginBatch is false
  // when there is no target to draw on. Batches do not nest, and a copy of
  // the target taken while one is open shares its pixels until EndBatch,
  // which is false when no batch was open.
  bool BeginBatch(qreal ratio);
  bool EndBatch();
  bool InBatch() const { return batchPixels_.bits != nullptr; }

  // A drawing of the renderer, at the size, pixel ratio and background of
  // the last PrepareSurface, inside one batch; a redraw of the screen.
  Start BeginDrawing(float left, float top, float right, float bottom, bool clear) override;
  void EndDrawing() override { EndBatch(); }
  bool Redraws() const override { return true; }

 private:
  // Pixels that direct writes go to: the open batch's buffer, or the target.
  struct PixelBuffer {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
  };

  // What has been drawn into an image since it last held the background
  // alone: filled rectangles, strokes, and the squares of points. Valid only
  // while nothing else has changed the image's pixels; Clear then sets
  // these back to the background instead of filling the whole image.
  struct Stroke {
    double ax, ay, bx, by, width;
  };
  struct DrawLog {
    bool valid = false;
    QRgb background = 0;
    int pointSize = 0;         // side of the logged points' squares
    std::vector<QRect> bands;  // inclusive pixel rectangles
    std::vector<Stroke> strokes;
    std::vector<std::uint32_t> points;  // the top-left pixel of each point's square
    double cost = 0.0;                  // pixels to set back, roughly
    void Reset(QRgb background);
  };

  QImage& Target();
  DrawLog& Log();
  PixelBuffer Pixels();
  void ClearPixels(const PixelBuffer& pixels, QRgb background);
  bool Logging(double cost);
  void LogBand(int c0, int r0, int c1, int r1);
  void LogStroke(const PixelBuffer& pixels, double ax, double ay, double bx, double by);
  void SetPointPixels(const PixelBuffer& pixels, double px, double py, QRgb value,
                      PointTrail& trail);
  void UpdateSizes(qreal ratio);
  bool BandPixels(const PixelBuffer& pixels, double x0, double y0, double x1, double y1, int& c0,
                  int& r0, int& c1, int& r1) const;
  void FillPixels(const PixelBuffer& pixels, int c0, int r0, int c1, int r1, QRgb value);
  // The same band filled without being logged.
  static void FillBand(const PixelBuffer& pixels, int c0, int r0, int c1, int r1, QRgb value);

  WorldFrame frame_;
  QImage retained_;
  QImage scratch_;
  DrawLog retainedLog_;
  DrawLog scratchLog_;
  bool persistent_ = true;
  int lineWidth_ = 1;
  // What the last PrepareSurface was given.
  QSize device_;
  qreal ratio_ = 1.0;
  QRgb background_ = 0;

  // The open batch: a device-pixel view of the target's buffer (for Clear's
  // fill) and its pixels.
  QImage batchView_;
  PixelBuffer batchPixels_;
  qreal penWidth_ = 1.0;  // device pixels
  int blockSize_ = 1;     // side of a point's square, device pixels
  // A cover's rows widened to blockSize_, kept for the next curve.
  std::vector<line_cover::RowRun> wideRuns_;
  std::vector<std::size_t> wideStarts_;
};
