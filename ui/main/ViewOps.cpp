#include "ui/main/ViewOps.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "search/SingleRange.h"
#include "ui/common/NumberText.h"
#include "ui/plot/WorldFrame.h"

namespace view_ops {
namespace {

using single_range::FitsSingle;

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
  bool overflow = false;
  const double value = ui::LeadingNumber(ui::CommaToDot(text), &overflow);
  if (overflow || !FitsSingle(value)) return std::nullopt;
  const float mas = static_cast<float>(value);
  if (!(mas > 0.0f)) return kDefaultMas;
  return mas;
}

bool ApplyScale(ViewState& state, float newMas) {
  ViewState next = state;
  next.Mas = newMas;
  // Widening every edge by (new - old) / 2 in singles loses a scale far below
  // the old one (the edges collapse); the centre, kept in double, does not.
  const double cx = (static_cast<double>(state.Xmin) + state.Xmax) / 2.0;
  const double cy = (static_cast<double>(state.Ymin) + state.Ymax) / 2.0;
  const double half = static_cast<double>(newMas) / 2.0;
  for (const double edge : {cx - half, cx + half, cy - half, cy + half}) {
    if (!FitsSingle(edge)) return false;
  }
  next.Xmin = static_cast<float>(cx - half);
  next.Xmax = static_cast<float>(cx + half);
  next.Ymin = static_cast<float>(cy - half);
  next.Ymax = static_cast<float>(cy + half);
  return Commit(state, next);
}

bool Drawable(const ViewState& state) {
  const float left = state.Xmin - state.XDop;
  const float right = state.Xmax + state.XDop;
  if (!WorldFrame::Usable(left, state.Ymax, right, state.Ymin)) return false;
  // Singles lie farthest apart at the edge of the largest magnitude.
  const float farthest = std::max(std::fabs(left), std::fabs(right));
  return farthest + state.Shag != farthest;
}

bool ApplyTypedScale(ViewState& state, float typed, double width, double height) {
  ViewState next = state;
  if (!ApplyScale(next, typed)) return false;
  UpdateXDop(next, width, height);
  if (!Drawable(next)) {
    next = state;
    if (!ApplyScale(next, kDefaultMas)) return false;
    UpdateXDop(next, width, height);
  }
  state = next;
  return true;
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

bool ZoomAbout(ViewState& state, float x, float y, bool in) {
  // Every distance from (x, y) scales by the factor; the centre, in double,
  // moves with them, and the edges are the new centre +- Mas/2.
  const double factor = in ? 0.5 : 2.0;
  const double mas = static_cast<double>(state.Mas) * factor;
  const double cx = x + ((static_cast<double>(state.Xmin) + state.Xmax) / 2.0 - x) * factor;
  const double cy = y + ((static_cast<double>(state.Ymin) + state.Ymax) / 2.0 - y) * factor;
  const double half = mas / 2.0;
  for (const double value : {mas, cx - half, cx + half, cy - half, cy + half}) {
    if (!FitsSingle(value)) return false;
  }
  ViewState next = state;
  next.Mas = static_cast<float>(mas);
  next.Xmin = static_cast<float>(cx - half);
  next.Xmax = static_cast<float>(cx + half);
  next.Ymin = static_cast<float>(cy - half);
  next.Ymax = static_cast<float>(cy + half);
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
