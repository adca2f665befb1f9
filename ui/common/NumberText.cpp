#include "ui/common/NumberText.h"

#include <QByteArray>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "search/Functions_Mdl.h"

namespace ui {
namespace {
QLocale DisplayLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}
// Whether a well-formed number's magnitude is below one, judged from its
// decimal exponent: the position of the first significant digit plus the E part.
bool BelowOne(std::string_view number) {
  long position = 0;  // decimal exponent of the first significant digit
  bool seenPoint = false, seenDigit = false;
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  long integerDigits = 0, leadingFractionZeros = 0;
  for (; i < number.size() && number[i] != 'E' && number[i] != 'e'; ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (!seenDigit && c == '0') {
      if (seenPoint) ++leadingFractionZeros;
    } else {
      seenDigit = true;
      if (!seenPoint) ++integerDigits;
    }
  }
  if (!seenDigit) return true;
  position = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
  long exponent = 0;
  if (i < number.size()) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    for (; i < number.size() && exponent < 100000000L; ++i)
      exponent = exponent * 10 + (number[i] - '0');
    if (negative) exponent = -exponent;
  }
  return position + exponent < 0;
}
}  // namespace

QString FormatFixed(double value, int decimals) {
  const QLocale locale = DisplayLocale();
  QString text = locale.toString(value, 'f', decimals);
  // A negative zero, or a negative value that rounds to zero, is shown
  // without its sign: "-0,0" reads as a different number from "0,0".
  const QString minus = locale.negativeSign();
  if (text.startsWith(minus)) {
    const QStringView digits = QStringView(text).mid(minus.size());
    if (std::none_of(digits.begin(), digits.end(), [](QChar c) { return c.digitValue() > 0; })) {
      text.remove(0, minus.size());
    }
  }
  return text;
}

QString FormatPicture(double value, const QString& picture) {
  const qsizetype point = picture.indexOf(u'.');
  const int decimals = point < 0 ? 0 : static_cast<int>(picture.size() - point - 1);
  return FormatFixed(value, decimals);
}

QString FormatGeneral(double value) {
  // Adding zero turns a negative zero into zero, which prints without a sign.
  return DisplayLocale().toString(value + 0.0, 'G', 15);
}

QString CommaToDot(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::string fixed = Functions_Mdl::CommaToDot(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return QString::fromUtf8(fixed.data(), static_cast<qsizetype>(fixed.size()));
}

QString FormatFull(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double LeadingNumber(const QString& text, bool* overflow) {
  if (overflow) *overflow = false;
  std::string compact;
  compact.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    compact.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
  }
  // Longest prefix of the form [sign] digits [. digits] [E [sign] digits].
  std::size_t i = 0;
  const auto digits = [&](std::size_t& p) {
    const std::size_t start = p;
    while (p < compact.size() && compact[p] >= '0' && compact[p] <= '9') ++p;
    return p - start;
  };
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
  std::size_t mantissa = digits(i);
  if (i < compact.size() && compact[i] == '.') {
    ++i;
    mantissa += digits(i);
  }
  if (mantissa == 0) return 0.0;
  std::size_t end = i;
  if (i < compact.size() && (compact[i] == 'E' || compact[i] == 'e')) {
    std::size_t p = i + 1;
    if (p < compact.size() && (compact[p] == '+' || compact[p] == '-')) ++p;
    if (digits(p) > 0) end = p;
  }
  // from_chars reads a point whatever the C locale says (the application sets
  // the user's locale, under which strtod would stop at the point).
  std::size_t start = 0;
  if (compact[0] == '+') start = 1;
  double value = 0.0;
  const auto parsed = std::from_chars(compact.data() + start, compact.data() + end, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Beyond the double range one way or the other: a tiny magnitude reads as
    // zero, a huge one is an overflow.
    if (!BelowOne(std::string_view(compact).substr(0, end))) {
      if (overflow) *overflow = true;
      return 0.0;
    }
    value = 0.0;
  }
  if (!std::isfinite(value)) {
    if (overflow) *overflow = true;
    return 0.0;
  }
  return value;
}

}  // namespace ui
