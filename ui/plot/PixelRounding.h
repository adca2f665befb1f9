// floor() and ceil() for pixel coordinates already cut to a few pixels
// beyond the drawing target, well inside the int range: a conversion and a
// correction, cheaper than the library calls on every point and segment.
#pragma once

inline int FloorToInt(double value) {
  const int truncated = static_cast<int>(value);
  return truncated > value ? truncated - 1 : truncated;
}

inline int CeilToInt(double value) {
  const int truncated = static_cast<int>(value);
  return truncated < value ? truncated + 1 : truncated;
}
