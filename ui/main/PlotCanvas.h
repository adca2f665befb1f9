// Picture1: the plotting area. Keeps a retained image in device pixels,
// maps world coordinates onto it and reports pointer events in world units.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/main/WorldFrame.h"

class LineMarker;
class PlotTracer;

class PlotCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlotCanvas(QWidget* parent = nullptr);

  // The world edges shown: left and right x, top and bottom y. Edges that
  // cannot carry a coordinate system (WorldFrame::Usable) are refused and the
  // previous frame stays.
  void SetWorld(float left, float top, float right, float bottom);
  const WorldFrame& World() const { return frame_; }

  // Drawing goes to the retained image while persistent drawing is on,
  // otherwise to a scratch image shown in its place.
  void SetPersistent(bool on);
  bool Persistent() const { return persistent_; }

  // In world units, on the drawing target, at the line width. A point is a
  // square of the line width; a sloping segment is the stroke of a pen of
  // that width with flat ends (RasterSegment), an axis-parallel one a band
  // of point squares along it; a segment far outside the area is cut at its
  // edge.
  //
  // Clear fills the image with the background, or, when that is cheaper and
  // gives the same picture, sets back to the background only the pixels
  // drawn since the last clear.
  void Clear();
  void DrawLine(float x1, float y1, float x2, float y2, QRgb colour);
  void SetPoint(float x, float y, QRgb colour);

  // The points (xs[i], ys[i]) of one curve, as SetPoint sets them. A point
  // whose pixels are those of the point before it on the same trail is
  // skipped; pixels are written without being read.
  struct PointTrail {
    int c0 = -1, r0 = -1, c1 = -1, r1 = -1;  // the pixels the last point covered
  };
  void SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                 PointTrail& trail);
  // Whether the next Clear sets back only what was drawn.
  bool ClearsDrawnOnly() const;

  // While a tracer is set, DrawLine and SetPoints go to it and leave the
  // pixels alone: the renderer's drawing recorded as lines (TracePlot).
  void SetTracer(PlotTracer* tracer) { tracer_ = tracer; }

  void SetLineWidth(int width);  // 1 or 2 device-independent pixels
  int LineWidth() const { return lineWidth_; }

  const QImage& RetainedImage() const { return retained_; }
  // What the widget shows at the moment (retained or scratch image).
  const QImage& ShownImage() const;

  // Brings the images to the widget's present size in device pixels; false
  // when the area is empty and there is nothing to draw on.
  bool PrepareSurface();

  // The drawing target's pixels held open for a run of drawing calls (a
  // whole redraw), which then skip the per-call checks and repaint requests;
  // the widget repaints once at EndBatch. BeginBatch is false when there is
  // no target to draw on. Batches do not nest, and a copy of the target taken
  // while one is open shares its pixels until EndBatch.
  bool BeginBatch();
  void EndBatch();
  bool InBatch() const { return batchPixels_.bits != nullptr; }

  // The colour that Clear fills with: the palette's base colour, or white when
  // that is dark, since the curves' and axes' colours are chosen for a light
  // background.
  QRgb Background() const;
  static bool DarkPalette(const QPalette& palette);

  // Widget (logical) positions and world points, through the frame of the
  // last drawing.
  QPointF WorldAt(QPointF logical) const;
  QPointF LogicalAt(float x, float y) const;
  // A size in logical pixels as world distances; the height comes out
  // negative, since y grows upward.
  float WorldWidthOf(double logicalPixels) const;
  float WorldHeightOf(double logicalPixels) const;

  // Children placed in world units: a widget by its top-left corner, a line
  // marker by its x and the y of its two ends.
  void PlaceChild(QWidget& child, float left, float top);
  void PlaceMarker(LineMarker& marker, float x, float y1, float y2);

 signals:
  void Pressed(Qt::MouseButton button, float x, float y);
  void Moved(Qt::MouseButtons buttons, float x, float y);
  void Released(Qt::MouseButton button, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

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
  void ClearPixels(const PixelBuffer& pixels);
  bool Logging(double cost);
  void LogBand(int c0, int r0, int c1, int r1);
  void LogStroke(const PixelBuffer& pixels, double ax, double ay, double bx, double by);
  void SetPointPixels(const PixelBuffer& pixels, double px, double py, QRgb value,
                      PointTrail& trail);
  void UpdateSizes();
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

  // The open batch: a device-pixel view of the target's buffer (for Clear's
  // fill) and its pixels.
  QImage batchView_;
  PixelBuffer batchPixels_;
  PlotTracer* tracer_ = nullptr;
  qreal penWidth_ = 1.0;  // device pixels
  int blockSize_ = 1;     // side of a point's square, device pixels
};
