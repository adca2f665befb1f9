#include "ui/main/NumberText.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ui {
namespace {
QLocale DisplayLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}
}  // namespace

QString FormatFixed(double value, int decimals) {
  QString text = DisplayLocale().toString(value, 'f', decimals);
  return text;
}

QString FormatPicture(double value, const QString& picture) {
  const qsizetype point = picture.indexOf(u'.');
  const int decimals = point < 0 ? 0 : static_cast<int>(picture.size() - point - 1);
  return FormatFixed(value, decimals);
}

QString FormatGeneral(double value) {
  return DisplayLocale().toString(value, 'G', 15);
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
  const std::string number = compact.substr(0, end);
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) {
    if (overflow) *overflow = true;
    return 0.0;
  }
  return value;
}

}  // namespace ui
