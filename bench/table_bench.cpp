// The table of values at its largest: a window opened on 10,000 rows of two
// formulas and painted once (offscreen), the view scrolled from the top to
// the bottom and painted again, and the whole table turned into the
// clipboard's tab-separated text. Opening and scrolling stay far below a
// pause the user would notice; the copy computes every cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

#include "formula/F_mdl.h"
#include "ui/table/TableHost.h"
#include "ui/table/Tablica_frm.h"

namespace {

class BenchHost final : public TableHost {
 public:
  int EntryCount() const override { return 2; }
  QString EntryText(int entry) const override {
    return entry == 0 ? QStringLiteral("Sin(x)*Exp(-x/10)") : QStringLiteral("Sqr(x)");
  }
  bool EntryTicked(int /*entry*/) const override { return true; }
  QColor EntryColour(int entry) const override { return entry == 0 ? Qt::red : Qt::magenta; }
  QWidget* HostWindow() override { return nullptr; }
};

// -5..4999 by 0.5: 10,000 rows, the most the window takes.
constexpr double kFrom = -5.0;
constexpr double kTo = 4994.5;

void OpenTable(Tablica_frm& window) {
  window.ShowFor(kFrom, kTo);
  // The step the window chose gives 10-50 rows; type the fine one.
  auto* step = window.findChild<QLineEdit*>(QStringLiteral("Shag_txt"));
  step->setText(QStringLiteral("0.5"));
  window.Recompute();
  window.repaint();
  QApplication::processEvents();
}

void BM_OpenTable10000Rows(benchmark::State& state) {
  BenchHost host;
  for (auto _ : state) {
    Tablica_frm window(host);
    OpenTable(window);
    if (window.Model().rowCount() != 10'000) state.SkipWithError("not 10,000 rows");
  }
}
BENCHMARK(BM_OpenTable10000Rows)->Unit(benchmark::kMillisecond);

void BM_ScrollTable10000RowsTopToBottom(benchmark::State& state) {
  BenchHost host;
  Tablica_frm window(host);
  OpenTable(window);
  auto* view = window.findChild<QTableView*>(QStringLiteral("Tablica_grid"));
  bool bottom = false;
  for (auto _ : state) {
    bottom = !bottom;
    if (bottom) {
      view->scrollToBottom();
    } else {
      view->scrollToTop();
    }
    view->viewport()->repaint();
  }
}
BENCHMARK(BM_ScrollTable10000RowsTopToBottom)->Unit(benchmark::kMillisecond);

void BM_CopyTable10000Rows(benchmark::State& state) {
  BenchHost host;
  Tablica_frm window(host);
  OpenTable(window);
  for (auto _ : state) benchmark::DoNotOptimize(table::TabSeparated(window.Model()));
}
BENCHMARK(BM_CopyTable10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);
  F_mdl::InitF(1);
  const BenchHost host;
  for (int slot = 0; slot < 2; ++slot) {
    F_mdl::SetF(slot, host.EntryText(slot).toStdString());
    if (F_mdl::GetFErr(slot)) {
      std::fprintf(stderr, "%s\n", F_mdl::GetFErrText(slot).c_str());
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
