// Thousands of random user actions on the main window, its point-value
// dialog and its help window, each step followed by the checks of the
// window's invariants and by the step's own expectations. The seeds are
// fixed and printed; PLOTIKS_STRESS_SEED and PLOTIKS_STRESS_ACTIONS replay a
// run with another seed or length.
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "tests/PlatformNotes.h"
#include "tests/StressRunner.h"
#include "ui/main/tests/MainWindowDriver.h"

namespace {

// One seed per run, so that a failure can be replayed alone.
constexpr std::uint32_t kMixedSeed = 20240611u;
constexpr std::uint32_t kPointerSeed = 31415926u;
constexpr std::uint32_t kListSeed = 27182818u;

// Lengths before kActionDivisor is applied: where that is 2, the three runs take 1000, 300 and 200
// actions.
constexpr int kMixedActions = 2000;
constexpr int kPointerActions = 600;
constexpr int kListActions = 400;

// A step that takes longer than this has hung rather than worked. The
// sanitizer build runs many times slower and does half the actions.
#ifdef PLOTIKS_SLOW_BUILD
constexpr int kActionDivisor = 2;
constexpr std::chrono::milliseconds kStepBound{30'000};
#else
constexpr int kActionDivisor = 1;
constexpr std::chrono::milliseconds kStepBound{5'000};
#endif

// The scales a run that zooms in and out at random must have visited.
constexpr float kTinyScale = 1e-30f;
constexpr float kHugeScale = 1e30f;

// Which table of weights a run draws on. It passes through the test's data table as an int and is
// cast back in randomActions.
enum class Mix { Everything, Pointer, List };

// Builds the table from pairs, with the numeric value of the kind as the index. Kinds left out
// keep the value-initialised entry, and a kind listed twice would keep its last weight.
ActionWeights Weights(std::initializer_list<std::pair<ActionKind, int>> weights) {
  ActionWeights w{};
  for (const auto& [kind, weight] : weights) w[static_cast<std::size_t>(kind)] = weight;
  return w;
}

// The weights are not normalised: the three tables add up to 1010, 1004 and 1045, so an entry can
// be changed without rebalancing the others. What a row of randomActions_data demands at its end
// must stay reachable through the kinds listed here.
ActionWeights WeightsOf(Mix mix) {
  using K = ActionKind;
  switch (mix) {
    case Mix::Pointer:
      // This mix has to reach the extremes of scale, hence the large share of clicks, wheel turns
      // and zoom runs. It has no Delete, and its row asks for no list limits.
      return Weights({{K::TypeFormula, 60},
                      {K::Enter, 30},
                      {K::LeftClick, 120},
                      {K::RightClick, 100},
                      {K::ZoomRun, 25},
                      {K::Wheel, 80},
                      {K::Pan, 150},
                      {K::Select, 140},
                      {K::ButtonChord, 40},
                      {K::Hover, 60},
                      {K::Option, 30},
                      {K::Centre, 20},
                      {K::Scale, 60},
                      {K::DialogX, 30},
                      {K::DialogShow, 25},
                      {K::Resize, 20},
                      {K::Add, 10},
                      {K::ClickEntry, 10}});
    case Mix::List:
      // AddToLimit and DeleteToOne lead to the refused adds and deletes that the row of this mix
      // demands. Both are rare beside Add and Delete.
      return Weights({{K::TypeFormula, 80},
                      {K::EditFormula, 60},
                      {K::Enter, 50},
                      {K::Add, 200},
                      {K::AddToLimit, 8},
                      {K::Delete, 150},
                      {K::DeleteToOne, 6},
                      {K::TickBox, 100},
                      {K::SpaceTick, 50},
                      {K::ClickEntry, 100},
                      {K::ListKey, 60},
                      {K::Select, 30},
                      {K::DialogToggle, 30},
                      {K::DialogChoose, 40},
                      {K::DialogX, 20},
                      {K::Centre, 20}});
    // Leaves the switch for the return below, which also gives a value outside the enumeration a
    // defined result.
    case Mix::Everything:
      break;
  }
  return Weights(
      {{K::TypeFormula, 120}, {K::EditFormula, 50},  {K::Enter, 60},         {K::LeftClick, 60},
       {K::RightClick, 50},   {K::ZoomRun, 6},       {K::Wheel, 30},         {K::Pan, 60},
       {K::Select, 70},       {K::ButtonChord, 15},  {K::Hover, 30},         {K::Add, 50},
       {K::AddToLimit, 2},    {K::Delete, 40},       {K::DeleteToOne, 2},    {K::TickBox, 50},
       {K::SpaceTick, 20},    {K::ClickEntry, 40},   {K::ListKey, 20},       {K::Option, 40},
       {K::Centre, 40},       {K::Scale, 40},        {K::DialogToggle, 20},  {K::DialogX, 40},
       {K::DialogShow, 15},   {K::DialogChoose, 15}, {K::DialogCloseBox, 5}, {K::Help, 15},
       {K::Resize, 10},       {K::PlotKeys, 30}});
}

// An unset or empty variable gives the fallback. Otherwise the leading decimal digits count: "12x"
// gives 12, and text without a leading number gives 0.
std::uint32_t EnvironmentNumber(const char* name, std::uint32_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace

class StressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { platform_notes::Mute(); }
  void cleanupTestCase() { platform_notes::Restore(); }

  // Qt Test runs randomActions once per row, and the column names and types here must match its
  // QFETCH lines.
  void randomActions_data() {
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("mix");
    QTest::addColumn<bool>("mustReachListLimits");
    QTest::addColumn<bool>("mustReachScaleExtremes");
    QTest::newRow("everything mixed")
        << kMixedSeed << kMixedActions << static_cast<int>(Mix::Everything) << true << false;
    QTest::newRow("pointer gestures at every scale")
        << kPointerSeed << kPointerActions << static_cast<int>(Mix::Pointer) << false << true;
    QTest::newRow("the list at its limits")
        << kListSeed << kListActions << static_cast<int>(Mix::List) << true << false;
  }

  void randomActions() {
    QFETCH(std::uint32_t, seed);
    QFETCH(int, actions);
    QFETCH(int, mix);
    QFETCH(bool, mustReachListLimits);
    QFETCH(bool, mustReachScaleExtremes);
    // The environment replaces the seed and the length of every row that runs, while the mix and
    // the demands stay the row's own. To replay one failure, select its row as well.
    seed = EnvironmentNumber("PLOTIKS_STRESS_SEED", seed);
    // The divisor is applied to the fallback only: a length of 2000 from the environment means
    // 2000 actions in the slow build too.
    actions = static_cast<int>(EnvironmentNumber(
        "PLOTIKS_STRESS_ACTIONS", static_cast<std::uint32_t>(actions / kActionDivisor)));
    qInfo("seed %u, %d actions", seed, actions);

    // Declared before the runner, so the window outlives it.
    const driver::MainWindow main;
    QVERIFY(main.Ready());
    StressRunner runner(main, seed, kStepBound);
    QVERIFY(runner.Ready());
    const ActionWeights weights = WeightsOf(static_cast<Mix>(mix));
    for (int i = 0; i < actions; ++i) {
      const QString fault = runner.RunOne(weights);
      // QFAIL returns from the test, so the first fault ends the row and the totals below are
      // printed only for a run without faults.
      if (!fault.isEmpty()) {
        // Actions are counted from 1, so a replay with the same seed needs no greater length than
        // the number reported. The two texts go into one arg call, which keeps a percent sign
        // within the fault from being taken for a place marker.
        QFAIL(qPrintable(QString("seed %1, action %2: %3\nThe last steps:\n%4")
                             .arg(seed)
                             .arg(i + 1)
                             .arg(fault, runner.Recent())));
      }
    }

    const StressStats& s = runner.Stats();
    const PopupPicker::Tally& menus = runner.Popups();
    qInfo(
        "%d actions in %d steps (%d of them left a view that cannot be drawn), %d beeps; "
        "entries %d..%d, %d refused adds, %d refused deletes; Mas %g..%g; menus answered %d, "
        "items chosen %d, dismissed %d; slowest step %.1f ms (%s)",
        s.actions, s.steps, s.undrawable, s.beeps, s.fewestEntries, s.mostEntries, s.refusedAdds,
        s.refusedDeletes, double(s.smallestMas), double(s.largestMas), menus.popups, menus.chosen,
        menus.dismissed, s.slowestStepMs, qPrintable(s.slowestStep));
    // A run that never reached the limits it is meant for proves nothing
    // about them.
    if (mustReachListLimits) {
      // These demands hold for replays too: a shortened run can fail here although none of its
      // steps did.
      QVERIFY2(s.refusedAdds > 0, "the run never tried Add at 256 entries");
      QVERIFY2(s.refusedDeletes > 0, "the run never tried Delete of the last entry");
    }
    if (mustReachScaleExtremes) {
      // The comparison is strict, so a scale of exactly 1E-30 is not enough. By halving from 10 it
      // takes 103 steps to get below it, and by doubling from 10 it takes 97 to pass 1E30.
      QVERIFY2(s.smallestMas < kTinyScale, "the run never zoomed in below 1E-30");
      QVERIFY2(s.largestMas > kHugeScale, "the run never zoomed out beyond 1E30");
      QVERIFY2(menus.popups > 0, "the run never answered a context menu");
    }
  }
};

QTEST_MAIN(StressTest)
#include "stress_test.moc"
