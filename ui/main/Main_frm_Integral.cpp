// The integral of the current formula over the selected interval, reported
// on the status line and shaded on the plot, and the table of values of the
// ticked formulas, opened for the interval and kept in step with the list.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <algorithm>
#include <cstdint>

#include "formula/EncloseF.h"
#include "search/IntegrateF.h"
#include "ui/common/NumberText.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/IntegralText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/PlotGestures.h"
#include "ui/plot/IntegralShade.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotColours.h"
#include "ui/table/TableHost.h"
#include "ui/table/Tablica_frm.h"

namespace {

const QString kShadePart = QStringLiteral("S = ");

// The window's list as the table sees it. A child of the table, so that it
// lives exactly as long as the table that holds it.
class MainTableHost final : public QObject, public TableHost {
 public:
  explicit MainTableHost(Main_frm& window) : window_(window) {}

  int EntryCount() const override { return window_.EntryCount(); }
  QString EntryText(int entry) const override { return window_.EntryText(entry); }
  bool EntryTicked(int entry) const override { return window_.EntryTicked(entry); }
  QColor EntryColour(int entry) const override {
    return QColor::fromRgb(entry == window_.CurrentEntry() ? kCurrentColour : kOtherColour);
  }
  QWidget* HostWindow() override { return &window_; }

 private:
  Main_frm& window_;
};

}  // namespace

void Main_frm::SetUpIntegral() {
  integralShade_ = new IntegralShadeView(*Picture1);
  connect(MainMenu, &ContextMenu::IntegralChosen, this, &Main_frm::Integral_mnu_Click);
  connect(MainMenu, &ContextMenu::TableChosen, this, &Main_frm::Tablica_mnu_Click);
}

void Main_frm::Integral_mnu_Click() {
  state_.MenuDone = true;
  ForgetMark();
  const std::int32_t slot = F_lst->currentRow();
  // From the smaller end to the larger one, whichever way it was dragged.
  const double a = std::min(Line1->X(), Line2->X());
  const double b = std::max(Line1->X(), Line2->X());
  // The enclosures tell a part surely without value, and a bounded part that
  // cannot diverge however poor the quadrature's estimate there.
  const Functions_Mdl::IntegralResult result = Functions_Mdl::IntegrateFEnclosed(
      slot, a, b, [slot](double x0, double x1) { return F_mdl::EncloseF(slot, x0, x1); });
  Status_lbl->setText(integral_text::IntegralStatusText(result));
  if (result.status != Functions_Mdl::IntegralStatus::Ok) return;
  const QString label =
      kShadePart + ui::FormatPicture(result.integral, integral_text::kResultPicture);
  integralShade_->Show(IntegralShade{slot, a, b, label, kCurrentColour});
  gestures_->MarkChanged();
}

void Main_frm::ForgetShade() {
  if (integralShade_) integralShade_->Forget();
}

void Main_frm::Tablica_mnu_Click() {
  // Nothing is written on the status line: the menu's usual restoring
  // gives it back.
  if (!table_) {
    auto* host = new MainTableHost(*this);
    table_ = new Tablica_frm(*host);
    host->setParent(table_);
  }
  // The ends in order, whichever way the interval was dragged.
  table_->ShowFor(std::min(Line1->X(), Line2->X()), std::max(Line1->X(), Line2->X()));
}

void Main_frm::RefreshTable() {
  if (table_ && table_->isVisible()) table_->RefreshColumns();
}

void Main_frm::DeleteTable() { delete table_.data(); }
