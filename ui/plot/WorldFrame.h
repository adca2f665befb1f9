// The world coordinate frame of the plotting area: the world edges it shows
// and its size in device pixels, with the mapping both ways. Device pixel
// coordinates run from 0 at the left (top) edge to the pixel width (height) at
// the right (bottom) edge; pixel column c covers [c, c + 1).
#pragma once

#include <cmath>

#include "search/SingleRange.h"

// World positions computed in double reach the view state as singles.
inline float SaturateToSingle(double value) { return single_range::SaturateToSingle(value); }

class WorldFrame {
 public:
  WorldFrame() = default;
  WorldFrame(float left, float top, float right, float bottom, int pixelWidth, int pixelHeight)
      : left_(left), top_(top), right_(right), bottom_(bottom) {
    SetPixelSize(pixelWidth, pixelHeight);
  }

  // Edges that can carry a coordinate system: all finite, and neither span
  // empty (a span may be negative, which mirrors the picture).
  static bool Usable(float left, float top, float right, float bottom) {
    return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
           std::isfinite(bottom) && left != right && top != bottom;
  }

  void SetEdges(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    Recompute();
  }
  void SetPixelSize(int width, int height) {
    pixelWidth_ = width > 0 ? width : 0;
    pixelHeight_ = height > 0 ? height : 0;
    Recompute();
  }

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Right() const { return right_; }
  float Bottom() const { return bottom_; }
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  bool HasPixels() const { return pixelWidth_ > 0 && pixelHeight_ > 0; }

  // World to device pixels.
  double PixelX(double x) const { return (x - left_) * pixelsPerUnitX_; }
  double PixelY(double y) const { return (top_ - y) * pixelsPerUnitY_; }

  // Device pixels to world.
  double WorldX(double px) const { return left_ + px * unitsPerPixelX_; }
  double WorldY(double py) const { return top_ - py * unitsPerPixelY_; }

  // A distance of device pixels as a world distance; downward distances come
  // out negative while y grows upward.
  double WorldWidth(double pixels) const { return pixels * unitsPerPixelX_; }
  double WorldHeight(double pixels) const { return -pixels * unitsPerPixelY_; }

 private:
  void Recompute() {
    const double spanX = static_cast<double>(right_) - left_;
    const double spanY = static_cast<double>(top_) - bottom_;
    const bool usable = Usable(left_, top_, right_, bottom_);
    pixelsPerUnitX_ = usable ? pixelWidth_ / spanX : 0.0;
    pixelsPerUnitY_ = usable ? pixelHeight_ / spanY : 0.0;
    unitsPerPixelX_ = usable && pixelWidth_ > 0 ? spanX / pixelWidth_ : 0.0;
    unitsPerPixelY_ = usable && pixelHeight_ > 0 ? spanY / pixelHeight_ : 0.0;
  }

  float left_ = 0.0f;
  float top_ = 0.0f;
  float right_ = 1.0f;
  float bottom_ = 1.0f;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  double pixelsPerUnitX_ = 0.0;
  double pixelsPerUnitY_ = 0.0;
  double unitsPerPixelX_ = 0.0;
  double unitsPerPixelY_ = 0.0;
};
