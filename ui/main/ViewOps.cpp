#include "ui/main/ViewOps.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "search/Functions_Mdl.h"
#include "ui/main/NumberText.h"

namespace view_ops {
namespace {

bool FitsSingle(double value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

bool EdgesFinite(const ViewState& s) {
  return std::isfinite(s.Xmin) && std::isfinite(s.Xmax) && std::isfinite(s.Ymin) &&
         std::isfinite(s.Ymax) && std::isfinite(s.Mas) && s.Mas > 0.0f;
}

// Commits the candidate only when every edge stayed finite and Mas positive.
bool Commit(ViewState& state, ViewState candidate) {
  if (!EdgesFinite(candidate)) return false;
  FollowMas(candidate);
  state = candidate;
  return true;
}

}  // namespace

QString FmtFor(float mas) {
  if (mas < kFineFmtBelow) return kFineFmt;
  if (mas < kWholeFmtFrom) return kMediumFmt;
  return kWholeFmt;
}

void FollowMas(ViewState& state) {
  state.Shag = state.Mas / kStepsPerSpan;
  state.Fmt = FmtFor(state.Mas);
}

std::optional<float> XDopFor(double width, double height, float mas) {
  if (!(height > 0.0) || !std::isfinite(width)) return std::nullopt;
  const double xdop = (width * mas / height - mas) / 2.0;
  if (!FitsSingle(xdop)) return std::nullopt;
  return static_cast<float>(xdop);
}

bool UpdateXDop(ViewState& state, double width, double height) {
  const std::optional<float> xdop = XDopFor(width, height, state.Mas);
  if (!xdop) return false;
  state.XDop = *xdop;
  return true;
}

bool Centre(ViewState& state, float x, float y) {
  ViewState next = state;
  const float half = state.Mas / 2.0f;
  next.Xmin = x - half;
  next.Xmax = x + half;
  next.Ymin = y - half;
  next.Ymax = y + half;
  return Commit(state, next);
}

std::optional<float> ScaleFromText(const QString& text) {
  // The field shows whole numbers only, so a typed comma ends the number.
  bool overflow = false;
  const double value = ui::LeadingNumber(text, &overflow);
  if (overflow || !FitsSingle(value)) return std::nullopt;
  const float mas = static_cast<float>(value);
  if (!(mas > 0.0f)) return kDefaultMas;
  return mas;
}

bool ApplyScale(ViewState& state, float newMas) {
  ViewState next = state;
  const float old = state.Mas;
  next.Mas = newMas;
  const float d = (newMas - old) / 2.0f;
  next.Xmin -= d;
  next.Xmax += d;
  next.Ymin -= d;
  next.Ymax += d;
  return Commit(state, next);
}

bool ZoomIn(ViewState& state, float x, float y) {
  ViewState next = state;
  const float quarter = state.Mas / 4.0f;
  next.Xmin = x - quarter;
  next.Xmax = x + quarter;
  next.Ymin = y - quarter;
  next.Ymax = y + quarter;
  next.Mas = quarter * 2.0f;
  if (!(quarter > 0.0f)) return false;  // the scale cannot shrink any further
  return Commit(state, next);
}

bool ZoomOut(ViewState& state) {
  ViewState next = state;
  const float half = state.Mas / 2.0f;
  next.Xmin -= half;
  next.Xmax += half;
  next.Ymin -= half;
  next.Ymax += half;
  next.Mas = half * 4.0f;
  return Commit(state, next);
}

bool Pan(ViewState& state, float x, float y) {
  ViewState next = state;
  next.Xmin = state.Xmin - x + state.X0;
  next.Xmax = state.Xmax - x + state.X0;
  next.Ymin = state.Ymin - y + state.Y0;
  next.Ymax = state.Ymax - y + state.Y0;
  return Commit(state, next);
}

QString FloatFull(float value) {
  if (!std::isfinite(value)) return ui::FormatFull(static_cast<double>(value));
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0.0;
  std::from_chars(buffer, result.ptr, widened);
  return ui::FormatFull(widened);
}

}  // namespace view_ops
