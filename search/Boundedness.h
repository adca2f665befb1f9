// Whether a formula is unbounded above (or below) on a closed interval: the
// question "Максимум" and "Минимум" ask before they search, so that a pole
// is not reported as a maximum at the last sample beside it.
//
// What is decided how:
// - Bounded is proved by enclosures. The interval is halved level by level;
//   a piece whose enclosure is finite on the asked side (or that is surely
//   undefined) is bounded there and dropped. Only pieces whose enclosure
//   stays infinite are halved further, at most kBoundBeam of them a level:
//   those with the best samples.
// - Unbounded cannot be proved by enclosures, which only ever say "maybe":
//   division by a range holding 0 gives an infinite enclosure for
//   Sin(x)/x, too. So the values must show it as well: every kept piece is
//   sampled at its ends and its middle, and the best sample down to each
//   level must keep growing, over the last third of the levels reached, at
//   least half as fast as over the middle third. Pieces are halved down to
//   a grain (a few hundred ulps, or 60 halvings). A pole grows by a factor
//   at every halving, a logarithm's end by a constant step; a bounded
//   function's samples settle (a removable point, a jump, an overflow's edge
//   where values approach the largest double) and their growth dies away.
// - Anything else (too few levels to judge, no level with a value) counts
//   as bounded: the search then runs as it always did.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "formula/EncloseF.h"

namespace Functions_Mdl {

namespace detail {

// The deepest halving of the interval; with the beam below it bounds the
// work: at most 2 * kBoundBeam enclosures and three times as many values
// per level.
inline constexpr int kBoundLevels = 60;
// Growth judged on fewer levels than this has not shown itself.
inline constexpr int kBoundMinLevels = 20;
// A piece this many ulps of its ends wide is not halved further: below it
// the samples see the rounding of x, not the function.
inline constexpr double kBoundGrainUlps = 256.0;
// Growth smaller than this part of the best value is rounding noise.
inline constexpr double kBoundNoise = 1e-9;

struct BoundPiece {
  double u;
  double v;
  double best;  // the best of its samples on the asked side
};

// The pieces of one level that go on halving: those with the best samples.
// Towards a pole the values rise; beside one the enclosures may stay
// infinite where there is none (the tangent's within a few ulps of its
// argument's rounding), and searching all of those would spend the work
// before the pole is reached.
inline constexpr std::size_t kBoundBeam = 8;

struct BoundBeam {
  std::array<BoundPiece, kBoundBeam> pieces{};
  std::size_t count = 0;

  // Keeps the piece if there is room or it beats the worst kept.
  void Keep(const BoundPiece& piece) {
    if (count < pieces.size()) {
      pieces.at(count++) = piece;
      return;
    }
    std::size_t worst = 0;
    for (std::size_t i = 1; i < count; ++i) {
      if (pieces.at(i).best < pieces.at(worst).best) worst = i;
    }
    if (piece.best > pieces.at(worst).best) pieces.at(worst) = piece;
  }
  double Best() const {
    double best = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i) best = std::max(best, pieces.at(i).best);
    return best;
  }
};

// The best sample down to each level, and whether the level had a sample
// of its own (those beside an overflow or a pole may all fail).
struct BoundChain {
  std::array<double, kBoundLevels + 1> best{};
  std::array<bool, kBoundLevels + 1> sampled{};
};

// Whether the best samples down to `level` keep growing: judged on the
// deepest level that was sampled, over its last two thirds.
inline bool KeepsGrowing(const BoundChain& chain, int level) {
  while (level >= 0 && !chain.sampled.at(static_cast<std::size_t>(level))) --level;
  if (level < kBoundMinLevels) return false;
  const int third = level / 3;
  const double s0 = chain.best.at(static_cast<std::size_t>(level - 2 * third));
  const double s1 = chain.best.at(static_cast<std::size_t>(level - third));
  const double s2 = chain.best.at(static_cast<std::size_t>(level));
  if (!std::isfinite(s0)) return false;
  const double early = s1 - s0;
  const double late = s2 - s1;
  return late > kBoundNoise * std::max(1.0, std::fabs(s2)) && late >= early / 2;
}

// The middle of u..v, without overflow for ends of the largest magnitudes.
inline double Middle(double u, double v) { return u / 2 + v / 2; }

// The width below which a piece around u..v is not halved.
inline double Grain(double u, double v) {
  const double magnitude = std::max(std::fabs(u), std::fabs(v));
  const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
  return kBoundGrainUlps * ulp;
}

}  // namespace detail

// Whether the function is unbounded above (above) or below on the closed
// interval between a and b, ends in either order. enclose(x0, x1), x0 <= x1,
// returns the F_mdl::FEnclosure of the function over [x0, x1]; value(x, y)
// gives its value at x in y, false where it has none. Allocates nothing.
template <class Enclose, class Value>
bool Unbounded(Enclose&& enclose, Value&& value, bool above, double a, double b) {
  using detail::BoundPiece;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double sign = above ? 1.0 : -1.0;

  // Whether u..v may be unbounded on the asked side; if so, the piece with
  // its best sample (-inf when none of its three has a value).
  auto examine = [&](double u, double v, BoundPiece& piece, bool& sampled) {
    const F_mdl::FEnclosure e = enclose(u, v);
    if (e.defined == F_mdl::Surety::SurelyNot) return false;
    const double bound = above ? e.hi : -e.lo;
    if (bound < kInf) return false;  // bounded on this piece (NaN is not known)
    piece = BoundPiece{u, v, -kInf};
    for (const double t : {u, detail::Middle(u, v), v}) {
      double y = 0.0;
      if (value(t, y) && std::isfinite(y)) {
        piece.best = std::max(piece.best, sign * y);
        sampled = true;
      }
    }
    return true;
  };

  detail::BoundBeam beam;
  detail::BoundChain chain;
  BoundPiece root{};
  bool sampled = false;
  if (!examine(std::min(a, b), std::max(a, b), root, sampled)) return false;
  beam.Keep(root);
  chain.best.at(0) = root.best;
  chain.sampled.at(0) = sampled;

  int level = 0;
  while (level < detail::kBoundLevels) {
    detail::BoundBeam next;
    sampled = false;
    for (std::size_t i = 0; i < beam.count; ++i) {
      const BoundPiece& p = beam.pieces.at(i);
      const double m = detail::Middle(p.u, p.v);
      if (p.v - p.u <= detail::Grain(p.u, p.v) || !(p.u < m && m < p.v)) continue;
      BoundPiece child{};
      if (examine(p.u, m, child, sampled)) next.Keep(child);
      if (examine(m, p.v, child, sampled)) next.Keep(child);
    }
    if (next.count == 0) break;
    beam = next;
    ++level;
    const auto at = static_cast<std::size_t>(level);
    chain.best.at(at) = std::max(chain.best.at(at - 1), beam.Best());
    chain.sampled.at(at) = sampled;
  }
  return detail::KeepsGrowing(chain, level);
}

// Unbounded over the slot's enclosures and CalcF; false for a slot that
// does not exist.
bool UnboundedF(std::int32_t slot, bool above, double a, double b);

}  // namespace Functions_Mdl
