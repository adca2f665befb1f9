// The formula list F_lst and the entry field EnterF_txt: typing, committing
// an edit, choosing, ticking, adding and deleting formulas, and the toggle
// of the point-value dialog. List position i is translator slot i. The
// program's own changes to the list, its ticks and the field raise the same
// notifications as the user's, synchronously; ListBusy makes the handlers
// ignore them.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "formula/F_mdl.h"
#include "ui/common/Beep.h"
#include "ui/main/Main_frm.h"
#include "ui/main/StatusLine.h"
#include "ui/point/Chastnoe_frm.h"

namespace {
const QString kNewEntryText = QStringLiteral(" ");
const QString kNewEntryPrompt = QStringLiteral("Введите функцию в поле для ввода");
constexpr int kCaretBehindBlank = 1;

QListWidgetItem* NewEntry(const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}
}  // namespace

void Main_frm::EnterF_txt_Change() {
  if (state_.ListBusy) return;
  ForgetMark();  // its formula is no longer the one marked
  state_.FEdited = true;
  state_.ListBusy = true;
  // The list shows what is typed, keystroke by keystroke; nothing is
  // translated until the edit is committed.
  if (QListWidgetItem* current = F_lst->currentItem()) current->setText(EnterF_txt->text());
  Status_lbl->ShowEcho(EnterF_txt->text());
  state_.ListBusy = false;
}

void Main_frm::CompileItem(std::int32_t slot) {
  if (slot < 0 || slot >= F_lst->count()) return;
  F_mdl::SetF(slot, EntryText(slot).toStdString());
  SetTicked(slot, !F_mdl::GetFErr(slot));
}

void Main_frm::RetranslateAll() {
  for (int i = 0; i < F_lst->count(); ++i) F_mdl::SetF(i, EntryText(i).toStdString());
}

bool Main_frm::CommitPendingEdit(std::int32_t entry) {
  if (!state_.FEdited) return false;
  state_.FEdited = false;
  // The tick it sets is the program's own change; a caller may hold the
  // guard already.
  const bool busy = state_.ListBusy;
  state_.ListBusy = true;
  CompileItem(entry);
  state_.ListBusy = busy;
  return true;
}

void Main_frm::ApplyChanges(bool Redraw, bool PlayBeep) {
  if (CommitPendingEdit(F_lst->currentRow())) {
    RefreshTable();
    RefreshStatus(PlayBeep);
    if (Chastnoe_check->isChecked() && chastnoe_) chastnoe_->SetChastnoe();
  }
  if (Redraw) Prorisovka(true);
}

void Main_frm::F_lst_Click() {
  if (state_.ListBusy) return;
  const int n = F_lst->currentRow();
  if (n < 0) return;
  if (n != state_.CurF) ForgetMark();
  state_.ListBusy = true;
  // The entry left behind is translated silently; its tick shows the result.
  if (CommitPendingEdit(state_.CurF)) {
    F_lst->setCurrentRow(n);
    Prorisovka(true);
  } else {
    // Drawing over the present picture turns the new current curve red.
    Prorisovka(false);
  }
  RefreshStatus(false);
  if (Chastnoe_check->isChecked() && chastnoe_) chastnoe_->SetChastnoe();
  state_.CurF = n;
  EnterF_txt->setText(EntryText(n));
  state_.ListBusy = false;
  RefreshTable();  // a translation, and the current entry's colour
}

void Main_frm::F_lst_KeepHighlight() {
  // The current entry is always the highlighted one. A click on the empty
  // part of the list (or a Ctrl+click on the entry) clears the highlight and
  // leaves the entry current: the highlight is put back at once. Only an
  // empty highlight is mended, since while the current entry changes the
  // highlight moves before the current entry does.
  QListWidgetItem* current = F_lst->currentItem();
  if (current && F_lst->selectedItems().isEmpty()) current->setSelected(true);
}

void Main_frm::F_lst_ItemCheck(QListWidgetItem* item) {
  if (state_.ListBusy) return;
  const int k = F_lst->row(item);
  if (k < 0) return;
  if (k == F_lst->currentRow() && !EntryTicked(k)) ForgetMark();
  state_.ListBusy = true;
  if (F_mdl::GetFErr(k)) {
    // A formula that does not translate can never be drawn.
    SetTicked(k, false);
    ui::Beep();
  } else {
    Prorisovka(true);
  }
  state_.ListBusy = false;
  RefreshTable();
}

void Main_frm::Add_cmnd_Click() {
  // Slots run from 0 to 255: a further entry would have no slot.
  if (F_lst->count() >= kMaxEntries) {
    ui::Beep();
    return;
  }
  ForgetMark();
  state_.ListBusy = true;
  F_lst->addItem(NewEntry(kNewEntryText));
  const int n = F_lst->count() - 1;
  F_mdl::InitF(n);
  Status_lbl->setText(kNewEntryPrompt);
  RetranslateAll();
  // The pending edit was translated with all the others; committing it sets
  // its tick, and a wrong formula beeps.
  if (CommitPendingEdit(state_.CurF) && F_mdl::GetFErr(state_.CurF)) ui::Beep();
  F_lst->setCurrentRow(n);
  EnterF_txt->setText(EntryText(n));
  EnterF_txt->setCursorPosition(kCaretBehindBlank);
  EnterF_txt->setFocus();
  state_.CurF = n;
  state_.ListBusy = false;
  Prorisovka(true);
  RefreshTable();
}

void Main_frm::Del_cmnd_Click() {
  // The last formula can never be deleted.
  if (F_lst->count() < 2 || F_lst->currentRow() < 0) {
    ui::Beep();
    return;
  }
  ForgetMark();
  state_.ListBusy = true;
  const int removed = F_lst->currentRow();
  delete F_lst->takeItem(removed);
  // The entry that moved up into the deleted one's place becomes current,
  // or the new last one when the last was deleted; the list box alone
  // would not guarantee a current entry.
  const int current = std::min(removed, F_lst->count() - 1);
  F_lst->setCurrentRow(current);
  F_mdl::InitF(F_lst->count() - 1);
  RetranslateAll();
  RefreshStatus(false);
  if (Chastnoe_check->isChecked() && chastnoe_) chastnoe_->SetChastnoe();
  EnterF_txt->setText(EntryText(current));
  EnterF_txt->setFocus();
  EnterF_txt->setSelection(0, static_cast<int>(EnterF_txt->text().size()));
  state_.CurF = current;
  state_.ListBusy = false;
  Prorisovka(true);
  RefreshTable();
}

void Main_frm::Chastnoe_check_Click() {
  ApplyChanges(true, false);
  if (Chastnoe_check->isChecked()) {
    if (!chastnoe_) chastnoe_ = new Chastnoe_frm(*this, this);
    chastnoe_->show();
    chastnoe_->raise();
    chastnoe_->activateWindow();
  } else if (chastnoe_) {
    chastnoe_->hide();
  }
}
