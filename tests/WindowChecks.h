// What every user action must leave behind in the main window. Each check
// returns an empty text when everything holds, or says what failed.
#pragma once

#include <QString>

namespace driver {
struct MainWindow;
}

namespace checks {

// The spacing of singles near the magnitude: the most one rounding of a
// single there can be off by, twice over.
double SingleSpacing(double magnitude);

// Xmax - Xmin = Ymax - Ymin = Mas, Mas > 0 and finite, Shag = Mas / 100,
// Fmt by the thresholds 5 and 50, XDop from the plotting area's shape.
//
// The edges are singles, so the spans may differ from Mas by the rounding of
// every update of the edges: a few spacings of the singles around the edges
// the action left, per update it may have made, plus what earlier actions
// handed on (pans add their roundings up, never more than a small share of
// Mas). A fault shows as an error of the order of Mas: an edge moved alone,
// a widening by the wrong amount, or a scale whose edges collapse onto one
// single although singles there could hold it. Only at a centre so far out
// that Mas lies below the spacing of the edges may the edges coincide.
class ViewInvariants {
 public:
  // `edgeUpdates`: how many times the action may have set or moved the
  // edges (pan steps, clicks, a typed scale, a re-centring).
  QString Check(const driver::MainWindow& main, int edgeUpdates);

  // The span errors of the last check, in world units.
  double ErrorX() const { return errorX_; }
  double ErrorY() const { return errorY_; }

 private:
  bool checkedBefore_ = false;
  double errorX_ = 0.0;
  double errorY_ = 0.0;
};

// The list and the slot table agree: 1..256 entries, one slot per entry and
// none beyond, CurF the current entry, the entry field showing it, no ticked
// entry with a translation error, and every slot holding exactly what
// translating its entry's text afresh gives (the entry with a pending edit
// excepted, whose text is not translated yet). Translating afresh writes the
// same slot again, so a passing check leaves the table as it was.
QString SlotTableFault(const driver::MainWindow& main);

// Nothing of a gesture is left over: no tracked press, persistent drawing on,
// both markers hidden, no popup open, and Picture1's coordinate system the
// one of the view state (every change of the view ends in a drawing).
QString GestureFault(const driver::MainWindow& main);

// The point-value dialog, when it exists, is shown exactly while its toggle
// is on, its x field holds no comma, and Command2 is enabled exactly while
// Text2 shows a value, never in the exponent form.
QString DialogFault(const driver::MainWindow& main);

}  // namespace checks
