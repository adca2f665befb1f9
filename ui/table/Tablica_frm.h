// The table of values: the ticked formulas from "От" to "До" by "Шаг",
// copied to the clipboard or saved as CSV. Owned by the main window, which
// opens it on a selected interval and tells it when the list changes.
#pragma once

#include <QDialog>

#include "ui/table/ValueTable.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableDialogs;
class TableHost;

class Tablica_frm final : public QDialog {
 public:
  // Owned by `parent`, or by the host's window when none is given.
  explicit Tablica_frm(TableHost& host, QWidget* parent = nullptr);

  // Fills the fields with the ends in this order and a default step, and
  // shows the table.
  void ShowFor(double from, double to);
  // The list was edited, ticked or shortened: new columns, same rows.
  void RefreshColumns();

  // For tests: the dialog to ask in place of the system's.
  void SetDialogs(TableDialogs& dialogs) { dialogs_ = &dialogs; }
  const table::ValueTable& Model() const { return model_; }

  // Recomputes from the fields; false, with the refusal shown, when the
  // range is refused (the table stays as it was).
  bool Recompute();
  void CopyTable();
  void SaveTable();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* AddField(QGridLayout& row, const QString& caption, const char* name,
                      const QString& accessible);

  TableHost& host_;
  TableDialogs* dialogs_;
  table::ValueTable model_;
  QLineEdit* Ot_txt = nullptr;
  QLineEdit* Do_txt = nullptr;
  QLineEdit* Shag_txt = nullptr;
  QLabel* Soobshchenie_lbl = nullptr;
  QTableView* Tablica_grid = nullptr;
  QPushButton* Kopirovat_cmnd = nullptr;
  QPushButton* Sokhranit_cmnd = nullptr;
  QString folder_;  // where the last table was saved
  bool shownBefore_ = false;
};
