#include "ui/plot/PlotRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/plot/PixelRounding.h"
#include "ui/plot/SegmentRaster.h"

namespace {

// Opaque 32-bit pixels, written directly.
constexpr QImage::Format kImageFormat = QImage::Format_RGB32;
constexpr QRgb kOpaque = 0xff000000u;
constexpr int kMinLineWidth = 1;
constexpr int kMaxLineWidth = 2;

// Grid lines and axes are cut to the image widened by this many device
// pixels plus the pen width: their bands keep their ends off the image.
constexpr double kBandClipMargin = 4.0;

// Clear sets back only what was drawn while that costs at most this share of
// a full fill, counted in pixels of a row fill (Logging).
constexpr double kReplayShare = 1.0 / 2.0;
// A row of a band costs its setting up as well as its pixels; a point set
// back is a scattered store, dearer than a pixel of a row.
constexpr double kRowCost = 8.0;
constexpr double kPointCost = 4.0;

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

}  // namespace

QImage& PlotRaster::Target() { return persistent_ ? retained_ : scratch_; }

PlotRaster::DrawLog& PlotRaster::Log() { return persistent_ ? retainedLog_ : scratchLog_; }

void PlotRaster::DrawLog::Reset(QRgb colour) {
  valid = true;
  background = colour;
  pointSize = 0;
  bands.clear();
  strokes.clear();
  points.clear();
  cost = 0.0;
}

// Adds the cost of a drawing to the log; false when the log no longer
// counts (set back piece by piece it would cost more than a full fill).
bool PlotRaster::Logging(double cost) {
  DrawLog& log = Log();
  if (!log.valid) return false;
  log.cost += cost;
  if (log.cost > kReplayShare * frame_.PixelWidth() * frame_.PixelHeight()) {
    log.valid = false;
    return false;
  }
  return true;
}

// A stroke's pixels lie within the box of its ends widened by half the pen
// and a pixel; setting the box back to the background clears it with
// plain row fills. A box much larger than the stroke (a long slanting
// stroke) is logged as the stroke, to be drawn again in the background.
void PlotRaster::LogStroke(const PixelBuffer& pixels, double ax, double ay, double bx, double by) {
  const double margin = std::ceil(penWidth_ / 2.0) + 1.0;
  const double x0 = std::max(std::min(ax, bx) - margin, 0.0);
  const double y0 = std::max(std::min(ay, by) - margin, 0.0);
  const double x1 = std::min(std::max(ax, bx) + margin, static_cast<double>(pixels.width));
  const double y1 = std::min(std::max(ay, by) + margin, static_cast<double>(pixels.height));
  // Written so that NaN fails it too.
  if (!(x0 < x1 && y0 < y1)) return;
  const int c0 = static_cast<int>(x0);
  const int r0 = static_cast<int>(y0);
  const int c1 = static_cast<int>(std::ceil(x1));
  const int r1 = static_cast<int>(std::ceil(y1));
  const double box = static_cast<double>(c1 - c0) * (r1 - r0);
  const double length = std::max(c1 - c0, r1 - r0);
  const double stroke = length * (penWidth_ + 2.0);
  if (box <= 4.0 * stroke) {
    LogBand(c0, r0, c1, r1);
  } else if (Logging(stroke)) {
    Log().strokes.push_back({ax, ay, bx, by, penWidth_});
  }
}

// Columns c0..c1 - 1 of rows r0..r1 - 1.
void PlotRaster::LogBand(int c0, int r0, int c1, int r1) {
  if (!Logging((c1 - c0 + kRowCost) * (r1 - r0))) return;
  Log().bands.push_back(QRect(c0, r0, c1 - c0, r1 - r0));
}

const QImage& PlotRaster::ShownImage() const { return persistent_ ? retained_ : scratch_; }

bool PlotRaster::PrepareSurface(QSize device, qreal dpr, QRgb background) {
  device_ = device;
  ratio_ = dpr;
  background_ = background;
  const bool sameSize = retained_.size() == device;
  const bool sameRatio = retained_.isNull() || retained_.devicePixelRatio() == dpr;
  if (!sameSize || !sameRatio) {
    EndBatch();
    retained_ = Resized(retained_, device, dpr, background);
    scratch_ = persistent_ ? QImage() : Resized(scratch_, device, dpr, background);
    // The images keep what they held where it still fits: not a log's.
    retainedLog_.valid = false;
    scratchLog_.valid = false;
  }
  frame_.SetPixelSize(retained_.width(), retained_.height());
  UpdateSizes(dpr);
  return !device.isEmpty();
}

void PlotRaster::UpdateSizes(qreal dpr) {
  penWidth_ = lineWidth_ * dpr;
  blockSize_ = std::max(1, qRound(penWidth_));
}

bool PlotRaster::SetWorld(float left, float top, float right, float bottom) {
  if (!WorldFrame::Usable(left, top, right, bottom)) return false;
  frame_.SetEdges(left, top, right, bottom);
  return true;
}

bool PlotRaster::SetPersistent(bool on) {
  if (on == persistent_) return false;
  EndBatch();
  persistent_ = on;
  // The screen showed the retained image until now; drawing without
  // persistence starts from what was on the screen.
  scratch_ = on ? QImage() : retained_;
  if (on) {
    scratchLog_.valid = false;
  } else {
    scratchLog_ = retainedLog_;
  }
  return true;
}

void PlotRaster::SetLineWidth(int width, qreal ratio) {
  lineWidth_ = std::clamp(width, kMinLineWidth, kMaxLineWidth);
  UpdateSizes(ratio);
}

bool PlotRaster::BeginBatch(qreal ratio) {
  if (InBatch()) return true;
  QImage& target = Target();
  if (target.isNull()) return false;
  // bits() makes the target the only owner of its buffer, so the batch
  // writes into this image and no copy of it.
  uchar* bits = target.bits();
  if (!bits) return false;
  batchView_ = QImage(bits, target.width(), target.height(), target.bytesPerLine(), kImageFormat);
  UpdateSizes(ratio);
  batchPixels_ = PixelBuffer{bits, target.bytesPerLine(), target.width(), target.height()};
  return true;
}

PlotSurface::Start PlotRaster::BeginDrawing(float left, float top, float right, float bottom,
                                            bool clear) {
  if (device_.isEmpty()) return Start::kNothingToDrawOn;
  if (!SetWorld(left, top, right, bottom)) return Start::kFailed;
  if (!BeginBatch(ratio_)) return Start::kFailed;
  if (clear) Clear(background_);
  return Start::kReady;
}

bool PlotRaster::EndBatch() {
  if (!InBatch()) return false;
  batchView_ = QImage();
  batchPixels_ = PixelBuffer{};
  return true;
}

PlotRaster::PixelBuffer PlotRaster::Pixels() {
  if (batchPixels_.bits) return batchPixels_;
  QImage& target = Target();
  if (target.isNull()) return PixelBuffer{};
  return PixelBuffer{target.bits(), target.bytesPerLine(), target.width(), target.height()};
}

bool PlotRaster::Clear(QRgb background) {
  if (InBatch()) {
    ClearPixels(batchPixels_, background);
    return true;
  }
  if (Target().isNull()) return false;
  ClearPixels(Pixels(), background);
  return true;
}

bool PlotRaster::ClearsDrawnOnly(QRgb background) const {
  const DrawLog& log = persistent_ ? retainedLog_ : scratchLog_;
  return log.valid && log.background == background;
}

void PlotRaster::ClearPixels(const PixelBuffer& pixels, QRgb background) {
  DrawLog& log = Log();
  const QRgb value = background | kOpaque;
  if (log.valid && log.background == background && pixels.bits) {
    // Everything else still has the background: set back what was drawn.
    for (const QRect& band : log.bands) {
      FillBand(pixels, band.left(), band.top(), band.right() + 1, band.bottom() + 1, value);
    }
    const RasterTarget target{reinterpret_cast<QRgb*>(pixels.bits),
                              pixels.stride / static_cast<qsizetype>(sizeof(QRgb)), pixels.width,
                              pixels.height};
    for (const Stroke& stroke : log.strokes) {
      RasterSegment(target, stroke.ax, stroke.ay, stroke.bx, stroke.by, stroke.width, value);
    }
    auto* first = reinterpret_cast<QRgb*>(pixels.bits);
    const qsizetype row = pixels.stride / static_cast<qsizetype>(sizeof(QRgb));
    if (log.pointSize == 2) {
      for (const std::uint32_t at : log.points)
        first[at] = first[at + 1] = first[at + row] = first[at + row + 1] = value;
    } else {
      for (const std::uint32_t at : log.points) first[at] = value;
    }
  } else if (InBatch()) {
    // QImage's fill stores whole vector registers, as fast as the memory
    // takes them; memset or a loop of 32-bit stores is no faster.
    batchView_.fill(background);
  } else {
    Target().fill(background);
  }
  log.Reset(background);
}

bool PlotRaster::DrawLine(float x1, float y1, float x2, float y2, QRgb colour) {
  if (!frame_.HasPixels()) return false;
  const PixelBuffer pixels = InBatch() ? batchPixels_ : Pixels();
  if (!pixels.bits) return false;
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
      int c0 = 0;
      int r0 = 0;
      int c1 = 0;
      int r1 = 0;
      if (BandPixels(pixels, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                     c0, r0, c1, r1)) {
        FillPixels(pixels, c0, r0, c1, r1, colour | kOpaque);
      }
    }
  } else {
    const RasterTarget target{reinterpret_cast<QRgb*>(pixels.bits),
                              pixels.stride / static_cast<qsizetype>(sizeof(QRgb)), pixels.width,
                              pixels.height};
    RasterSegment(target, ax, ay, bx, by, penWidth_, colour | kOpaque);
    LogStroke(pixels, ax, ay, bx, by);
  }
  return true;
}

bool PlotRaster::SetPoint(float x, float y, QRgb colour) {
  PointTrail trail;
  return SetPoints(std::span<const float>(&x, 1), std::span<const float>(&y, 1), colour, trail);
}

// Called for the samples of point mode in runs, so the common cases, one
// pixel or a square of two, take the shortest way: no call per point, and
// the log's budget counted once per run.
bool PlotRaster::DrawCover(const line_cover::LineCover& cover, QRgb colour) {
  const PixelBuffer pixels = Pixels();
  if (!pixels.bits) return false;
  const QRgb value = colour | kOpaque;
  // The cover was made over this frame; the cut only guards the buffer.
  const int columns = std::min(cover.Columns(), pixels.width);
  const auto fill = [&](int c, const line_cover::RowRun& run) {
    const int from = std::max(run.from, 0);
    const int to = std::min(run.to + 1, pixels.height);
    if (from < to) FillPixels(pixels, c, from, c + 1, to, value);
  };
  if (blockSize_ == 1) {
    for (int c = 0; c < columns; ++c) {
      for (const line_cover::RowRun& run : cover.Runs(c)) fill(c, run);
    }
    return true;
  }
  cover.Widen(blockSize_, wideRuns_, wideStarts_);
  for (int c = 0; c < columns && static_cast<std::size_t>(c) + 1 < wideStarts_.size(); ++c) {
    const std::size_t end = wideStarts_[static_cast<std::size_t>(c) + 1];
    for (std::size_t k = wideStarts_[static_cast<std::size_t>(c)]; k < end; ++k) {
      fill(c, wideRuns_[k]);
    }
  }
  return true;
}

bool PlotRaster::SetPoints(std::span<const float> xs, std::span<const float> ys, QRgb colour,
                           PointTrail& trail) {
  const PixelBuffer pixels = InBatch() ? batchPixels_ : Pixels();
  if (!pixels.bits || !frame_.HasPixels()) return false;
  DrawLog& log = Log();
  if (log.valid && log.pointSize != blockSize_ && blockSize_ <= 2) {
    // The log keeps one size of point squares.
    if (log.points.empty()) {
      log.pointSize = blockSize_;
    } else {
      log.valid = false;
    }
  }
  const QRgb value = colour | kOpaque;
  const std::size_t count = std::min(xs.size(), ys.size());
  if (blockSize_ > 2) {
    for (std::size_t i = 0; i < count; ++i) {
      SetPointPixels(pixels, frame_.PixelX(xs[i]), frame_.PixelY(ys[i]), value, trail);
    }
    return true;
  }
  const bool logging = log.valid;
  auto* bits = reinterpret_cast<QRgb*>(pixels.bits);
  const qsizetype row = pixels.stride / static_cast<qsizetype>(sizeof(QRgb));
  const int size = blockSize_;
  // A square of two is centred on the point: its top-left pixel is half a
  // pixel up and to the left, and it must fit whole.
  const double offset = size == 2 ? 0.5 : 0.0;
  const double width = pixels.width - (size - 1);
  const double height = pixels.height - (size - 1);
  // The frame and the trail in locals: the pixel stores could otherwise
  // alias them, and they would be read again after every point.
  const WorldFrame frame = frame_;
  PointTrail last = trail;
  // The log's room for every point of the run, taken back at the end.
  std::size_t logged = log.points.size();
  if (logging) log.points.resize(logged + count);
  std::uint32_t* logAt = logging ? log.points.data() : nullptr;
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double px = frame.PixelX(xs[i]);
    const double py = frame.PixelY(ys[i]);
    const double left = px - offset;
    const double top = py - offset;
    // Written so that NaN fails it too; the conversions truncate
    // non-negative values, which is floor.
    if (!(left >= 0.0 && left < width && top >= 0.0 && top < height)) {
      // A square of two that does not fit whole is cut at the edge.
      if (size == 2) {
        trail = last;
        if (logging) log.points.resize(logged);
        SetPointPixels(pixels, px, py, value, trail);
        last = trail;
        if (logging) {
          logged = log.points.size();
          if (!log.valid) {
            logAt = nullptr;
          } else {
            log.points.resize(logged + (count - i - 1));
            logAt = log.points.data();
          }
        }
      }
      continue;
    }
    const int c = static_cast<int>(left);
    const int r = static_cast<int>(top);
    if (c == last.c0 && r == last.r0 && last.c1 == c + size && last.r1 == r + size) continue;
    last = PointTrail{c, r, c + size, r + size};
    const auto at = static_cast<std::uint32_t>(r * row + c);
    if (size == 1) {
      bits[at] = value;
    } else {
      bits[at] = bits[at + 1] = bits[at + row] = bits[at + row + 1] = value;
    }
    ++written;
    if (logAt != nullptr) logAt[logged++] = at;
  }
  trail = last;
  if (logAt != nullptr) {
    log.points.resize(logged);
    Logging(kPointCost * static_cast<double>(written) * size);
  }
  return true;
}

// A point's square of blockSize_ pixels centred on it, written outright; a
// square equal to the trail's last one is left alone.
void PlotRaster::SetPointPixels(const PixelBuffer& pixels, double px, double py, QRgb value,
                                PointTrail& trail) {
  const auto repeated = [&](int c0, int r0, int c1, int r1) {
    if (c0 == trail.c0 && r0 == trail.r0 && c1 == trail.c1 && r1 == trail.r1) return true;
    trail = PointTrail{c0, r0, c1, r1};
    return false;
  };
  const qsizetype row = pixels.stride / static_cast<qsizetype>(sizeof(QRgb));
  if (blockSize_ == 1) {
    // Written so that NaN fails it too; the conversions truncate
    // non-negative values, which is floor.
    if (px >= 0.0 && px < pixels.width && py >= 0.0 && py < pixels.height) {
      const int c = static_cast<int>(px);
      const int r = static_cast<int>(py);
      if (repeated(c, r, c + 1, r + 1)) return;
      const auto at = static_cast<std::uint32_t>(r * row + c);
      reinterpret_cast<QRgb*>(pixels.bits)[at] = value;
      if (Logging(kPointCost)) Log().points.push_back(at);
    }
    return;
  }
  if (blockSize_ == 2) {
    // Two pixels wide at one device pixel per pixel is the usual bold curve.
    const double left = px - 0.5;
    const double top = py - 0.5;
    // Written so that NaN fails it too.
    if (left >= 0.0 && left < pixels.width - 1 && top >= 0.0 && top < pixels.height - 1) {
      const int c = static_cast<int>(left);  // truncating a non-negative value: floor
      const int r = static_cast<int>(top);
      if (repeated(c, r, c + 2, r + 2)) return;
      const auto at = static_cast<std::uint32_t>(r * row + c);
      QRgb* upper = reinterpret_cast<QRgb*>(pixels.bits) + at;
      QRgb* lower = upper + row;
      upper[0] = upper[1] = lower[0] = lower[1] = value;
      if (Logging(2.0 * kPointCost)) Log().points.push_back(at);
      return;
    }
  }
  int c0 = 0;
  int r0 = 0;
  int c1 = 0;
  int r1 = 0;
  if (!BandPixels(pixels, px, py, px, py, c0, r0, c1, r1) || repeated(c0, r0, c1, r1)) return;
  FillPixels(pixels, c0, r0, c1, r1, value);
}

// The pixels that a square of blockSize_ device pixels covers when centred
// on every point of [x0, x1] x [y0, y1]: a point's square, or a band along an
// axis-parallel line, clipped to the image: columns c0..c1 - 1 of rows
// r0..r1 - 1. False when none is left.
bool PlotRaster::BandPixels(const PixelBuffer& pixels, double x0, double y0, double x1, double y1,
                            int& c0, int& r0, int& c1, int& r1) const {
  const double half = (blockSize_ - 1) / 2.0;
  const double size = blockSize_;
  const double left = x0 - half;
  const double top = y0 - half;
  const double right = x1 - half;
  const double bottom = y1 - half;
  // Written so that NaN fails them too.
  if (!(right > -size && left < pixels.width && bottom > -size && top < pixels.height)) {
    return false;
  }
  // Within the image give or take one square, the int conversions are safe.
  c0 = std::max(0, FloorToInt(std::max(left, -size)));
  r0 = std::max(0, FloorToInt(std::max(top, -size)));
  c1 = std::min(pixels.width, FloorToInt(std::min<double>(right, pixels.width)) + blockSize_);
  r1 = std::min(pixels.height, FloorToInt(std::min<double>(bottom, pixels.height)) + blockSize_);
  return c0 < c1 && r0 < r1;
}

// Fills columns c0..c1 - 1 of rows r0..r1 - 1 outright, which the compiler
// turns into vector stores, and logs them.
void PlotRaster::FillPixels(const PixelBuffer& pixels, int c0, int r0, int c1, int r1, QRgb value) {
  LogBand(c0, r0, c1, r1);
  FillBand(pixels, c0, r0, c1, r1, value);
}

void PlotRaster::FillBand(const PixelBuffer& pixels, int c0, int r0, int c1, int r1, QRgb value) {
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
