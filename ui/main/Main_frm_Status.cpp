// The status line's normal state and the filling of the context menu.
#include <QLabel>
#include <QListWidget>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/common/Beep.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/Main_frm.h"

namespace {
const QString kErrorPrefix = QStringLiteral("Ошибка: ");
const QString kHelpHint = QStringLiteral("Помощь - [F1]");
}  // namespace

void Main_frm::RefreshStatus(bool PlayBeep) {
  const int i = F_lst->currentRow();
  if (F_mdl::GetFErr(i)) {
    if (PlayBeep) ui::Beep();
    Status_lbl->setText(kErrorPrefix + QString::fromStdString(F_mdl::GetFErrText(i)));
  } else {
    Status_lbl->setText(kHelpHint);
  }
}

void Main_frm::BuildMenu() {
  std::vector<MenuEntry> entries;
  entries.reserve(static_cast<std::size_t>(F_lst->count()));
  for (int i = 0; i < F_lst->count(); ++i) entries.push_back({EntryText(i), EntryTicked(i)});
  MainMenu->Build(entries, F_lst->currentRow());
}
