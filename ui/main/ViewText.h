// The view's numbers as the window prints them: the scale in Mas_txt and the
// coordinates of the readout. Their pictures ("0" for the scale, Fmt for the
// coordinates) hold at the usual scales; at extreme ones a picture would
// show a non-zero scale as "0" or print more digits than a single has, so
// those values take the general form instead: at most 15 significant digits,
// an E exponent, the regional decimal separator ("0,25", "1E+30").
#pragma once

#include <QString>

namespace view_text {

// More digits than this and a picture only shows noise of the conversion.
inline constexpr int kMostDigits = 15;

// Mas as Mas_txt shows it: a whole number, or the general form where the
// whole number would be "0" or longer than kMostDigits.
QString ScaleText(float mas);

// A coordinate in the picture Fmt, or the general form where the picture
// would need more than kMostDigits digits.
QString CoordinateText(float value, const QString& fmt);

// A formula's value at a coordinate, in the same way; a double, so its
// general form keeps the double's digits.
QString ValueText(double value, const QString& fmt);

// The general form of the shortest decimal that reads back as the single:
// 1E+30 rather than the 1.00000001988462E+30 the single holds exactly.
QString SingleGeneral(float value);

}  // namespace view_text
