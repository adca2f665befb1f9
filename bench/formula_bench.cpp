// Speed of the formula engine: CalcF against muparser and against the same
// formula written inline in C++, at 10,000 points of x in [-5, 5], one
// evaluation per point; and SetF against muparser's SetExpr with its first
// Eval on texts of 10, 50 and 150 characters.
// Each loop passes every value through benchmark::DoNotOptimize, so nothing
// is vectorised or dropped. A fourth series calls the inlined formula through
// a function pointer the compiler cannot see through: the cost of a call
// alone, against which the other ratios can be read.
// A fifth series runs CalcFBlock over the same points at once and sums the
// values. After the runs a summary gives ns per evaluation and the ratios
// CalcF/native, CalcFBlock/native and CalcF/muparser per formula and as
// geometric means, and a second one ns per translation and muparser/SetF.
// On a busy machine run it with --benchmark_repetitions=5 (or more) and
// --benchmark_enable_random_interleaving=true: the summary then takes the
// fastest repetition of each benchmark.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"

namespace {

constexpr int kPoints = 10000;
constexpr double kFrom = -5.0;
constexpr double kTo = 5.0;

const std::vector<double>& Points() {
  static const std::vector<double> points = [] {
    std::vector<double> xs(kPoints);
    for (int i = 0; i < kPoints; ++i) xs[i] = kFrom + (kTo - kFrom) * i / (kPoints - 1);
    return xs;
  }();
  return points;
}

// The benchmark formulas: name, this program's text, muparser's text.
struct Formula {
  const char* name;
  const char* text;
  const char* muparser;
};

constexpr Formula kFormulas[] = {
    {"x", "x", "x"},
    {"2*x+1", "2*x+1", "2*x+1"},
    {"x^2", "x^2", "x^2"},
    {"4*cos(2*x)", "4*cos(2*x)", "4*cos(2*x)"},
    {"sin(x)^2+cos(x)^2", "sin(x)^2+cos(x)^2", "sin(x)^2+cos(x)^2"},
    {"3*x^2+2*x+1", "3*x^2+2*x+1", "3*x^2+2*x+1"},
    {"1/(x+1)^2", "1/(x+1)^2", "1/(x+1)^2"},
    {"ln(abs(x)+1)/ln(2)", "ln(abs(x)+1)/ln(2)", "ln(abs(x)+1)/ln(2)"},
    {"sqr(abs(x))*sin(3*x)-cos(x)/2", "sqr(abs(x))*sin(3*x)-cos(x)/2",
     "sqrt(abs(x))*sin(3*x)-cos(x)/2"},
    {"x*x*x-2*x*x+x-5", "x*x*x-2*x*x+x-5", "x*x*x-2*x*x+x-5"},
    {"arctg(x)+htg(x)", "arctg(x)+htg(x)", "atan(x)+tanh(x)"},
    {"exp(x)+abs(x)^exp(2)", "exp(x)+abs(x)^exp(2)", "exp(x)+abs(x)^exp(2)"},
};

// The same formulas as a C++ programmer would write them, inlined into the
// loop by the template below (with the standard library's tanh and x*x,
// which the compiler makes of pow(x, 2)).
template <int I>
double Native(double x);
template <>
double Native<0>(double x) {
  return x;
}
template <>
double Native<1>(double x) {
  return 2 * x + 1;
}
template <>
double Native<2>(double x) {
  return std::pow(x, 2);
}
template <>
double Native<3>(double x) {
  return 4 * std::cos(2 * x);
}
template <>
double Native<4>(double x) {
  return std::pow(std::sin(x), 2) + std::pow(std::cos(x), 2);
}
template <>
double Native<5>(double x) {
  return 3 * std::pow(x, 2) + 2 * x + 1;
}
template <>
double Native<6>(double x) {
  return 1 / std::pow(x + 1, 2);
}
template <>
double Native<7>(double x) {
  return std::log(std::fabs(x) + 1) / std::log(2.0);
}
template <>
double Native<8>(double x) {
  return std::sqrt(std::fabs(x)) * std::sin(3 * x) - std::cos(x) / 2;
}
template <>
double Native<9>(double x) {
  return x * x * x - 2 * x * x + x - 5;
}
template <>
double Native<10>(double x) {
  return std::atan(x) + std::tanh(x);
}
template <>
double Native<11>(double x) {
  return std::exp(x) + std::pow(std::fabs(x), std::exp(2.0));
}

constexpr int kFormulaCount = static_cast<int>(std::size(kFormulas));

template <int I>
void BM_Native(benchmark::State& state) {
  const std::vector<double>& xs = Points();
  for (auto _ : state) {
    for (const double x : xs) {
      double y = Native<I>(x);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The same compiled formula called through a function pointer that the
// compiler cannot see through: the cost of the call alone.
template <int I>
void BM_Pointer(benchmark::State& state) {
  double (*volatile chosen)(double) = &Native<I>;
  double (*const call)(double) = chosen;
  const std::vector<double>& xs = Points();
  for (auto _ : state) {
    for (const double x : xs) {
      double y = call(x);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The formula into slot 0; a formula that does not translate ends the case.
bool TranslateIntoSlot0(benchmark::State& state, const char* text) {
  F_mdl::InitF(0);
  F_mdl::SetF(0, text);
  if (!F_mdl::GetFErr(0)) return true;
  state.SkipWithError("the formula does not translate");
  return false;
}

void BM_CalcF(benchmark::State& state, const char* text) {
  if (!TranslateIntoSlot0(state, text)) return;
  const std::vector<double>& xs = Points();
  for (auto _ : state) {
    for (const double x : xs) {
      double y = 0.0;
      bool ok = F_mdl::CalcF(0, x, y);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The block form over the same points, then the sum of the values (every
// formula here has a value at each of them).
void BM_CalcFBlock(benchmark::State& state, const char* text) {
  if (!TranslateIntoSlot0(state, text)) return;
  const std::vector<double>& xs = Points();
  std::vector<double> ys(xs.size());
  const std::unique_ptr<bool[]> ok(new bool[xs.size()]);
  const std::span<bool> oks(ok.get(), xs.size());
  for (auto _ : state) {
    F_mdl::CalcFBlock(0, xs, ys, oks);
    // Eight running sums, so that the additions do not wait for each other;
    // eight verdicts read as one word, and when all hold (the usual case)
    // the values are added without looking at each.
    std::array<double, 8> sums{};
    std::size_t i = 0;
    constexpr std::uint64_t kAllHold = 0x0101010101010101u;
    for (; i + sums.size() <= ys.size(); i += sums.size()) {
      std::uint64_t verdicts = 0;
      std::memcpy(&verdicts, &oks[i], sizeof(verdicts));
      if (verdicts == kAllHold) {
        for (std::size_t j = 0; j < sums.size(); ++j) sums[j] += ys[i + j];
      } else {
        for (std::size_t j = 0; j < sums.size(); ++j) sums[j] += oks[i + j] ? ys[i + j] : 0.0;
      }
    }
    for (; i < ys.size(); ++i) sums[0] += oks[i] ? ys[i] : 0.0;
    double sum = 0.0;
    for (const double part : sums) sum += part;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Muparser(benchmark::State& state, const char* text) {
  mu::Parser parser;
  double x = 0.0;
  try {
    parser.DefineVar("x", &x);
    parser.SetExpr(text);
    parser.Eval();
  } catch (const mu::Parser::exception_type& e) {
    state.SkipWithError(e.GetMsg().c_str());
    return;
  }
  const std::vector<double>& xs = Points();
  for (auto _ : state) {
    for (const double point : xs) {
      x = point;
      double y = parser.Eval();
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Translation: SetF against muparser's SetExpr with its first Eval (which is
// where muparser parses), on texts of 10, 50 and 150 characters, arithmetic
// alone and heavy with functions. Every function here has the same name in
// both, so both read the same text.
struct TranslationText {
  const char* name;
  const char* text;
};

constexpr char kArithmetic10[] = "3*x^2-x+15";
constexpr char kFunctions10[] = "2*cos(x/2)";
constexpr char kArithmetic50[] = "(x+1)*(x-2)/(x^2+3)-4.5*x^3+2*x^2-7*x+0.25*(x-1)^2";
constexpr char kFunctions50[] = "sin(x)*cos(2*x)+exp(-x^2)-ln(abs(x)+1)+abs(sin(x))";
constexpr char kArithmetic150[] =
    "3*x^4-2.5*x^3+(x+1)*(x-1)*(x+2)/(x^2+1)-7*x/(1+x^2)+0.125*(x-3)^2-(2*x+5)*(x-4)/9+"
    "x^5/120-x^3/6+x-(x^2-4)*(x+3)/(x^4+2)+16.75*x-110+(x-0.25)*(x+0.5)/3";
constexpr char kFunctions150[] =
    "sin(x)*cos(2*x)+exp(-x^2)-ln(abs(x)+1)+abs(sin(3*x))*cos(x/2)-exp(sin(x))/"
    "(1+abs(cos(x)))+ln(1+exp(cos(x)))-sin(x)^2*cos(x)^2+cos(sin(x))-exp(-abs(x))";
static_assert(sizeof(kArithmetic10) - 1 == 10 && sizeof(kFunctions10) - 1 == 10);
static_assert(sizeof(kArithmetic50) - 1 == 50 && sizeof(kFunctions50) - 1 == 50);
static_assert(sizeof(kArithmetic150) - 1 == 150 && sizeof(kFunctions150) - 1 == 150);

constexpr TranslationText kTranslationTexts[] = {
    {"10 arithmetic", kArithmetic10},   {"10 functions", kFunctions10},
    {"50 arithmetic", kArithmetic50},   {"50 functions", kFunctions50},
    {"150 arithmetic", kArithmetic150}, {"150 functions", kFunctions150},
};

void BM_SetF(benchmark::State& state, const char* text) {
  F_mdl::InitF(0);
  for (auto _ : state) {
    F_mdl::SetF(0, text);
    benchmark::DoNotOptimize(F_mdl::GetFErr(0));
  }
  if (F_mdl::GetFErr(0)) state.SkipWithError("the formula does not translate");
}

// One parser with x defined, as a program would keep it; each round sets the
// text and evaluates it once.
void BM_MuparserSetExpr(benchmark::State& state, const char* text) {
  mu::Parser parser;
  double x = 0.5;
  try {
    parser.DefineVar("x", &x);
    for (auto _ : state) {
      parser.SetExpr(text);
      double y = parser.Eval();
      benchmark::DoNotOptimize(y);
    }
  } catch (const mu::Parser::exception_type& e) {
    state.SkipWithError(e.GetMsg().c_str());
  }
}

// Enclosures: EncloseF over narrow intervals (a hundredth of the spacing of
// the points, as the line pen's finest pieces are) against CalcF at the same
// points, for the 150-character texts.
constexpr double kNarrow = (kTo - kFrom) / (kPoints - 1) / 100.0;
constexpr const char* kEnclosureTexts[] = {"150 arithmetic", "150 functions"};

const char* TextNamed(const char* name) {
  for (const TranslationText& t : kTranslationTexts) {
    if (std::strcmp(t.name, name) == 0) return t.text;
  }
  return "";
}

// One evaluation at every point of a translated text, by `evaluate`.
template <class Evaluate>
void OverText(benchmark::State& state, const char* text, Evaluate evaluate) {
  F_mdl::InitF(0);
  F_mdl::SetF(0, text);
  if (F_mdl::GetFErr(0)) state.SkipWithError("the formula does not translate");
  const std::vector<double>& xs = Points();
  for (auto _ : state) {
    for (const double x : xs) {
      auto result = evaluate(x);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_EncloseF(benchmark::State& state, const char* text) {
  OverText(state, text, [](double x) { return F_mdl::EncloseF(0, x, x + kNarrow); });
}

// The enclosure with the derivative's, over the same intervals.
void BM_EncloseDF(benchmark::State& state, const char* text) {
  OverText(state, text, [](double x) { return F_mdl::EncloseDF(0, x, x + kNarrow); });
}

void BM_CalcFOfText(benchmark::State& state, const char* text) {
  OverText(state, text, [](double x) {
    double y = 0.0;
    const bool ok = F_mdl::CalcF(0, x, y);
    benchmark::DoNotOptimize(y);
    return ok;
  });
}

template <int... I>
void RegisterNative(std::integer_sequence<int, I...>) {
  (benchmark::RegisterBenchmark((std::string("native/") + kFormulas[I].name).c_str(),
                                &BM_Native<I>),
   ...);
  (benchmark::RegisterBenchmark((std::string("pointer/") + kFormulas[I].name).c_str(),
                                &BM_Pointer<I>),
   ...);
}

void RegisterAll() {
  for (const Formula& f : kFormulas) {
    benchmark::RegisterBenchmark((std::string("CalcF/") + f.name).c_str(), BM_CalcF, f.text);
    benchmark::RegisterBenchmark((std::string("CalcFBlock/") + f.name).c_str(), BM_CalcFBlock,
                                 f.text);
    benchmark::RegisterBenchmark((std::string("muparser/") + f.name).c_str(), BM_Muparser,
                                 f.muparser);
  }
  RegisterNative(std::make_integer_sequence<int, kFormulaCount>{});
  for (const TranslationText& t : kTranslationTexts) {
    benchmark::RegisterBenchmark((std::string("SetF/") + t.name).c_str(), BM_SetF, t.text);
    benchmark::RegisterBenchmark((std::string("muparser SetExpr/") + t.name).c_str(),
                                 BM_MuparserSetExpr, t.text);
  }
  for (const char* name : kEnclosureTexts) {
    benchmark::RegisterBenchmark((std::string("EncloseF/") + name).c_str(), BM_EncloseF,
                                 TextNamed(name));
    benchmark::RegisterBenchmark((std::string("EncloseDF/") + name).c_str(), BM_EncloseDF,
                                 TextNamed(name));
    benchmark::RegisterBenchmark((std::string("CalcF of text/") + name).c_str(), BM_CalcFOfText,
                                 TextNamed(name));
  }
}

// Shows the usual console output and keeps the CPU time per item of each
// benchmark: the fastest repetition (the one least disturbed by the rest of
// the machine), or the median when only aggregates are reported.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double ns =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) {
        const auto found = fastest_.find(name);
        if (found == fastest_.end() || ns < found->second) fastest_[name] = ns;
      } else if (run.aggregate_name == "median") {
        median_[name] = ns;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // ns per evaluation of one benchmark, or a negative number when it did not run.
  double NsPerEvaluation(const std::string& name) const { return NsPerRound(name) / kPoints; }

  // ns per round of the benchmark's loop, or a negative number when it did not run.
  double NsPerRound(const std::string& name) const {
    if (const auto found = fastest_.find(name); found != fastest_.end()) return found->second;
    if (const auto found = median_.find(name); found != median_.end()) return found->second;
    return -1.0;
  }

 private:
  std::map<std::string, double> fastest_;
  std::map<std::string, double> median_;
};

void PrintSummary(const CollectingReporter& reporter) {
  std::printf("\n%-30s %8s %8s %8s %8s %8s | %12s %12s %14s | %14s %15s\n", "ns per evaluation",
              "native", "pointer", "CalcF", "block", "muparser", "CalcF/native", "block/native",
              "CalcF/muparser", "pointer/native", "muparser/native");
  // Sums of logarithms of the five ratios, for the geometric means.
  constexpr int kRatios = 5;
  double logs[kRatios] = {};
  int counted = 0;
  int blockFaster = 0;
  for (const Formula& f : kFormulas) {
    const double native = reporter.NsPerEvaluation(std::string("native/") + f.name);
    const double pointer = reporter.NsPerEvaluation(std::string("pointer/") + f.name);
    const double calc = reporter.NsPerEvaluation(std::string("CalcF/") + f.name);
    const double block = reporter.NsPerEvaluation(std::string("CalcFBlock/") + f.name);
    const double mu = reporter.NsPerEvaluation(std::string("muparser/") + f.name);
    if (native <= 0.0 || pointer <= 0.0 || calc <= 0.0 || block <= 0.0 || mu <= 0.0) continue;
    const double ratios[kRatios] = {calc / native, block / native, calc / mu, pointer / native,
                                    mu / native};
    std::printf("%-30s %8.2f %8.2f %8.2f %8.2f %8.2f | %12.2f %12.2f %14.2f | %14.2f %15.2f\n",
                f.name, native, pointer, calc, block, mu, ratios[0], ratios[1], ratios[2],
                ratios[3], ratios[4]);
    for (int i = 0; i < kRatios; ++i) logs[i] += std::log(ratios[i]);
    blockFaster += block < calc ? 1 : 0;
    ++counted;
  }
  if (counted == 0) return;
  double means[kRatios];
  for (int i = 0; i < kRatios; ++i) means[i] = std::exp(logs[i] / counted);
  std::printf("%-30s %8s %8s %8s %8s %8s | %12.2f %12.2f %14.2f | %14.2f %15.2f   (%d formulas)\n",
              "geometric mean", "", "", "", "", "", means[0], means[1], means[2], means[3],
              means[4], counted);
  std::printf("CalcFBlock faster than CalcF on %d of %d formulas\n", blockFaster, counted);
}

// The translation rows: ns per translation and how many of SetF's fit into
// one of muparser's.
void PrintTranslationSummary(const CollectingReporter& reporter) {
  std::printf("\n%-30s %10s %10s %16s\n", "ns per translation", "SetF", "muparser",
              "muparser/SetF");
  for (const TranslationText& t : kTranslationTexts) {
    const double setF = reporter.NsPerRound(std::string("SetF/") + t.name);
    const double mu = reporter.NsPerRound(std::string("muparser SetExpr/") + t.name);
    if (setF <= 0.0 || mu <= 0.0) continue;
    std::printf("%-30s %10.1f %10.1f %16.1f\n", t.name, setF, mu, mu / setF);
  }
}

// The enclosure rows: ns per enclosure and per CalcF, and their ratio.
void PrintEnclosureSummary(const CollectingReporter& reporter) {
  std::printf("\n%-30s %10s %10s %10s %16s %16s\n", "ns per evaluation", "EncloseF", "EncloseDF",
              "CalcF", "EncloseF/CalcF", "EncloseDF/CalcF");
  for (const char* name : kEnclosureTexts) {
    const double enclose = reporter.NsPerEvaluation(std::string("EncloseF/") + name);
    const double slope = reporter.NsPerEvaluation(std::string("EncloseDF/") + name);
    const double calc = reporter.NsPerEvaluation(std::string("CalcF of text/") + name);
    if (enclose <= 0.0 || slope <= 0.0 || calc <= 0.0) continue;
    std::printf("%-30s %10.1f %10.1f %10.1f %16.2f %16.2f\n", name, enclose, slope, calc,
                enclose / calc, slope / calc);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  PrintTranslationSummary(reporter);
  PrintEnclosureSummary(reporter);
  return 0;
}
