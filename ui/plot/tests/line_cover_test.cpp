// The line cover against a dense oracle: troublesome functions, each with a
// hand-made enclosure (monotone pieces between known extremes, or a bound on
// the slope), drawn at its view and compared cell by cell with the function
// sampled a thousand times per column.
#include "ui/plot/LineCover.h"
#include "ui/plot/tests/AllocationCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using F_mdl::FEnclosure;
using F_mdl::Surety;
using line_cover::LineCover;
using line_cover::RowRun;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Widened a little, so that the rounding of the plain formula stays inside.
FEnclosure Sure(double lo, double hi) {
  const double slack = 1e-12 * std::max(std::fabs(lo), std::fabs(hi)) + 1e-300;
  return {lo - slack, hi + slack, Surety::Surely, Surety::Surely};
}
FEnclosure Unsure(double lo, double hi) {
  FEnclosure e = Sure(lo, hi);
  e.defined = Surety::Maybe;
  e.continuous = Surety::Maybe;
  return e;
}
constexpr FEnclosure kNone{0.0, -1.0, Surety::SurelyNot, Surety::SurelyNot};

// The range of f over [a, b], where f is monotone between the given
// extremes.
FEnclosure Monotone(const std::function<double(double)>& f, double a, double b,
                    const std::vector<double>& extremes) {
  double lo = std::min(f(a), f(b));
  double hi = std::max(f(a), f(b));
  for (double t : extremes) {
    if (a < t && t < b) {
      lo = std::min(lo, f(t));
      hi = std::max(hi, f(t));
    }
  }
  return Sure(lo, hi);
}

// Whole k with a < offset + k * period < b.
std::vector<double> Multiples(double offset, double period, double a, double b) {
  std::vector<double> points;
  for (double k = std::ceil((a - offset) / period); offset + k * period < b; k += 1.0) {
    points.push_back(offset + k * period);
  }
  return points;
}

struct Troublesome {
  std::string name;
  float mas;  // the view's height; centred on 0, square
  double (*f)(double);
  bool (*defined)(double);
  std::function<FEnclosure(double, double)> enclose;
  std::vector<double> breaks;  // poles and jumps: the oracle joins no samples across
};

// The case's name stands for it in the test list (and in ctest's names).
void PrintTo(const Troublesome& c, std::ostream* out) { *out << c.name; }

bool Everywhere(double) { return true; }

double InverseSquare(double x) { return 1.0 / ((x - 0.5) * (x - 0.5)); }
double Valley(double x) { return -1.0 / ((x - 0.5) * (x - 0.5)) + 3.0; }
double Inverse(double x) { return 1.0 / x; }
double Tangent(double x) { return std::tan(x); }
double Island(double x) { return std::log(0.0004 - (x + 1.23) * (x + 1.23)) + 8.0; }
bool OnIsland(double x) { return 0.0004 - (x + 1.23) * (x + 1.23) > 0.0; }
double Spike(double x) { return 4.0 / (1.0 + 1e7 * (x - 0.3) * (x - 0.3)); }
double Fast(double x) { return std::sin(50.0 * x); }
double Wobble(double x) { return x * std::sin(1.0 / x); }
double Step(double x) { return x / std::fabs(x) * 0.05; }
bool NotZero(double x) { return x != 0.0; }
bool NotHalf(double x) { return x != 0.5; }
double TangentPole(double a) { return kPi / 2.0 + std::ceil((a - kPi / 2.0) / kPi) * kPi; }

// Away from the pole at `pole`, monotone on each side.
FEnclosure AroundPole(double (*f)(double), double pole, double a, double b, double lo, double hi) {
  if (a <= pole && pole <= b) return Unsure(lo, hi);
  return Monotone(f, a, b, {});
}

std::vector<Troublesome> Gallery() {
  return {
      {"EvenPole",
       100.0f,
       InverseSquare,
       NotHalf,
       [](double a, double b) { return AroundPole(InverseSquare, 0.5, a, b, 0.0, kInf); },
       {0.5}},
      {"EvenPoleDown",
       100.0f,
       Valley,
       NotHalf,
       [](double a, double b) { return AroundPole(Valley, 0.5, a, b, -kInf, 3.0); },
       {0.5}},
      {"OddPole",
       10.0f,
       Inverse,
       NotZero,
       [](double a, double b) { return AroundPole(Inverse, 0.0, a, b, -kInf, kInf); },
       {0.0}},
      // At this scale the finest pieces next to the pole still lie inside
      // the view: the sides must be followed on to reach its edges.
      {"OddPoleWide",
       1000.0f,
       Inverse,
       NotZero,
       [](double a, double b) { return AroundPole(Inverse, 0.0, a, b, -kInf, kInf); },
       {0.0}},
      {"Tangent", 10.0f, Tangent, Everywhere,
       [](double a, double b) {
         const double pole = TangentPole(a);
         if (pole <= b) return Unsure(-kInf, kInf);
         return Monotone(Tangent, a, b, {});
       },
       Multiples(kPi / 2.0, kPi, -10.0, 10.0)},
      {"Island",
       10.0f,
       Island,
       OnIsland,
       [](double a, double b) {
         if (b <= -1.25 || a >= -1.21) return kNone;
         if (OnIsland(a) && OnIsland(b)) return Monotone(Island, a, b, {-1.23});
         FEnclosure e = Unsure(-kInf, Island(-1.23));
         e.continuous = Surety::Surely;
         return e;
       },
       {}},
      {"Spike",
       10.0f,
       Spike,
       Everywhere,
       [](double a, double b) { return Monotone(Spike, a, b, {0.3}); },
       {}},
      {"FastSine",
       10.0f,
       Fast,
       Everywhere,
       [](double a, double b) {
         return Monotone(Fast, a, b, Multiples(kPi / 100.0, kPi / 50.0, a, b));
       },
       {}},
      {"Wobble",
       1.0f,
       Wobble,
       NotZero,
       [](double a, double b) {
         const double reach = std::max(std::fabs(a), std::fabs(b));
         if (a <= 0.0 && 0.0 <= b) return Unsure(-reach, reach);
         // |f'| <= 1 + 1/|x|: the value strays from the ends' mean by at
         // most the slope times half the width.
         const double slope = 1.0 + 1.0 / std::min(std::fabs(a), std::fabs(b));
         const double mid = (Wobble(a) + Wobble(b)) / 2.0;
         const double stray = slope * (b - a) / 2.0 + std::fabs(Wobble(a) - Wobble(b)) / 2.0;
         return Sure(std::max(-reach, mid - stray), std::min(reach, mid + stray));
       },
       {}},
      {"SmallJump",
       10.0f,
       Step,
       NotZero,
       [](double a, double b) {
         if (a <= 0.0 && 0.0 <= b) return Unsure(-0.05, 0.05);
         return Sure(Step(a), Step(a));
       },
       {0.0}},
  };
}

constexpr int kSide = 400;
constexpr int kOracleSamples = 1000;

WorldFrame FrameOf(float mas) {
  return WorldFrame(-mas / 2.0f, mas / 2.0f, mas / 2.0f, -mas / 2.0f, kSide, kSide);
}

// Cells of a kSide x kSide grid.
struct Grid {
  std::vector<char> cells = std::vector<char>(kSide * kSide, 0);
  char& At(int c, int r) { return cells[static_cast<std::size_t>(r * kSide + c)]; }
  bool Near(int c, int r, int dc, int dr) {
    for (int i = std::max(0, c - dc); i <= std::min(kSide - 1, c + dc); ++i) {
      for (int j = std::max(0, r - dr); j <= std::min(kSide - 1, r + dr); ++j) {
        if (At(i, j)) return true;
      }
    }
    return false;
  }
};

// The oracle's curve: every sample's cell, and the rows between samples in a
// row where no pole or jump and no gap of the domain lies between them.
Grid Oracle(const Troublesome& t, const WorldFrame& frame) {
  Grid grid;
  bool hasLast = false;
  double lastX = 0.0;
  double lastP = 0.0;
  const auto mark = [&](int c, double p, double q) {
    const double lo = std::max(0.0, std::min(p, q));
    const double hi = std::min(kSide - 1e-9, std::max(p, q));
    for (int r = static_cast<int>(lo); r <= static_cast<int>(hi) && lo <= hi; ++r)
      grid.At(c, r) = 1;
  };
  for (int c = 0; c < kSide; ++c) {
    for (int k = 0; k < kOracleSamples; ++k) {
      const double x = frame.WorldX(c + (k + 0.5) / kOracleSamples);
      if (!t.defined(x)) {
        hasLast = false;
        continue;
      }
      const double p = frame.PixelY(SaturateToSingle(t.f(x)));
      const bool across = std::any_of(t.breaks.begin(), t.breaks.end(),
                                      [&](double s) { return lastX < s && s <= x; });
      mark(c, p, hasLast && !across ? lastP : p);
      hasLast = true;
      lastX = x;
      lastP = p;
    }
  }
  return grid;
}

Grid Drawn(const LineCover& cover) {
  Grid grid;
  for (int c = 0; c < cover.Columns(); ++c) {
    for (const RowRun& run : cover.Runs(c)) {
      for (int r = run.from; r <= run.to; ++r) grid.At(c, r) = 1;
    }
  }
  return grid;
}

class GalleryTest : public testing::TestWithParam<Troublesome> {};

TEST_P(GalleryTest, DrawsWhatTheCurvePassesThroughAndNothingElse) {
  const Troublesome& t = GetParam();
  const WorldFrame frame = FrameOf(t.mas);
  LineCover cover;
  cover.Cover(frame, t.enclose, [&](double x, double& y) {
    if (!t.defined(x)) return false;
    y = t.f(x);
    return true;
  });
  ASSERT_EQ(cover.Columns(), kSide);
  Grid oracle = Oracle(t, frame);
  Grid drawn = Drawn(cover);
  int stray = 0;
  int missed = 0;
  for (int c = 0; c < kSide; ++c) {
    for (int r = 0; r < kSide; ++r) {
      if (drawn.At(c, r) && !oracle.Near(c, r, 2, 3)) {
        if (stray++ < 5) ADD_FAILURE() << "drawn away from the curve: column " << c << " row " << r;
      }
      if (oracle.At(c, r) && !drawn.Near(c, r, 1, 2)) {
        if (missed++ < 5) ADD_FAILURE() << "curve left out: column " << c << " row " << r;
      }
    }
  }
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(missed, 0);
}

// Runs of a column are in order, disjoint, not touching, inside the grid.
TEST_P(GalleryTest, RunsAreOrderedAndInside) {
  const Troublesome& t = GetParam();
  LineCover cover;
  cover.Cover(FrameOf(t.mas), t.enclose, [&](double x, double& y) {
    y = t.f(x);
    return t.defined(x);
  });
  for (int c = 0; c < cover.Columns(); ++c) {
    int last = -2;
    for (const RowRun& run : cover.Runs(c)) {
      EXPECT_LE(run.from, run.to);
      EXPECT_GT(run.from, last + 1) << "column " << c;
      EXPECT_GE(run.from, 0);
      EXPECT_LT(run.to, kSide);
      last = run.to;
    }
  }
}

// No polyline of the vector pictures joins the two sides of a pole or jump.
TEST_P(GalleryTest, PolylinesDoNotCrossBreaks) {
  const Troublesome& t = GetParam();
  LineCover cover;
  cover.Cover(FrameOf(t.mas), t.enclose, [&](double x, double& y) {
    y = t.f(x);
    return t.defined(x);
  });
  const auto starts = cover.ChainStarts();
  const auto vertices = cover.Vertices();
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back(), vertices.size());
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    for (std::size_t i = starts[k] + 1; i < starts[k + 1]; ++i) {
      EXPECT_LT(vertices[i - 1].x, vertices[i].x);
      for (double s : t.breaks) {
        EXPECT_FALSE(vertices[i - 1].x < s && s < vertices[i].x) << "joined across " << s;
      }
    }
  }
}

// Edge values given at once (as CalcFBlock gives them) cover the same.
TEST_P(GalleryTest, GivenEdgeValuesCoverTheSame) {
  const Troublesome& t = GetParam();
  const WorldFrame frame = FrameOf(t.mas);
  const auto calc = [&](double x, double& y) {
    y = t.f(x);
    return t.defined(x);
  };
  LineCover one;
  one.Cover(frame, t.enclose, calc);
  std::vector<double> ys(kSide + 1);
  std::unique_ptr<bool[]> ok(new bool[kSide + 1]);
  for (int c = 0; c <= kSide; ++c) {
    const auto i = static_cast<std::size_t>(c);
    ok[i] = calc(LineCover::ColumnEdge(frame, c), ys[i]);
  }
  LineCover given;
  given.Cover(frame, ys, std::span<const bool>(ok.get(), kSide + 1), t.enclose, calc);
  for (int c = 0; c < kSide; ++c) {
    const auto a = one.Runs(c);
    const auto b = given.Runs(c);
    ASSERT_EQ(a.size(), b.size()) << "column " << c;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].from, b[i].from);
      EXPECT_EQ(a[i].to, b[i].to);
    }
  }
  // Given edges spare the edges' evaluations, but for those of columns
  // passed over, which are never evaluated.
  EXPECT_LE(one.Evaluations(), given.Evaluations() + kSide + 1);
  EXPECT_GE(one.Evaluations(), given.Evaluations());
  // The screen's cover, without the pictures' polylines, has the same runs.
  LineCover screen;
  screen.SetTracing(false);
  screen.Cover(frame, t.enclose, calc);
  EXPECT_TRUE(screen.Vertices().empty());
  EXPECT_TRUE(screen.ChainStarts().empty());
  for (int c = 0; c < kSide; ++c) EXPECT_EQ(screen.Runs(c).size(), one.Runs(c).size());
}

INSTANTIATE_TEST_SUITE_P(Troublesome, GalleryTest, testing::ValuesIn(Gallery()),
                         [](const testing::TestParamInfo<Troublesome>& param) {
                           return param.param.name;
                         });

TEST(LineCoverTest, PoleRunsToBothEdgesOfTheView) {
  // 1/(x-0.5)^2 at scale 100: both sides rise to the top row in the
  // columns next to the pole, however close its samples would lie.
  const WorldFrame frame = FrameOf(100.0f);
  LineCover cover;
  cover.Cover(
      frame, [](double a, double b) { return AroundPole(InverseSquare, 0.5, a, b, 0.0, kInf); },
      [](double x, double& y) {
        y = InverseSquare(x);
        return x != 0.5;
      });
  const int pole = static_cast<int>(frame.PixelX(0.5));
  int topped = 0;
  for (int c = pole - 1; c <= pole + 1; ++c) {
    for (const RowRun& run : cover.Runs(c)) topped += run.from == 0 ? 1 : 0;
  }
  EXPECT_GE(topped, 2);
}

// Poles and jumps inside a column, away from its ends: nothing joins the
// two sides, however close the column's ends are.
double OffPole(double x) { return 1.0 / (x - 0.01); }
double OffStep(double x) { return Step(x - 0.01); }

TEST(LineCoverTest, PoleInsideAColumnIsNotJoined) {
  // Both sides of the pole leave the view within the column: it stays empty.
  const WorldFrame frame = FrameOf(10.0f);
  LineCover cover;
  cover.Cover(
      frame, [](double a, double b) { return AroundPole(OffPole, 0.01, a, b, -kInf, kInf); },
      [](double x, double& y) {
        y = OffPole(x);
        return x != 0.01;
      });
  const int c = static_cast<int>(frame.PixelX(0.01));
  EXPECT_TRUE(cover.Runs(c).empty());
  EXPECT_FALSE(cover.Runs(c - 10).empty());
  EXPECT_FALSE(cover.Runs(c + 10).empty());
}

TEST(LineCoverTest, SmallJumpInsideAColumnIsNotJoined) {
  // A jump of four rows: two runs of one row each, the rows between left out.
  const WorldFrame frame = FrameOf(10.0f);
  LineCover cover;
  cover.Cover(
      frame,
      [](double a, double b) {
        if (a <= 0.01 && 0.01 <= b) return Unsure(-0.05, 0.05);
        return Sure(OffStep(a), OffStep(a));
      },
      [](double x, double& y) {
        y = OffStep(x);
        return x != 0.01;
      });
  const int c = static_cast<int>(frame.PixelX(0.01));
  const auto runs = cover.Runs(c);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].from, runs[0].to);
  EXPECT_EQ(runs[1].from, runs[1].to);
  EXPECT_EQ(runs[0].from, static_cast<int>(frame.PixelY(0.05f)));
  EXPECT_EQ(runs[1].from, static_cast<int>(frame.PixelY(-0.05f)));
}

TEST(LineCoverTest, ACoverAfterTheFirstAllocatesNothing) {
  // Every gallery function in turn, twice: the second round finds every
  // buffer large enough already. The hand-made enclosures allocate; they
  // are not counted.
  const std::vector<Troublesome> gallery = Gallery();
  LineCover cover;
  std::vector<RowRun> wide;
  std::vector<std::size_t> starts;
  for (int round = 0; round < 2; ++round) {
    const bool count = round == 1;
    allocation_count::counting = count;
    for (const Troublesome& t : gallery) {
      const auto enclose = [&](double a, double b) {
        allocation_count::counting = false;
        const FEnclosure e = t.enclose(a, b);
        allocation_count::counting = count;
        return e;
      };
      cover.Cover(FrameOf(t.mas), enclose, [&](double x, double& y) {
        y = t.f(x);
        return t.defined(x);
      });
      cover.Widen(2, wide, starts);
    }
    allocation_count::counting = false;
  }
  EXPECT_EQ(allocation_count::allocations, 0u);
}

TEST(LineCoverTest, MirroredFrameDrawsTheMirroredCurve) {
  // x falling to the right: 1/x's pole is still a gap, and each column
  // holds what the unmirrored frame's mirror column holds.
  const auto enclose = [](double a, double b) {
    EXPECT_LE(a, b);
    return AroundPole(Inverse, 0.0, a, b, -kInf, kInf);
  };
  const auto calc = [](double x, double& y) {
    y = Inverse(x);
    return x != 0.0;
  };
  LineCover plain;
  plain.Cover(FrameOf(10.0f), enclose, calc);
  LineCover mirrored;
  mirrored.Cover(WorldFrame(5.0f, 5.0f, -5.0f, -5.0f, kSide, kSide), enclose, calc);
  for (int c = 0; c < kSide; ++c) {
    const auto a = plain.Runs(c);
    const auto b = mirrored.Runs(kSide - 1 - c);
    ASSERT_EQ(a.size(), b.size()) << "column " << c;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].from, b[i].from);
      EXPECT_EQ(a[i].to, b[i].to);
    }
  }
}

TEST(LineCoverTest, UnusableFrameCoversNothing) {
  LineCover cover;
  cover.Cover(
      WorldFrame(1.0f, 5.0f, 1.0f, -5.0f, kSide, kSide), [](double, double) { return Sure(0, 0); },
      [](double, double& y) {
        y = 0.0;
        return true;
      });
  EXPECT_EQ(cover.Columns(), 0);
  EXPECT_TRUE(cover.Runs(0).empty());
}

TEST(LineCoverTest, UndecidedEnclosuresEndTheHalving) {
  // Maybe defined and maybe continuous everywhere, and no value anywhere:
  // the halving stops at its budget, and nothing is drawn.
  LineCover cover;
  cover.Cover(
      FrameOf(10.0f), [](double, double) { return Unsure(-kInf, kInf); },
      [](double, double&) { return false; });
  EXPECT_LE(cover.Enclosures(), (2u * LineCover::kPiecesPerColumn + 1u) * kSide);
  for (int c = 0; c < cover.Columns(); ++c) EXPECT_TRUE(cover.Runs(c).empty());
}

TEST(LineCoverTest, NothingWhereSurelyUndefined) {
  LineCover cover;
  cover.Cover(
      FrameOf(10.0f), [](double, double) { return kNone; }, [](double, double&) { return false; });
  for (int c = 0; c < cover.Columns(); ++c) EXPECT_TRUE(cover.Runs(c).empty());
  EXPECT_TRUE(cover.Vertices().empty());
  EXPECT_TRUE(cover.Bands().empty());
}

TEST(LineCoverTest, SmoothCurveCostsAboutOneEnclosurePerColumn) {
  LineCover cover;
  cover.Cover(
      FrameOf(10.0f), [](double a, double b) { return Monotone(Inverse, a + 6.0, b + 6.0, {}); },
      [](double x, double& y) {
        y = 1.0 / (x + 6.0);
        return true;
      });
  EXPECT_LE(cover.Enclosures(), 2u * kSide);
  EXPECT_TRUE(cover.Bands().empty());
  EXPECT_EQ(cover.ChainStarts().size(), 2u);  // one polyline and its end
}

// The runs of every column, to compare two covers.
std::vector<std::vector<std::pair<int, int>>> AllRuns(const LineCover& cover) {
  std::vector<std::vector<std::pair<int, int>>> all(static_cast<std::size_t>(cover.Columns()));
  for (int c = 0; c < cover.Columns(); ++c) {
    for (const RowRun& run : cover.Runs(c)) {
      all[static_cast<std::size_t>(c)].emplace_back(run.from, run.to);
    }
  }
  return all;
}

F_mdl::FSlope WithSlope(const FEnclosure& e, double dlo, double dhi) {
  F_mdl::FSlope s{};
  static_cast<FEnclosure&>(s) = e;
  s.dlo = dlo;
  s.dhi = dhi;
  return s;
}

TEST(LineCoverTest, SlopeBoundSettlesASmoothCurveByRuns) {
  // 1/(x + 6) with its derivative's range: most columns are settled by the
  // run's bound alone, and the rows are those of the cover without it.
  const auto enclose = [](double a, double b) { return Monotone(Inverse, a + 6.0, b + 6.0, {}); };
  const auto calc = [](double x, double& y) {
    y = 1.0 / (x + 6.0);
    return true;
  };
  LineCover plain;
  plain.Cover(FrameOf(10.0f), enclose, calc);
  LineCover cover;
  cover.Cover(
      FrameOf(10.0f), enclose,
      [&](double a, double b) {
        const double slack = 1e-12;
        return WithSlope(enclose(a, b), -1.0 / ((a + 6.0) * (a + 6.0)) - slack,
                         -1.0 / ((b + 6.0) * (b + 6.0)) + slack);
      },
      calc);
  EXPECT_LE(cover.Enclosures(), kSide / 8u);
  EXPECT_EQ(AllRuns(cover), AllRuns(plain));
  EXPECT_TRUE(cover.Bands().empty());
  EXPECT_EQ(cover.ChainStarts().size(), 2u);
}

double Aliased(double x) { return std::sin(2.0 * kPi * 25600.0 * (x + 2.0)); }

TEST(LineCoverTest, OscillationFasterThanAPixelFillsABand) {
  // A period of exactly the finest piece's width: every piece's ends lie
  // on zeros, and only the enclosures tell that the curve fills -1..1.
  const WorldFrame frame = FrameOf(4.0f);
  LineCover cover;
  cover.Cover(
      frame,
      [](double a, double b) {
        return Monotone(Aliased, a, b, Multiples(-2.0 + 0.25 / 25600.0, 0.5 / 25600.0, a, b));
      },
      [](double x, double& y) {
        y = Aliased(x);
        return true;
      });
  const int c = static_cast<int>(frame.PixelX(0.5));
  const auto runs = cover.Runs(c);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LE(runs[0].from, static_cast<int>(frame.PixelY(0.99)));
  EXPECT_GE(runs[0].to, static_cast<int>(frame.PixelY(-0.99)));
  // The pictures fill it too.
  ASSERT_FALSE(cover.Bands().empty());
  EXPECT_LE(cover.Bands()[0].lo, -0.99f);
  EXPECT_GE(cover.Bands()[0].hi, 0.99f);
}

TEST(LineCoverTest, SlopeBoundRefusesAFastOscillation) {
  // The same oscillation with its true (finite) slope bound: the bound
  // allows more than the ends give in every column, so each column is
  // covered as without it, bands and all.
  const WorldFrame frame = FrameOf(4.0f);
  const auto enclose = [](double a, double b) {
    return Monotone(Aliased, a, b, Multiples(-2.0 + 0.25 / 25600.0, 0.5 / 25600.0, a, b));
  };
  const auto calc = [](double x, double& y) {
    y = Aliased(x);
    return true;
  };
  LineCover plain;
  plain.Cover(frame, enclose, calc);
  LineCover cover;
  const double most = 2.0 * kPi * 25600.0 * (1.0 + 1e-12);
  cover.Cover(
      frame, enclose, [&](double a, double b) { return WithSlope(enclose(a, b), -most, most); },
      calc);
  EXPECT_EQ(AllRuns(cover), AllRuns(plain));
  EXPECT_EQ(cover.Bands().size(), plain.Bands().size());
  EXPECT_GT(cover.Enclosures(), plain.Enclosures());
}

TEST(LineCoverTest, WidenSetsSquaresAsPointsOfThatWidth) {
  // A horizontal line y = 0.05 on a 400-pixel view of 10: row 198 only.
  LineCover cover;
  cover.Cover(
      FrameOf(10.0f), [](double, double) { return Sure(0.05, 0.05); },
      [](double, double& y) {
        y = 0.05;
        return true;
      });
  ASSERT_EQ(cover.Runs(10).size(), 1u);
  const int row = cover.Runs(10)[0].from;
  std::vector<RowRun> wide;
  std::vector<std::size_t> starts;
  cover.Widen(2, wide, starts);
  ASSERT_EQ(starts.size(), static_cast<std::size_t>(kSide) + 1);
  ASSERT_EQ(starts[11] - starts[10], 1u);
  EXPECT_EQ(wide[starts[10]].from, row);
  EXPECT_EQ(wide[starts[10]].to, row + 1);
  cover.Widen(3, wide, starts);
  EXPECT_EQ(wide[starts[10]].from, row - 1);
  EXPECT_EQ(wide[starts[10]].to, row + 1);
  cover.Widen(1, wide, starts);
  EXPECT_EQ(wide[starts[10]].from, row);
  EXPECT_EQ(wide[starts[10]].to, row);
}

TEST(LineCoverTest, WidenReachesTheNextColumn) {
  // One cell drawn in column 0 only: block 2 sets columns 0 and 1.
  LineCover cover;
  const WorldFrame frame = FrameOf(10.0f);
  const double edge = frame.WorldX(1.0);
  cover.Cover(
      frame, [edge](double a, double) { return a < edge ? Sure(0.05, 0.05) : kNone; },
      [edge](double x, double& y) {
        y = 0.05;
        return x <= edge;
      });
  std::vector<RowRun> wide;
  std::vector<std::size_t> starts;
  cover.Widen(2, wide, starts);
  EXPECT_EQ(starts[1] - starts[0], 1u);
  EXPECT_EQ(starts[2] - starts[1], 1u);
  EXPECT_EQ(starts[3] - starts[2], 0u);
}

}  // namespace
