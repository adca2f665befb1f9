// The scale as Mas_txt shows it: a text that fits the narrow field whole, so
// that no scale reads as another (1E+30 cut to "1E+3" reads as a thousand).
// The text of ScaleText where it fits; else the general form with as many
// significant digits as fit, at least two; where even that is too wide, the
// field's font made smaller for that text until it fits. The full value is
// in the field's tooltip, set by the window.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

namespace scale_field {

// The fewest significant digits the general form keeps.
inline constexpr int kLeastDigits = 2;
// The smallest font a text is given, in points.
inline constexpr double kLeastPoints = 4.0;

// The widest text the field shows whole from its start, in pixels.
int TextRoom(const QLineEdit& field);

struct Shown {
  QString text;
  QFont font;
  bool smaller = false;  // the font is smaller than the field's own
};

// The text for the scale and its font, for the field with its own font.
Shown Fit(const QLineEdit& field, const QFont& own, float mas);

// The text Show puts into the field for the scale.
QString TextFor(const QLineEdit& field, float mas);

// Puts the scale into the field; the next edit of the user gives the field
// its own font back.
void Show(QLineEdit& field, float mas);

}  // namespace scale_field
