// Every point of interest of one formula in a window of the plane: its
// zeros, its local maxima and minima, and its crossings with another
// formula. The search walks pieces of x from left to right: a piece whose
// enclosure leaves no room for a point, or shows it settled, is decided at
// once; any other is halved, down to the smallest piece (kPartsOfColumn of a
// pixel column), where samples decide. Each point found is then refined with
// values alone.
//
// What is proved: where the function is surely defined and continuous and
// its derivative is enclosed (EncloseSlope), a piece holds no turn only when
// the derivative's enclosure excludes 0 (or is 0 throughout); every other
// such piece is halved to the smallest, so no extremum is missed that turns
// over a piece wider than the smallest. Zeros are proved the same way by the
// value's enclosure. Where the derivative is not known, turns are decided by
// samples a quarter of a column apart and by the value's enclosure, which
// may miss a narrow pair of turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "formula/EncloseF.h"

namespace points_of_interest {

enum class PointKind : std::uint8_t { kZero, kMaximum, kMinimum, kCrossing };

struct PointOfInterest {
  PointKind kind;
  double x;
  double y;  // the formula's value at x
};

// The part of the plane searched: x from left to right, y from bottom to top
// (left < right, bottom < top), and the pixel columns across the x span.
struct SearchWindow {
  double left;
  double right;
  double bottom;
  double top;
  int columns;
};

// More points of one kind than this in the window: that kind is not given.
inline constexpr std::size_t kMaxOfKind = 100;
// The smallest piece is this fraction of a pixel column.
inline constexpr double kPartsOfColumn = 256.0;
// Points are refined until their bracket is this small relative to their x.
inline constexpr double kRelativeX = 1e-10;

// What the search walks: the function's enclosure over a piece and its value
// at a point (false where it has none).
class PieceFunction {
 public:
  virtual F_mdl::FEnclosure Enclose(double x0, double x1) const = 0;
  virtual bool Value(double x, double& y) const = 0;
  // The enclosure with one of f' over the piece (F_mdl::EncloseDF). By
  // default f' is not known (-inf, +inf) and samples decide the turns.
  virtual F_mdl::FSlope EncloseSlope(double x0, double x1) const;

 protected:
  PieceFunction() = default;
  PieceFunction(const PieceFunction&) = default;
  PieceFunction& operator=(const PieceFunction&) = default;
  ~PieceFunction() = default;
};

// A PieceFunction over two callables: enclose(x0, x1) -> FEnclosure and
// calc(x, y&) -> bool.
template <class EncloseFn, class CalcFn>
class PieceFunctionOf final : public PieceFunction {
 public:
  PieceFunctionOf(EncloseFn enclose, CalcFn calc)
      : enclose_(std::move(enclose)), calc_(std::move(calc)) {}
  F_mdl::FEnclosure Enclose(double x0, double x1) const override { return enclose_(x0, x1); }
  bool Value(double x, double& y) const override { return calc_(x, y); }

 private:
  EncloseFn enclose_;
  CalcFn calc_;
};

// One kind's points in x order; empty and `tooMany` when there were more than
// kMaxOfKind of them in the window.
struct PointList {
  std::vector<PointOfInterest> points;
  bool tooMany = false;
};

struct OwnPoints {
  PointList zeros;  // sign changes, and extrema of value 0 (touching zeros)
  PointList maxima;
  PointList minima;
  // The work allowed for one window ran out: the pieces left were decided by
  // samples at a coarser size than the smallest piece.
  bool coarse = false;
};

struct Crossings {
  PointList crossings;  // kind kCrossing, y the first formula's value
  bool coarse = false;
};

// The zeros, maxima and minima of f inside the window (x and y both).
OwnPoints FindOwnPoints(const PieceFunction& f, const SearchWindow& window);

// Where f and g cross inside the window: the zeros of f - g whose value of f
// lies in the window.
Crossings FindCrossings(const PieceFunction& f, const PieceFunction& g, const SearchWindow& window);

// The same over callables.
template <class EncloseFn, class CalcFn>
OwnPoints FindOwnPoints(EncloseFn enclose, CalcFn calc, const SearchWindow& window) {
  const PieceFunctionOf<EncloseFn, CalcFn> f(std::move(enclose), std::move(calc));
  return FindOwnPoints(static_cast<const PieceFunction&>(f), window);
}

}  // namespace points_of_interest
