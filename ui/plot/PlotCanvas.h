// Picture1: the plotting area. Shows a PlotRaster at the widget's size in
// device pixels, maps world coordinates onto the widget, places children in
// world units and reports pointer events in world units. The renderer draws
// on the raster (Draw).
#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QWidget>

#include "ui/plot/PlotRaster.h"
#include "ui/plot/WorldFrame.h"

class LineMarker;
struct PlotRequest;

class PlotCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlotCanvas(QWidget* parent = nullptr);

  // The world edges shown: left and right x, top and bottom y. Edges that
  // cannot carry a coordinate system (WorldFrame::Usable) are refused and the
  // previous frame stays.
  void SetWorld(float left, float top, float right, float bottom);
  const WorldFrame& World() const { return raster_.World(); }

  // Drawing goes to the retained image while persistent drawing is on,
  // otherwise to a scratch image shown in its place.
  void SetPersistent(bool on);
  bool Persistent() const { return raster_.Persistent(); }

  // Fills the drawing target with Background() (PlotRaster::Clear), and
  // repaints outside a batch.
  void Clear();
  // Whether the next Clear sets back only what was drawn.
  bool ClearsDrawnOnly() const;

  // The plot drawn on the raster at the widget's present size (DrawPlot),
  // and shown.
  bool Draw(const PlotRequest& request, bool clear);
  // The pixels the widget shows, to draw on directly.
  PlotRaster& Raster() { return raster_; }

  void SetLineWidth(int width);  // 1 or 2 device-independent pixels
  int LineWidth() const { return raster_.LineWidth(); }

  const QImage& RetainedImage() const { return raster_.RetainedImage(); }
  // What the widget shows at the moment (retained or scratch image).
  const QImage& ShownImage() const { return raster_.ShownImage(); }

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
  bool InBatch() const { return raster_.InBatch(); }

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
  PlotRaster raster_;
};
