/*
 * Joins the raster to the widget. PrepareSurface hands the raster the widget's size, pixel ratio
 * and background, drawing changes the raster's image, and paintEvent only copies the shown image
 * to the screen. Changed pixels therefore need an update() to become visible; for a batch,
 * EndBatch requests it. The raster's frame counts device pixels while Qt's events and child
 * positions are logical, so conversions multiply or divide by the pixel ratio. Children move only
 * when PlaceChild or PlaceMarker is called, so callers place them again after the frame or size
 * changes.
 */
#include "ui/plot/PlotCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/plot/LineMarker.h"
#include "ui/plot/PixelRounding.h"
#include "ui/plot/PlotRenderer.h"

namespace {

constexpr QRgb kOpaque = 0xff000000u;
constexpr QRgb kLightBackground = qRgb(255, 255, 255);
// A base colour below this lightness (0..255) counts as dark.
constexpr int kDarkLightness = 128;
// Children are kept within this many logical pixels of the canvas, whatever
// world position they are given.
constexpr double kChildReach = 1 << 20;
// A marker's ends are kept this far beyond the top and bottom edges.
constexpr double kMarkerOverhang = 2.0;
constexpr int kMarkerWidth = 1;

int ClampedPixel(double value) {
  // Clamping first keeps the cast within int range, and floor sends -0.5 to -1 where a plain cast
  // would give 0. NaN would pass through the clamp, so callers test for finite values beforehand.
  return static_cast<int>(std::floor(std::clamp(value, -kChildReach, kChildReach)));
}

}  // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QWidget(parent) {
  // Qt does not erase the widget before painting, so paintEvent has to cover the whole exposed
  // area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Moved would be emitted only while a button is held.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

bool PlotCanvas::DarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < kDarkLightness;
}

QRgb PlotCanvas::Background() const {
  const QColor base = palette().color(QPalette::Base);
  if (!base.isValid() || DarkPalette(palette())) return kLightBackground;
  return base.rgb() | kOpaque;
}

bool PlotCanvas::PrepareSurface() {
  const qreal dpr = devicePixelRatioF();
  // The size is rounded to whole device pixels: 101 logical pixels at ratio 1.5 are 151.5, giving
  // 152.
  const QSize device(qRound(width() * dpr), qRound(height() * dpr));
  // A resize closes an open batch, and the widget shows what it drew.
  const bool inBatch = raster_.InBatch();
  const bool drawable = raster_.PrepareSurface(device, dpr, Background());
  if (inBatch && !raster_.InBatch()) update();
  return drawable;
}

void PlotCanvas::SetWorld(float left, float top, float right, float bottom) {
  if (raster_.SetWorld(left, top, right, bottom)) PrepareSurface();
}

void PlotCanvas::SetPersistent(bool on) {
  if (raster_.SetPersistent(on)) update();
}

void PlotCanvas::SetLineWidth(int width) { raster_.SetLineWidth(width, devicePixelRatioF()); }

bool PlotCanvas::BeginBatch() { return raster_.BeginBatch(devicePixelRatioF()); }

void PlotCanvas::EndBatch() {
  if (raster_.EndBatch()) update();
}

void PlotCanvas::Clear() {
  // An open batch already holds the target's pixels, and preparing the surface here could close it
  // if the size had changed.
  if (InBatch()) {
    raster_.Clear(Background());
    return;
  }
  PrepareSurface();
  if (raster_.Clear(Background())) update();
}

bool PlotCanvas::ClearsDrawnOnly() const { return raster_.ClearsDrawnOnly(Background()); }

bool PlotCanvas::Draw(const PlotRequest& request, bool clear) {
  // Must come first: PlotRaster::BeginDrawing relies on the size, ratio and background stored by
  // this call.
  PrepareSurface();
  const bool drawn = DrawPlot(raster_, request, clear);
  update();
  return drawn;
}

QPointF PlotCanvas::WorldAt(QPointF logical) const {
  const qreal dpr = devicePixelRatioF();
  return QPointF(World().WorldX(logical.x() * dpr), World().WorldY(logical.y() * dpr));
}

QPointF PlotCanvas::LogicalAt(float x, float y) const {
  const qreal dpr = devicePixelRatioF();
  return QPointF(World().PixelX(x) / dpr, World().PixelY(y) / dpr);
}

float PlotCanvas::WorldWidthOf(double logicalPixels) const {
  // The result is computed in double and brought into float range here.
  return SaturateToSingle(World().WorldWidth(logicalPixels * devicePixelRatioF()));
}

float PlotCanvas::WorldHeightOf(double logicalPixels) const {
  return SaturateToSingle(World().WorldHeight(logicalPixels * devicePixelRatioF()));
}

void PlotCanvas::PlaceChild(QWidget& child, float left, float top) {
  const QPointF at = LogicalAt(left, top);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  // Adding a half before the floor rounds to the nearest pixel, so 10.5 goes to 11 and -2.5 to -2.
  child.move(ClampedPixel(at.x() + 0.5), ClampedPixel(at.y() + 0.5));
}

void PlotCanvas::PlaceMarker(LineMarker& marker, float x, float y1, float y2) {
  // Stored before the finite check, so X(), Y1() and Y2() report the new ends even when the marker
  // keeps its old geometry.
  marker.SetEnds(x, y1, y2);
  const QPointF a = LogicalAt(x, y1);
  const QPointF b = LogicalAt(x, y2);
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.y())) return;
  const double low = -kMarkerOverhang;
  const double high = height() + kMarkerOverhang;
  // Taking the smaller y as top lets the ends come in either order. With height 300, ends at 1000
  // and 40.3 clamp to 302 and 40.3, giving top 40 and length 262. Ends both above the widget clamp
  // to -2, leaving one row out of sight.
  const double top = std::clamp(std::min(a.y(), b.y()), low, high);
  const double bottom = std::clamp(std::max(a.y(), b.y()), low, high);
  const int topPixel = static_cast<int>(std::floor(top));
  const int length = std::max(1, static_cast<int>(std::ceil(bottom)) - topPixel);
  marker.setGeometry(ClampedPixel(a.x()), topPixel, kMarkerWidth, length);
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& shown = ShownImage();
  if (shown.isNull()) {
    painter.fillRect(event->rect(), QColor::fromRgb(Background()));
    return;
  }
  // The source rectangle counts image pixels and the target logical ones, so at ratio 2 a
  // 600-pixel image fills 300 logical pixels.
  painter.drawImage(QRectF(rect()), shown, QRectF(shown.rect()));
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The raster keeps the overlapping part of the old picture and fills the rest with background;
  // the plot is not redrawn here.
  PrepareSurface();
}

void PlotCanvas::mousePressEvent(QMouseEvent* event) {
  const QPointF at = WorldAt(event->position());
  emit Pressed(event->button(), SaturateToSingle(at.x()), SaturateToSingle(at.y()));
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = WorldAt(event->position());
  emit Moved(event->buttons(), SaturateToSingle(at.x()), SaturateToSingle(at.y()));
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = WorldAt(event->position());
  emit Released(event->button(), SaturateToSingle(at.x()), SaturateToSingle(at.y()));
}
