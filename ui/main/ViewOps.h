// The view arithmetic of the main window, on the state record alone:
// centring, a typed scale, click and wheel zooms, panning, the aspect
// correction XDop and the coordinate picture. Every operation keeps the four
// edges Mas apart (centre +- Mas/2, equal offsets, or equal widening),
// Shag = Mas / 100 and Fmt in step with Mas. An operation whose result would
// not be a finite single, or would make Mas zero, leaves the state as it was
// and says false.
#pragma once

#include <QString>
#include <optional>

#include "ui/main/ViewState.h"

namespace view_ops {

inline constexpr float kDefaultMas = 10.0f;     // also what a non-positive typed scale becomes
inline constexpr float kStepsPerSpan = 100.0f;  // Shag = Mas / 100
inline constexpr float kFineFmtBelow = 5.0f;    // Mas < 5 prints "0.000"
inline constexpr float kWholeFmtFrom = 50.0f;   // Mas >= 50 prints "0"
inline const QString kFineFmt = QStringLiteral("0.000");
inline const QString kMediumFmt = QStringLiteral("0.0");
inline const QString kWholeFmt = QStringLiteral("0");
inline const QString kScalePicture = QStringLiteral("0");  // Mas_txt shows a whole number

// The coordinate picture for a scale.
QString FmtFor(float mas);

// Shag and Fmt recomputed from Mas.
void FollowMas(ViewState& state);

// (W * Mas / H - Mas) / 2 for a plotting area of W by H (any one unit);
// empty when H is not positive or the result is not a finite single.
std::optional<float> XDopFor(double width, double height, float mas);

// Sets XDop for the plotting area's size; false (XDop kept) when it cannot.
bool UpdateXDop(ViewState& state, double width, double height);

// Centres the view on (x, y) keeping Mas.
bool Centre(ViewState& state, float x, float y);

// The scale typed into Mas_txt: the leading number of the text, its first
// comma read as a decimal point ("2,5" is 2.5, as the program writes it in a
// comma locale); a value not above zero gives the default 10.
// Empty when the number lies beyond the single range.
std::optional<float> ScaleFromText(const QString& text);

// Replaces Mas by newMas about the present centre, then Shag and Fmt.
bool ApplyScale(ViewState& state, float newMas);

// Whether the plot can draw the view: with XDop, its edges differ in single
// precision on both axes, and a step of Shag moves x anywhere in it. A view
// with equal edges cannot be drawn at all; one whose step does not move x
// puts all its samples on a few x values, at the cost of the sampling cap.
bool Drawable(const ViewState& state);

// A typed scale about the present centre, with XDop for a plotting area of
// width by height. A scale whose view would not be Drawable counts as no
// scale at all: the default 10, like a scale that is not above zero.
bool ApplyTypedScale(ViewState& state, float typed, double width, double height);

// Left click at (x, y): that point becomes the centre and the scale halves.
bool ZoomIn(ViewState& state, float x, float y);

// Right click: the centre stays and the scale doubles.
bool ZoomOut(ViewState& state);

// One notch of the wheel about (x, y): the scale halves (in) or doubles, and
// (x, y) stays where it is in the plotting area.
bool ZoomAbout(ViewState& state, float x, float y, bool in);

// A zoom that the plot can draw: `zoom` runs on a copy of the state, whose
// XDop is then set for a plotting area of width by height; the copy replaces
// the state only when the zoom worked and the view is Drawable. False leaves
// the state as it was.
template <class Zoom>
bool ZoomDrawable(ViewState& state, double width, double height, Zoom zoom) {
  ViewState next = state;
  if (!zoom(next)) return false;
  UpdateXDop(next, width, height);  // an area with no height keeps XDop
  if (!Drawable(next)) return false;
  state = next;
  return true;
}

// One pan step of a drag grabbed at (X0, Y0) with the pointer now at (x, y).
bool Pan(ViewState& state, float x, float y);

// The shortest text that reads back as the same single ("2.5", "0.1", "20").
QString FloatFull(float value);

}  // namespace view_ops
