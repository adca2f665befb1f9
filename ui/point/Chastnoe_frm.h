// The point-value dialog: the value of one ticked formula at a typed x, and
// re-centring the plot on that point. Modeless, owned by the main window,
// which reaches it through SetChastnoe and CloseForGood.
#pragma once

#include <QDialog>

#include "ui/point/PointHost.h"

class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class Chastnoe_frm : public QDialog {
  Q_OBJECT

 public:
  Chastnoe_frm(PointHost& host, QWidget* owner);

  // Refills Combo1 with the ticked entries, chooses the current one when it
  // is ticked, and recomputes the value.
  void SetChastnoe();

  // Closes the dialog for real (the owner is going away); the user's close
  // box only hides it.
  void CloseForGood();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildControls();
  void Combo1Activated(int index);
  void Text1Changed();
  void Text2Changed();
  void Command2Clicked();
  void StayClearOfTheMark();
  void ShowFailure();

  PointHost& host_;
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Command2 = nullptr;

  // Set while SetChastnoe refills Combo1; the choice handling then does nothing.
  bool ComboBusy = false;
  bool shownBefore_ = false;
  bool closingForGood_ = false;
};
