// MainMenu: the popup of an interval selection on the plot. A disabled title
// with the current formula, the maximum and minimum commands, and the
// crossing submenu with the Other1_mnu family: item 0 is the X axis, item k
// the formula of list entry k - 1; then the integral over the interval, the
// table of values and the option that shows the points of interest. After
// them, past a separator, the three commands that take the picture of the
// plot out of the program.
#pragma once

#include <QObject>
#include <QString>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QWidget;

struct MenuEntry {
  QString text;
  bool ticked = false;
};

class ContextMenu : public QObject {
  Q_OBJECT

 public:
  inline static const QString kAxisText = QStringLiteral("Осью  X");

  explicit ContextMenu(QWidget* owner);

  QMenu* Menu() const { return menu_; }
  QAction* Set_mnu() const { return setItem_; }
  QAction* maxF_mnu() const { return maxItem_; }
  QAction* minF_mnu() const { return minItem_; }
  QMenu* Peresechenie_mnu() const { return crossMenu_; }
  QAction* Integral_mnu() const { return integralItem_; }
  QAction* Tablica_mnu() const { return tableItem_; }
  QAction* OsobyeTochki_mnu() const { return pointsItem_; }
  QAction* CopyPicture_mnu() const { return copyItem_; }
  QAction* SavePicture_mnu() const { return saveItem_; }
  QAction* PrintPicture_mnu() const { return printItem_; }

  // Items of the Other1_mnu family: indexes 0 .. OtherCount() - 1.
  int OtherCount() const { return static_cast<int>(others_.size()); }
  QAction* Other1_mnu(int k) const;

  // Fills the menu for the list's entries and its current entry (-1: none):
  // the title shows the current formula; item k + 1 carries entry k, enabled
  // when it is ticked; the current entry's own item is hidden.
  void Build(std::span<const MenuEntry> entries, int current);

  // A menu text showing the given text literally (no mnemonics).
  static QString Literal(const QString& text);

 signals:
  void MaxChosen();
  void MinChosen();
  void OtherChosen(int k);
  void IntegralChosen();
  void TableChosen();
  void CopyPictureChosen();
  void SavePictureChosen();
  void PrintPictureChosen();

 private:
  QAction* AddOther(const QString& text);

  QMenu* menu_;
  QAction* setItem_;
  QAction* maxItem_;
  QAction* minItem_;
  QMenu* crossMenu_;
  QAction* integralItem_;
  QAction* tableItem_;
  QAction* pointsItem_;
  QAction* copyItem_;
  QAction* saveItem_;
  QAction* printItem_;
  std::vector<QAction*> others_;
};
