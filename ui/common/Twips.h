// Twips (1/1440 inch), the unit the windows' designs give places and sizes
// in. Fifteen twips make one logical pixel; Qt scales logical pixels for
// high-DPI screens.
#pragma once

#include <QRect>

namespace twips {

inline constexpr int kTwipsPerPixel = 15;

// Pixels for a twips value, to the nearest pixel (halves away from zero).
constexpr int ToPixels(int value) {
  return value >= 0 ? (value + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-value + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int FromPixels(int pixels) { return pixels * kTwipsPerPixel; }

// A place in a window's client area: left, top, width, height.
struct Rect {
  int left;
  int top;
  int width;
  int height;
};

// A place as logical pixels, each edge to the nearest pixel.
inline QRect ToPixelRect(const Rect& place) {
  return {ToPixels(place.left), ToPixels(place.top), ToPixels(place.width), ToPixels(place.height)};
}

}  // namespace twips
