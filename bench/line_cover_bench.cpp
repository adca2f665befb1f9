// The line cover of whole views, 1600 x 1000 and 3840 x 2160, with
// enclosures of closed forms in Boost.Interval standing in for the
// engine's: render_bench's ten formulas together, and each troublesome
// formula of the gallery at its view. The counters give the enclosures and
// evaluations a cover makes, per redraw: with the engine's enclosure at k
// times a CalcF, a line-mode redraw costs about (enclosures * k +
// evaluations) CalcF calls, against point mode's 10,000 * W / H.
#include <benchmark/benchmark.h>

#include <boost/numeric/interval.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "ui/plot/LineCover.h"

namespace {

namespace bi = boost::numeric;
using I =
    bi::interval<double,
                 bi::interval_lib::policies<
                     bi::interval_lib::save_state<bi::interval_lib::rounded_transc_std<double>>,
                     bi::interval_lib::checking_base<double>>>;
using F_mdl::FEnclosure;
using F_mdl::Surety;

// Lower end of a logarithm's enclosure when the piece reaches the edge of the domain.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Set by the interval helpers when a piece may hold a pole or a domain's
// edge (trouble) or lies wholly outside the domain (none).
bool gTrouble = false;
bool gNone = false;

// Each helper has a double and an interval overload, so Formula's one body yields both values and
// enclosures. The interval Sq uses square because x * x would treat its factors as independent:
// [-1, 2] gives [0, 4] this way, but [-2, 4] as a product.
double Sq(double x) { return x * x; }
I Sq(const I& x) { return bi::square(x); }
double Sin(double x) { return std::sin(x); }
I Sin(const I& x) { return bi::sin(x); }
double Cos(double x) { return std::cos(x); }
I Cos(const I& x) { return bi::cos(x); }
double Abs(double x) { return std::fabs(x); }
I Abs(const I& x) { return bi::abs(x); }
double Sqrt(double x) { return std::sqrt(x); }
I Sqrt(const I& x) { return bi::sqrt(x); }
double Div(double a, double b) { return a / b; }
// A divisor that merely touches zero at one end counts as trouble too. The whole line is returned
// so that the rest of the formula can still be evaluated.
I Div(const I& a, const I& b) {
  if (bi::zero_in(b)) {
    gTrouble = true;
    return I::whole();
  }
  return a / b;
}
double Ln(double x) { return std::log(x); }
// Three cases: wholly outside the domain, reaching its edge, and wholly inside. The negated
// comparisons also send NaN bounds into the first two.
I Ln(const I& x) {
  if (!(x.upper() > 0.0)) {
    gNone = true;
    return I::whole();
  }
  if (!(x.lower() > 0.0)) {
    gTrouble = true;
    // The 1e-15 pads the upper end, since std::log does not round upwards as the interval version
    // must.
    return I(-kInf, std::log(x.upper()) + 1e-15);
  }
  return bi::log(x);
}

template <class T>
T Formula(int k, const T& x) {
  switch (k) {
    case 0:
      return x;
    case 1:
      return 2.0 * x + 1.0;
    case 2:
      return Sq(x);
    case 3:
      return 4.0 * Cos(2.0 * x);
    case 4:
      return Sq(Sin(x)) + Sq(Cos(x));
    case 5:
      return 3.0 * Sq(x) + 2.0 * x + 1.0;
    case 6:
      return Div(T(1.0), Sq(x + 1.0));
    case 7:
      return Div(Ln(Abs(x) + 1.0), T(std::log(2.0)));
    case 8:
      return Sqrt(Abs(x)) * Sin(3.0 * x) - Cos(x) / 2.0;
    case 9:
      return x * x * x - 2.0 * x * x + x - 5.0;
    // The gallery.
    case 10:
      return Div(T(1.0), Sq(x - 0.5));
    case 11:
      return 3.0 - Div(T(1.0), Sq(x - 0.5));
    case 12:
      return Div(T(1.0), x);
    case 13:
      return Div(Sin(x), Cos(x));
    case 14:
      // The argument is positive only for x within 0.02 of -1.23, that is between -1.25 and -1.21.
      // Pieces beyond that set gNone, and pieces across an end set gTrouble.
      return Ln(0.0004 - Sq(x + 1.23)) + 8.0;
    case 15:
      return Sin(50.0 * x);
    case 16:
      return x * Sin(Div(T(1.0), x));
    default:
      // This is -0.05 left of zero and 0.05 right of it. At zero itself 0 / 0 is NaN, which Calc
      // rejects.
      return Div(x, Abs(x)) * 0.05;
  }
}

// The flags are shared globals, so they must be cleared before every evaluation and read before
// the next one. gNone is tested first: the bounds are then meaningless, and an empty range (0
// above -1) is returned instead. Infinite bounds lower the surety to Maybe even when no helper
// reported trouble.
FEnclosure Enclose(int k, double a, double b) {
  gTrouble = false;
  gNone = false;
  const I y = Formula(k, I(a, b));
  if (gNone) return {0.0, -1.0, Surety::SurelyNot, Surety::SurelyNot};
  const bool sure = !gTrouble && std::isfinite(y.lower()) && std::isfinite(y.upper());
  const Surety surety = sure ? Surety::Surely : Surety::Maybe;
  return {y.lower(), y.upper(), surety, surety};
}

bool Calc(int k, double x, double& y) {
  y = Formula(k, x);
  return std::isfinite(y);
}

// mas is the height of the view, and the width follows from the pixel shape. For 1600 x 1000 and
// mas 10, xdop is (16 - 10) / 2 = 3, so x runs from -8 to 8 and y from -5 to 5, at 0.01 per pixel.
WorldFrame FrameOf(int width, int height, float mas) {
  const float half = mas / 2.0f;
  const float xdop = (static_cast<float>(width) * mas / static_cast<float>(height) - mas) / 2.0f;
  return WorldFrame(-half - xdop, half, half + xdop, -half, width, height);
}

// One LineCover and its output vectors serve all iterations and formulas, so their construction
// stays outside the timed loop.
void Cover(benchmark::State& state, std::vector<int> formulas, float mas, int block) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const WorldFrame frame = FrameOf(width, height, mas);
  line_cover::LineCover cover;
  std::vector<line_cover::RowRun> wide;
  std::vector<std::size_t> starts;
  double enclosures = 0.0;
  double evaluations = 0.0;
  for (auto _ : state) {
    // Restarted each round, so the counters describe one redraw and not the sum over all
    // iterations.
    enclosures = evaluations = 0.0;
    for (int k : formulas) {
      cover.Cover(
          frame, [k](double a, double b) { return Enclose(k, a, b); },
          [k](double x, double& y) { return Calc(k, x, y); });
      if (block > 1) cover.Widen(block, wide, starts);
      enclosures += static_cast<double>(cover.Enclosures());
      evaluations += static_cast<double>(cover.Evaluations());
      benchmark::DoNotOptimize(cover.Runs(0).data());
    }
  }
  state.counters["enclosures"] = enclosures;
  state.counters["evaluations"] = evaluations;
  // For ten formulas at 1600 x 1000 this is 10,000 * 1.6 * 10 = 160,000 calls.
  state.counters["pointModeCalcF"] =
      10'000.0 * width / height * static_cast<double>(formulas.size());
}

// The cover's own work: Sin(x)-like cost left out, an exact enclosure of a
// straight line, one value per column edge given at once.
void Overhead(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const WorldFrame frame = FrameOf(width, height, 10.0f);
  // A row of width columns has width + 1 edges, 1601 for 1600.
  std::vector<double> ys(static_cast<std::size_t>(width) + 1);
  // Chars rather than std::vector<bool>, whose packed bits could not back a span of bool.
  std::vector<char> okStore(ys.size(), 1);
  const std::span<const bool> ok(reinterpret_cast<const bool*>(okStore.data()), okStore.size());
  line_cover::LineCover cover;
  cover.SetTracing(state.range(2) != 0);
  for (auto _ : state) {
    // Filling the edge values is inside the timed loop, so it is part of the measured overhead.
    for (int c = 0; c <= width; ++c) {
      ys[static_cast<std::size_t>(c)] = 0.5 * line_cover::LineCover::ColumnEdge(frame, c);
    }
    cover.Cover(
        frame, ys, ok,
        [](double a, double b) {
          // The line rises, so its values at a and b are the exact bounds: [2, 4] gives [1, 2].
          return FEnclosure{0.5 * a, 0.5 * b, Surety::Surely, Surety::Surely};
        },
        [](double x, double& y) {
          y = 0.5 * x;
          return true;
        });
    benchmark::DoNotOptimize(cover.Runs(0).data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1600, 1000})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

const std::vector<int> kTen{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The two ArgsProduct calls add up, giving four cases: each size with tracing off and on. The
// third argument is read as state.range(2).
BENCHMARK(Overhead)
    ->ArgsProduct({{1600}, {1000}, {0, 1}})
    ->ArgsProduct({{3840}, {2160}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
// The last two arguments are the view's height and the line width; a width of 1 skips Widen.
BENCHMARK_CAPTURE(Cover, TenFormulas_Width1, kTen, 10.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, TenFormulas_Width2, kTen, 10.0f, 2)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, EvenPole, std::vector<int>{10}, 100.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, EvenPoleDown, std::vector<int>{11}, 100.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, OddPole, std::vector<int>{12}, 10.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, Tangent, std::vector<int>{13}, 10.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, Island, std::vector<int>{14}, 10.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, FastSine, std::vector<int>{15}, 10.0f, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Cover, Wobble, std::vector<int>{16}, 1.0f, 1)->Apply(Sizes);
// The jump from -0.05 to 0.05 is 10 pixels high at 1600 x 1000.
BENCHMARK_CAPTURE(Cover, SmallJump, std::vector<int>{17}, 10.0f, 1)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
