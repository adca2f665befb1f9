// The plot's colours, for the screen, the pictures, the printed list of
// formulas and the controls' icons alike: chosen for a light background.
#pragma once

#include <QRgb>

inline constexpr QRgb kGridColour = qRgb(128, 128, 255);
inline constexpr QRgb kAxisColour = qRgb(0, 0, 0);
inline constexpr QRgb kCurrentColour = qRgb(255, 0, 0);  // the current entry's curve
inline constexpr QRgb kOtherColour = qRgb(192, 0, 192);  // every other ticked curve
