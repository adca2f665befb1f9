#include "ui/main/PlotCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/main/LineMarker.h"
#include "ui/main/PixelRounding.h"
#include "ui/main/SegmentRaster.h"

namespace {

// Opaque 32-bit pixels, written directly.
constexpr QImage::Format kImageFormat = QImage::Format_RGB32;
constexpr QRgb kOpaque = 0xff000000u;
constexpr QRgb kLightBackground = qRgb(255, 255, 255);
// A base colour below this lightness (0..255) counts as dark.
constexpr int kDarkLightness = 128;
constexpr int kMinLineWidth = 1;
constexpr int kMaxLineWidth = 2;

// Grid lines and axes are cut to the image widened by this many device
// pixels plus the pen width: their bands keep their ends off the image.
constexpr double kBandClipMargin = 4.0;

// Children are kept within this many logical pixels of the canvas, whatever
// world position they are given.
constexpr double kChildReach = 1 << 20;
// A marker's ends are kept this far beyond the top and bottom edges.
constexpr double kMarkerOverhang = 2.0;
constexpr int kMarkerWidth = 1;

// A new image of the given size that keeps the overlapping part of the old
// one; the rest has the background colour.
QImage Resized(const QImage& old, QSize size, qreal dpr, QRgb background) {
  if (size.isEmpty()) return QImage();
  QImage image(size, kImageFormat);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(dpr);
  image.fill(background);
  if (!old.isNull() && old.format() == kImageFormat) {
    const int rows = std::min(old.height(), image.height());
    const auto bytes = static_cast<std::size_t>(std::min(old.width(), image.width())) * 4u;
    for (int r = 0; r < rows; ++r) std::memcpy(image.scanLine(r), old.constScanLine(r), bytes);
  }
  return image;
}

// `Width` pixels from `first` in each of `rows` rows.
template <int Width>
void FillColumns(uchar* first, qsizetype stride, int rows, QRgb value) {
  for (int r = 0; r < rows; ++r, first += stride) {
    auto* pixel = reinterpret_cast<QRgb*>(first);
    for (int c = 0; c < Width; ++c) pixel[c] = value;
  }
}

int ClampedPixel(double value) {
  return static_cast<int>(std::floor(std::clamp(value, -kChildReach, kChildReach)));
}

}  // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

QImage& PlotCanvas::Target() { return persistent_ ? retained_ : scratch_; }

const QImage& PlotCanvas::ShownImage() const { return persistent_ ? retained_ : scratch_; }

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
  const QSize device(qRound(width() * dpr), qRound(height() * dpr));
  const bool sameSize = retained_.size() == device;
  const bool sameRatio = retained_.isNull() || retained_.devicePixelRatio() == dpr;
  if (!sameSize || !sameRatio) {
    EndBatch();
    retained_ = Resized(retained_, device, dpr, Background());
    scratch_ = persistent_ ? QImage() : Resized(scratch_, device, dpr, Background());
  }
  frame_.SetPixelSize(retained_.width(), retained_.height());
  UpdateSizes();
  return !device.isEmpty();
}

void PlotCanvas::UpdateSizes() {
  const qreal dpr = devicePixelRatioF();
  penWidth_ = lineWidth_ * dpr;
  blockSize_ = std::max(1, qRound(penWidth_));
}

void PlotCanvas::SetWorld(float left, float top, float right, float bottom) {
  if (!WorldFrame::Usable(left, top, right, bottom)) return;
  frame_.SetEdges(left, top, right, bottom);
  PrepareSurface();
}

void PlotCanvas::SetPersistent(bool on) {
  if (on == persistent_) return;
  EndBatch();
  persistent_ = on;
  // The screen showed the retained image until now; drawing without
  // persistence starts from what was on the screen.
  scratch_ = on ? QImage() : retained_;
  update();
}

void PlotCanvas::SetLineWidth(int width) {
  lineWidth_ = std::clamp(width, kMinLineWidth, kMaxLineWidth);
  UpdateSizes();
}

bool PlotCanvas::BeginBatch() {
  if (InBatch()) return true;
  QImage& target = Target();
  if (target.isNull()) return false;
  // bits() makes the target the only owner of its buffer, so the batch
  // writes into this image and no copy of it.
  uchar* bits = target.bits();
  if (!bits) return false;
  batchView_ = QImage(bits, target.width(), target.height(), target.bytesPerLine(), kImageFormat);
  UpdateSizes();
  batchPixels_ = PixelBuffer{bits, target.bytesPerLine(), target.width(), target.height()};
  return true;
}

void PlotCanvas::EndBatch() {
  if (!InBatch()) return;
  batchView_ = QImage();
  batchPixels_ = PixelBuffer{};
  update();
}

PlotCanvas::PixelBuffer PlotCanvas::Pixels() {
  if (batchPixels_.bits) return batchPixels_;
  QImage& target = Target();
  if (target.isNull()) return PixelBuffer{};
  return PixelBuffer{target.bits(), target.bytesPerLine(), target.width(), target.height()};
}

void PlotCanvas::Clear() {
  if (InBatch()) {
    // QImage's fill stores whole vector registers, as fast as the memory
    // takes them; memset or a loop of 32-bit stores is no faster.
    batchView_.fill(Background());
    return;
  }
  PrepareSurface();
  if (!Target().isNull()) {
    Target().fill(Background());
    update();
  }
}

void PlotCanvas::DrawLine(float x1, float y1, float x2, float y2, QRgb colour) {
  if (!frame_.HasPixels()) return;
  const bool inBatch = InBatch();
  const PixelBuffer pixels = inBatch ? batchPixels_ : Pixels();
  if (!pixels.bits) return;
  double ax = frame_.PixelX(x1);
  double ay = frame_.PixelY(y1);
  double bx = frame_.PixelX(x2);
  double by = frame_.PixelY(y2);
  if (ax == bx || ay == by) {
    // Grid lines and axes (and flat pieces of curves): bands of the line
    // width, like the points.
    const double margin = kBandClipMargin + penWidth_;
    if (ClipSegment(ax, ay, bx, by, -margin, -margin, frame_.PixelWidth() + margin,
                    frame_.PixelHeight() + margin)) {
      FillBand(pixels, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
               colour, false);
    }
  } else {
    const RasterTarget target{reinterpret_cast<QRgb*>(pixels.bits),
                              pixels.stride / static_cast<qsizetype>(sizeof(QRgb)), pixels.width,
                              pixels.height};
    RasterSegment(target, ax, ay, bx, by, penWidth_, colour | kOpaque);
  }
  if (!inBatch) update();
}

// Called for every sample of point mode, so the common case, one pixel in
// an open batch, takes the shortest way.
void PlotCanvas::SetPoint(float x, float y, QRgb colour) {
  const bool inBatch = batchPixels_.bits != nullptr;
  const PixelBuffer pixels = inBatch ? batchPixels_ : Pixels();
  if (!pixels.bits || !frame_.HasPixels()) return;
  const double px = frame_.PixelX(x);
  const double py = frame_.PixelY(y);
  if (blockSize_ == 1) {
    // Written so that NaN fails it too; the conversions truncate
    // non-negative values, which is floor.
    if (px >= 0.0 && px < pixels.width && py >= 0.0 && py < pixels.height) {
      auto* pixel = reinterpret_cast<QRgb*>(pixels.bits + static_cast<int>(py) * pixels.stride) +
                    static_cast<int>(px);
      const QRgb value = colour | kOpaque;
      if (*pixel != value) *pixel = value;
    }
  } else {
    FillSquare(pixels, px, py, colour);
  }
  if (!inBatch) update();
}

// A point's square of blockSize_ pixels centred on it. Two pixels wide at
// one device pixel per pixel is the usual bold curve, and there most samples
// fall on a square already drawn: all four pixels are tested at once.
void PlotCanvas::FillSquare(const PixelBuffer& pixels, double px, double py, QRgb colour) const {
  if (blockSize_ == 2) {
    const double left = px - 0.5;
    const double top = py - 0.5;
    // Written so that NaN fails it too.
    if (left >= 0.0 && left < pixels.width - 1 && top >= 0.0 && top < pixels.height - 1) {
      const int c = static_cast<int>(left);  // truncating a non-negative value: floor
      const int r = static_cast<int>(top);
      auto* upper = reinterpret_cast<QRgb*>(pixels.bits + r * pixels.stride) + c;
      auto* lower = reinterpret_cast<QRgb*>(pixels.bits + (r + 1) * pixels.stride) + c;
      const QRgb value = colour | kOpaque;
      if (((upper[0] ^ value) | (upper[1] ^ value) | (lower[0] ^ value) | (lower[1] ^ value)) !=
          0) {
        upper[0] = upper[1] = lower[0] = lower[1] = value;
      }
      return;
    }
  }
  FillBand(pixels, px, py, px, py, colour, true);
}

// The pixels that a square of blockSize_ device pixels covers when centred
// on every point of [x0, x1] x [y0, y1]: a point's square, or a band along an
// axis-parallel line. Clipped to the image. A point leaves pixels already of
// its colour alone (most of a bold curve's samples fall on a square already
// drawn); a line's rows are filled outright, which the compiler turns into
// vector stores.
void PlotCanvas::FillBand(const PixelBuffer& pixels, double x0, double y0, double x1, double y1,
                          QRgb colour, bool point) const {
  const double half = (blockSize_ - 1) / 2.0;
  const double size = blockSize_;
  const double left = x0 - half;
  const double top = y0 - half;
  const double right = x1 - half;
  const double bottom = y1 - half;
  // Written so that NaN fails them too.
  if (!(right > -size && left < pixels.width && bottom > -size && top < pixels.height)) return;
  // Within the image give or take one square, the int conversions are safe.
  const int c0 = std::max(0, FloorToInt(std::max(left, -size)));
  const int r0 = std::max(0, FloorToInt(std::max(top, -size)));
  const int c1 =
      std::min(pixels.width, FloorToInt(std::min<double>(right, pixels.width)) + blockSize_);
  const int r1 =
      std::min(pixels.height, FloorToInt(std::min<double>(bottom, pixels.height)) + blockSize_);
  if (c0 >= c1 || r0 >= r1) return;
  const QRgb value = colour | kOpaque;
  if (point) {
    for (int r = r0; r < r1; ++r) {
      auto* line = reinterpret_cast<QRgb*>(pixels.bits + r * pixels.stride);
      for (int c = c0; c < c1; ++c) {
        if (line[c] != value) line[c] = value;
      }
    }
    return;
  }
  uchar* first = pixels.bits + r0 * pixels.stride + c0 * qsizetype(sizeof(QRgb));
  switch (c1 - c0) {
    // The vertical lines of the grid take a row at a time: a tight loop for
    // each usual width, where the general fill spends most of its time
    // setting up for so few pixels.
    case 1:
      FillColumns<1>(first, pixels.stride, r1 - r0, value);
      break;
    case 2:
      FillColumns<2>(first, pixels.stride, r1 - r0, value);
      break;
    case 3:
      FillColumns<3>(first, pixels.stride, r1 - r0, value);
      break;
    case 4:
      FillColumns<4>(first, pixels.stride, r1 - r0, value);
      break;
    default:
      for (int r = r0; r < r1; ++r) {
        auto* line = reinterpret_cast<QRgb*>(pixels.bits + r * pixels.stride);
        std::fill(line + c0, line + c1, value);
      }
  }
}

QPointF PlotCanvas::WorldAt(QPointF logical) const {
  const qreal dpr = devicePixelRatioF();
  return QPointF(frame_.WorldX(logical.x() * dpr), frame_.WorldY(logical.y() * dpr));
}

QPointF PlotCanvas::LogicalAt(float x, float y) const {
  const qreal dpr = devicePixelRatioF();
  return QPointF(frame_.PixelX(x) / dpr, frame_.PixelY(y) / dpr);
}

float PlotCanvas::WorldWidthOf(double logicalPixels) const {
  return SaturateToSingle(frame_.WorldWidth(logicalPixels * devicePixelRatioF()));
}

float PlotCanvas::WorldHeightOf(double logicalPixels) const {
  return SaturateToSingle(frame_.WorldHeight(logicalPixels * devicePixelRatioF()));
}

void PlotCanvas::PlaceChild(QWidget& child, float left, float top) {
  const QPointF at = LogicalAt(left, top);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  child.move(ClampedPixel(at.x() + 0.5), ClampedPixel(at.y() + 0.5));
}

void PlotCanvas::PlaceMarker(LineMarker& marker, float x, float y1, float y2) {
  marker.SetEnds(x, y1, y2);
  const QPointF a = LogicalAt(x, y1);
  const QPointF b = LogicalAt(x, y2);
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.y())) return;
  const double low = -kMarkerOverhang;
  const double high = height() + kMarkerOverhang;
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
  painter.drawImage(QRectF(rect()), shown, QRectF(shown.rect()));
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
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
