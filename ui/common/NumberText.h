// Numbers as the windows show and read them: pictures such as "0.000",
// the general form, and the leading-number conversion of typed text.
#pragma once

#include <QString>

namespace ui {

// The value with a fixed number of decimals ("0" -> 0, "0.0" -> 1, ...),
// in the user's regional form without group separators. A value that shows
// as zero shows without a minus sign.
QString FormatPicture(double value, const QString& picture);
QString FormatFixed(double value, int decimals);

// At most 15 significant digits; an exponent with a capital "E" for very
// large or very small magnitudes; regional decimal separator. A negative
// zero shows as "0".
QString FormatGeneral(double value);

// The default number-to-text conversion (always a point, shortest exact form).
QString FormatFull(double value);

// The longest leading part of the text that forms a decimal number
// (blanks ignored, a point as the separator, an optional E exponent); 0 if none.
// A number beyond the double range gives 0 and sets *overflow.
double LeadingNumber(const QString& text, bool* overflow = nullptr);

// The text with its first comma replaced by a point, so that a number the
// program showed in a comma locale reads back (Functions_Mdl::CommaToDot).
QString CommaToDot(const QString& text);

}  // namespace ui
