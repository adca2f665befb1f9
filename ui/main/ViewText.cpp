#include "ui/main/ViewText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/common/NumberText.h"
#include "ui/main/ViewOps.h"

namespace view_text {
namespace {

qsizetype Digits(const QString& text) {
  return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool ShowsZero(const QString& text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.digitValue() > 0; });
}

}  // namespace

QString SingleGeneral(float value) {
  if (!std::isfinite(value)) return ui::FormatGeneral(static_cast<double>(value));
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = static_cast<double>(value);
  std::from_chars(buffer, written.ptr, widened);
  return ui::FormatGeneral(widened);
}

QString ScaleText(float mas) {
  const QString whole = ui::FormatPicture(mas, view_ops::kScalePicture);
  if ((mas != 0.0f && ShowsZero(whole)) || Digits(whole) > kMostDigits) return SingleGeneral(mas);
  return whole;
}

QString CoordinateText(float value, const QString& fmt) {
  const QString pictured = ui::FormatPicture(value, fmt);
  if (Digits(pictured) > kMostDigits) return SingleGeneral(value);
  return pictured;
}

QString ValueText(double value, const QString& fmt) {
  const QString pictured = ui::FormatPicture(value, fmt);
  if (Digits(pictured) > kMostDigits) return ui::FormatGeneral(value);
  return pictured;
}

}  // namespace view_text
