// The commands of MainMenu on the selected interval: maximum, minimum and
// the crossings, reported on the status line; a maximum or a minimum where
// the function is unbounded is reported as none. The interval is the x of
// Line1 (where the drag began) and of Line2 (its last move), as dragged;
// the searches accept the ends in either order.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <cstdint>

#include "formula/F_mdl.h"
#include "search/Boundedness.h"
#include "search/Functions_Mdl.h"
#include "ui/common/NumberText.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/Main_frm.h"
#include "ui/plot/LineMarker.h"

namespace {

const QString kResultPicture = QStringLiteral("0.00000");
const QString kCalcFailed = QStringLiteral("Ошибка при расчёте");
const QString kXPart = QStringLiteral(": X = ");
const QString kYPart = QStringLiteral("; Y = ");
const QString kFailedYPart = QStringLiteral("; ");
const QString kCrossingPrefix = QStringLiteral("Пересечение с ");
const QString kNotFound = QStringLiteral(" не найдено");
const QString kNoMaximum = QStringLiteral("Максимума нет: функция не ограничена сверху");
const QString kNoMinimum = QStringLiteral("Минимума нет: функция не ограничена снизу");

// ": X = <x>; Y = <value of the slot at x>". Both searches end on a point
// they evaluated; should the value still fail, the Y part says so instead
// of showing a number.
QString ResultAt(std::int32_t slot, double x) {
  QString text = kXPart + ui::FormatPicture(x, kResultPicture);
  double y = 0.0;
  if (F_mdl::CalcF(slot, x, y)) {
    text += kYPart + ui::FormatPicture(y, kResultPicture);
  } else {
    text += kFailedYPart + kCalcFailed;
  }
  return text;
}

}  // namespace

void Main_frm::maxF_mnu_Click() { FindExtremumCommand(true, MainMenu->maxF_mnu()->text()); }

void Main_frm::minF_mnu_Click() { FindExtremumCommand(false, MainMenu->minF_mnu()->text()); }

void Main_frm::FindExtremumCommand(bool isMax, const QString& caption) {
  state_.MenuDone = true;
  ForgetMark();
  const std::int32_t slot = F_lst->currentRow();
  const float a = Line1->X();
  float b = Line2->X();
  // A pole inside, or at an end, has no extremum; the search would report
  // the last sample beside it.
  if (Functions_Mdl::UnboundedF(slot, isMax, a, b)) {
    Status_lbl->setText(isMax ? kNoMaximum : kNoMinimum);
    return;
  }
  double x = 0.0;
  if (!Functions_Mdl::FindExtremum(slot, isMax, a, b, static_cast<double>(state_.Shag), x)) {
    Status_lbl->setText(kCalcFailed);
    return;
  }
  Status_lbl->setText(caption + ResultAt(slot, x));
  MarkFoundAt(slot, x);
}

void Main_frm::Other1_mnu_Click(int Index) {
  state_.MenuDone = true;
  ForgetMark();
  // Item 0 is the X axis, item k the formula of entry k - 1.
  if (Index < 0 || Index > F_lst->count()) return;
  const QString partner = Index == 0 ? ContextMenu::kAxisText : EntryText(Index - 1);
  const std::int32_t slot = F_lst->currentRow();
  const float a = Line1->X();
  float b = Line2->X();
  QString text = kCrossingPrefix + partner;
  double x = 0.0;
  if (Functions_Mdl::FindIntersection(slot, Index, a, b, x)) {
    text += ResultAt(slot, x);
    MarkFoundAt(slot, x);
  } else {
    text += kNotFound;
  }
  Status_lbl->setText(text);
}
