// The integral over an interval: the interval is cut where the formula
// changes sign or fails at a single point (a pole, a zero of a denominator),
// and every piece goes to tanh-sinh quadrature, which never evaluates the
// ends of a piece and copes with integrable singularities there. A piece
// whose estimate stays poor is cut again at the pole its largest values
// point to. A failure with failing neighbours means the formula has no value
// on part of the interval; a piece whose estimate stays poor while its
// largest values crowd against an end diverges.
#include "search/IntegrateF.h"

#include <algorithm>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "formula/F_mdl.h"

namespace Functions_Mdl {
namespace {

// Samples that look for sign changes and failures before the quadrature.
constexpr int kScanSamples = 256;
// Sign changes are bisected at most this often (a double has 64 bits).
constexpr int kMaxBisections = 200;
// An interval is never cut into more pieces than this.
constexpr std::size_t kMaxPieces = 512;
// The relative error the quadrature aims at, ten times below the accuracy
// the result promises.
constexpr double kTolerance = 1e-12;
// An error estimate above this share of the integral of |f| means the
// quadrature did not converge.
constexpr double kPoorEstimate = 1e-6;
// A failure is a single point when the formula has values this close to it
// (relative to the interval) on either side.
constexpr double kNeighbourhood = 1e-9;
// A piece's largest value this close to one of its ends (relative to the
// piece and the end) is a singularity at that end, not inside; a pole
// farther inside is found and cut at.
constexpr double kAtEnd = 1e-9;
// A largest value this many times the mean of |f| is a pole's.
constexpr double kUnbounded = 1e6;
// The search for a pole near the quadrature's largest value looks this far
// (relative to the piece) on either side of it.
constexpr double kSharpenReach = 0.01;
// Values this large at the edge of a part where the formula fails are an
// overflow towards a pole, not a part of the interval without value.
constexpr double kOverflowing = 1e200;
// A sign change of |f| this small against its integral is a rounding wobble.
constexpr double kAreaAgreement = 1e-9;

// Its tables are built once; Boost declares the two-argument integrate
// const but defines it without, so the integrator cannot be const.
boost::math::quadrature::tanh_sinh<double>& Quadrature() {
  static boost::math::quadrature::tanh_sinh<double> quadrature;
  return quadrature;
}

struct Piece {
  double from, to;
};

// What one quadrature of a piece found.
struct PieceOutcome {
  enum class Kind : std::uint8_t { Converged, FailedAt, Poor } kind = Kind::Converged;
  double integral = 0.0;
  double absolute = 0.0;  // the integral of |f|, from the same nodes
  double at = 0.0;        // FailedAt: the failing abscissa; Poor: where |f| was largest
  double peak = -1.0;     // the largest |f| met, -1 when no node had a value
  double peakAt = 0.0;    // where it was met
};

// Every value the formula has there lies between finite bounds, so that its
// integral cannot diverge (where it has no value is judged apart).
bool Bounded(const F_mdl::FEnclosure& e) {
  return e.defined != F_mdl::Surety::SurelyNot && std::isfinite(e.lo) && std::isfinite(e.hi);
}

bool AtAnEnd(double x, const Piece& piece) {
  const double scale =
      std::max({std::fabs(piece.from), std::fabs(piece.to), piece.to - piece.from});
  return std::min(x - piece.from, piece.to - x) <= kAtEnd * scale;
}

class Integration {
 public:
  Integration(std::int32_t slot, double lo, double hi, const IntegrandShape* shape)
      : slot_(slot), lo_(lo), hi_(hi), shape_(shape) {}

  IntegralResult Run();

 private:
  bool Value(double x, double& y) const { return F_mdl::CalcF(slot_, x, y); }
  bool IsolatedFailure(double x, double from, double to) const;
  IntegralStatus Scan(std::vector<double>& cuts) const;
  IntegralStatus FailureBeside(double defined, double failing) const;
  double Bisect(double p, double q, double yp) const;
  PieceOutcome IntegratePiece(const Piece& piece) const;
  double Sharpen(double peak, const Piece& piece) const;

  std::int32_t slot_;
  double lo_, hi_;
  const IntegrandShape* shape_;
};

// Whether a failure at x, inside from..to, has values on both sides close by.
bool Integration::IsolatedFailure(double x, double from, double to) const {
  const double reach = kNeighbourhood * std::max(std::fabs(x), hi_ - lo_);
  const double left = x - std::min(reach, (x - from) / 2);
  const double right = x + std::min(reach, (to - x) / 2);
  double y = 0.0;
  return (left == x || Value(left, y)) && (right == x || Value(right, y));
}

// The point of a sign change between p and q (f(p) = yp), to the last bit,
// or the point where the formula failed on the way.
double Integration::Bisect(double p, double q, double yp) const {
  for (int i = 0; i < kMaxBisections; ++i) {
    const double m = p + (q - p) / 2;
    if (m == p || m == q) break;
    double y = 0.0;
    if (!Value(m, y)) return m;
    if (y == 0.0) return m;
    if ((y < 0.0) == (yp < 0.0)) {
      p = m;
    } else {
      q = m;
    }
  }
  return p + (q - p) / 2;
}

// What a failure that is no single point means, judged at the edge between
// it and a point with a value: values there beyond the double's range are an
// overflow towards a pole (the integral diverges); others border a part of
// the interval where the formula has no value.
IntegralStatus Integration::FailureBeside(double defined, double failing) const {
  double y = 0.0;
  if (!Value(defined, y)) return IntegralStatus::NoValue;
  for (int i = 0; i < kMaxBisections; ++i) {
    const double m = defined + (failing - defined) / 2;
    if (m == defined || m == failing) break;
    double ym = 0.0;
    if (Value(m, ym)) {
      defined = m;
      y = ym;
    } else {
      failing = m;
    }
  }
  return std::fabs(y) > kOverflowing ? IntegralStatus::Diverges : IntegralStatus::NoValue;
}

// Cuts at sign changes, zeros and single-point failures among evenly spread
// samples; Ok, or what a sample that fails with failing neighbours means.
IntegralStatus Integration::Scan(std::vector<double>& cuts) const {
  const double width = hi_ - lo_;
  auto sample = [this, width](int i) { return lo_ + width * ((i + 0.5) / kScanSamples); };
  bool havePrevious = false, haveDefined = false;
  double previousX = 0.0, previousY = 0.0, definedX = 0.0;
  for (int i = 0; i < kScanSamples; ++i) {
    const double x = sample(i);
    double y = 0.0;
    if (!Value(x, y)) {
      if (!IsolatedFailure(x, lo_, hi_)) {
        for (int j = i + 1; !haveDefined && j < kScanSamples; ++j) {
          double later = 0.0;
          haveDefined = Value(sample(j), later);
          definedX = sample(j);
        }
        return haveDefined ? FailureBeside(definedX, x) : IntegralStatus::NoValue;
      }
      cuts.push_back(x);
      havePrevious = false;
      continue;
    }
    if (y == 0.0) {
      cuts.push_back(x);
    } else if (havePrevious && previousY != 0.0 && (y < 0.0) != (previousY < 0.0)) {
      cuts.push_back(Bisect(previousX, x, previousY));
    }
    havePrevious = haveDefined = true;
    previousX = definedX = x;
    previousY = y;
  }
  return IntegralStatus::Ok;
}

// The quadrature's largest value lies near a pole, but only as near as its
// nodes: golden-section search for the largest |f| around it walks onto the
// pole (or the point where the formula fails), so that the cut leaves the
// singularity at the ends of two pieces.
double Integration::Sharpen(double peak, const Piece& piece) const {
  const double reach = kSharpenReach * (piece.to - piece.from);
  double p = std::max(piece.from, peak - reach), q = std::min(piece.to, peak + reach);
  double best = peak, bestValue = -1.0;
  // |f| at x, infinite where the formula fails, which ends the search there.
  auto magnitude = [this, &best, &bestValue](double x) {
    double y = 0.0;
    const double m = Value(x, y) ? std::fabs(y) : std::numeric_limits<double>::infinity();
    if (m > bestValue) {
      bestValue = m;
      best = x;
    }
    return m;
  };
  constexpr double kGolden = 0.6180339887498949;
  double u = q - kGolden * (q - p), v = p + kGolden * (q - p);
  double fu = magnitude(u), fv = magnitude(v);
  for (int i = 0; i < kMaxBisections && std::isfinite(bestValue); ++i) {
    if (!(p < u && u < v && v < q)) break;
    if (fu >= fv) {
      q = v;
      v = u;
      fv = fu;
      u = q - kGolden * (q - p);
      fu = magnitude(u);
    } else {
      p = u;
      u = v;
      fu = fv;
      v = p + kGolden * (q - p);
      fv = magnitude(v);
    }
  }
  return best > piece.from && best < piece.to ? best : peak;
}

PieceOutcome Integration::IntegratePiece(const Piece& piece) const {
  PieceOutcome outcome;
  bool failed = false;
  double failedAt = 0.0, peak = -1.0, peakAt = piece.from + (piece.to - piece.from) / 2;
  // Tanh-sinh hands over the abscissa and its distance to the nearer end;
  // an abscissa that rounds onto an end is left out (it carries no weight).
  auto integrand = [&](double x, double /*distance*/) -> double {
    if (!(x > piece.from && x < piece.to)) return 0.0;
    double y = 0.0;
    if (!Value(x, y)) {
      if (!failed) failedAt = x;
      failed = true;
      return 0.0;
    }
    if (std::fabs(y) > peak) {
      peak = std::fabs(y);
      peakAt = x;
    }
    return y;
  };
  double error = 0.0, absolute = 0.0;
  try {
    outcome.integral =
        Quadrature().integrate(integrand, piece.from, piece.to, kTolerance, &error, &absolute);
  } catch (const std::exception&) {
    // The quadrature gives up with an exception on a hopeless integrand.
    outcome.kind = PieceOutcome::Kind::Poor;
    outcome.at = peakAt;
    return outcome;
  }
  outcome.absolute = absolute;
  outcome.peak = peak;
  outcome.peakAt = peakAt;
  if (failed) {
    outcome.kind = PieceOutcome::Kind::FailedAt;
    outcome.at = failedAt;
  } else if (!std::isfinite(outcome.integral) || !std::isfinite(absolute) ||
             error > kPoorEstimate * absolute) {
    outcome.kind = PieceOutcome::Kind::Poor;
    outcome.at = peakAt;
  }
  return outcome;
}

IntegralResult Integration::Run() {
  IntegralResult result;
  if (shape_ != nullptr && shape_->Enclose(lo_, hi_).defined == F_mdl::Surety::SurelyNot) {
    return result;
  }
  std::vector<double> cuts;
  result.status = Scan(cuts);
  if (result.status != IntegralStatus::Ok) return result;
  result.status = IntegralStatus::NoValue;
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  std::vector<Piece> pending;
  double from = lo_;
  for (const double cut : cuts) {
    if (cut > from && cut < hi_) {
      pending.push_back({from, cut});
      from = cut;
    }
  }
  pending.push_back({from, hi_});

  std::size_t pieces = pending.size();
  double integral = 0.0, area = 0.0;
  while (!pending.empty()) {
    const Piece piece = pending.back();
    pending.pop_back();
    const PieceOutcome outcome = IntegratePiece(piece);
    double cut = outcome.at;
    switch (outcome.kind) {
      case PieceOutcome::Kind::Converged:
        integral += outcome.integral;
        // Where |f| and f disagree the piece holds a sign change that the
        // scan missed; the quadrature's own |f| is then the better area.
        area += outcome.absolute - std::fabs(outcome.integral) <= kAreaAgreement * outcome.absolute
                    ? std::fabs(outcome.integral)
                    : outcome.absolute;
        continue;
      case PieceOutcome::Kind::FailedAt:
        if (!IsolatedFailure(outcome.at, piece.from, piece.to)) {
          if (outcome.peak >= 0.0) result.status = FailureBeside(outcome.peakAt, outcome.at);
          return result;
        }
        if (shape_ != nullptr &&
            shape_->Enclose(piece.from, piece.to).defined == F_mdl::Surety::SurelyNot) {
          return result;
        }
        break;
      case PieceOutcome::Kind::Poor:
        if (shape_ != nullptr && Bounded(shape_->Enclose(piece.from, piece.to))) {
          // A bounded integrand cannot diverge: the estimate is the best there is.
          integral += outcome.integral;
          area += outcome.absolute;
          continue;
        }
        if (AtAnEnd(outcome.at, piece)) {
          // Values that grow far beyond their mean towards the end diverge;
          // bounded ones that waver too fast there (Sin(1/x)) defeat the
          // quadrature instead.
          const double mean = outcome.absolute / (piece.to - piece.from);
          result.status =
              outcome.peak > kUnbounded * mean ? IntegralStatus::Diverges : IntegralStatus::NoValue;
          return result;
        }
        cut = Sharpen(outcome.at, piece);
        break;
    }
    // Cut at the failure or the peak and try both halves again.
    if (pieces >= kMaxPieces) {
      result.status = outcome.kind == PieceOutcome::Kind::Poor ? IntegralStatus::Diverges
                                                               : IntegralStatus::NoValue;
      return result;
    }
    ++pieces;
    pending.push_back({piece.from, cut});
    pending.push_back({cut, piece.to});
  }
  if (!std::isfinite(integral) || !std::isfinite(area)) {
    result.status = IntegralStatus::Diverges;
    return result;
  }
  result.status = IntegralStatus::Ok;
  // Adding zero turns a negative zero into zero.
  result.integral = integral + 0.0;
  result.area = area;
  return result;
}

IntegralResult Integrate(std::int32_t slot, double a, double b, const IntegrandShape* shape) {
  IntegralResult result;
  if (!F_mdl::SlotExists(slot) || F_mdl::GetFErr(slot)) return result;
  if (!std::isfinite(a) || !std::isfinite(b)) return result;
  const double lo = std::min(a, b), hi = std::max(a, b);
  if (!std::isfinite(hi - lo)) return result;
  if (lo == hi) {
    result.status = IntegralStatus::Ok;
    return result;
  }
  return Integration(slot, lo, hi, shape).Run();
}

}  // namespace

IntegralResult IntegrateF(std::int32_t slot, double a, double b) {
  return Integrate(slot, a, b, nullptr);
}

IntegralResult IntegrateF(std::int32_t slot, double a, double b, const IntegrandShape& shape) {
  return Integrate(slot, a, b, &shape);
}

}  // namespace Functions_Mdl
