// Main_frm: the main window. The plotting area Picture1 on the left, the
// column of controls on the right, the status line along the bottom. The
// class is split by concern over several files:
//   Main_frm.cpp           controls, start-up, closing, drawing, the dialog's host
//   Main_frm_Layout.cpp    the resize rules
//   Main_frm_Status.cpp    status line and context menu filling
//   Main_frm_List.cpp      the formula list and its editing
//   Main_frm_View.cpp      scale, re-centring and the option toggles
//   Main_frm_Pointer.cpp   what the plot's gestures (PlotGestures) ask of the window
//   Main_frm_Commands.cpp  the context menu's commands
//   Main_frm_Mark.cpp      the mark of a found point on the plot
//   Main_frm_Keys.cpp      F1 on the controls that open the help window
//   Main_frm_Picture.cpp   the picture of the plot: copy, save, print
//   Main_frm_Integral.cpp  the integral with its shading, the table of values
//   Main_frm_Points.cpp    the points of interest over the plot
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "formula/F_mdl.h"
#include "ui/main/GestureHost.h"
#include "ui/main/PlotPoints.h"
#include "ui/main/StatusLine.h"
#include "ui/main/ViewState.h"
#include "ui/point/PointHost.h"

class Chastnoe_frm;
class ContextMenu;
class FoundMarkView;
class IntegralShadeView;
class LineMarker;
class PictureDialogs;
class PlotCanvas;
class PlotGestures;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class Tablica_frm;
struct PlotPicture;
struct PlotRequest;
struct WindowLayout;

// Final: the constructor runs code that calls the class's overrides (the
// first layout pass, the first drawing), which in a derived class would
// not reach the derived overrides.
class Main_frm final : public QWidget, public PointHost, private GestureHost, private PointsHost {
  Q_OBJECT

 public:
  // The most formulas the list holds: one per translator slot 0..255.
  static constexpr int kMaxEntries = F_mdl::kSlotCount;

  explicit Main_frm(QWidget* parent = nullptr);
  ~Main_frm() override;

  const ViewState& State() const { return state_; }

  // Draws the grid, the axes and every ticked formula; RunCls clears first.
  void Prorisovka(bool RunCls) override;
  // The view, the options and the ticked curves that a drawing reads.
  PlotRequest CurrentPlot() const;
  // The status line for the current entry: its error (with a beep when
  // PlayBeep) or the help hint.
  void RefreshStatus(bool PlayBeep) override;

  // PointHost: what the point-value dialog uses.
  int EntryCount() const override;
  QString EntryText(int entry) const override;
  bool EntryTicked(int entry) const override;
  int CurrentEntry() const override;
  void SetCurrentEntry(int entry) override;
  // Centres the view on (X, Y) keeping the scale, and redraws.
  void SetCentr(float& X, float& Y) override;
  void UncheckChastnoe() override;
  void MarkPoint(float x, float y) override;
  QRect MarkArea() const override;
  QRect PlotArea() const override;
  QWidget* HostWindow() override { return this; }

  // Who answers the save and print dialogs of the picture commands; nullptr
  // gives the system's dialogs back.
  void SetPictureDialogs(PictureDialogs* dialogs) { pictureDialogs_ = dialogs; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Main_frm.cpp
  void BuildControls();
  void ConnectControls();
  void StartUp();
  void SetTicked(int entry, bool ticked);
  void FollowPalette();

  // Main_frm_Layout.cpp
  int OuterWidth() const;  // twips, client + designed frame
  int OuterHeight() const;
  void Form_Resize();
  void PlaceControls(const WindowLayout& layout);
  void UpdateXDopFromPicture();

  // Main_frm_Status.cpp
  void BuildMenu();

  // Main_frm_List.cpp
  void ApplyChanges(bool Redraw, bool PlayBeep);
  // The one place where a pending edit is translated: into the entry's slot,
  // its tick set from the result, with no beep and no message. False when
  // there was none.
  bool CommitPendingEdit(std::int32_t entry);
  void CompileItem(std::int32_t slot);
  void EnterF_txt_Change();
  void F_lst_Click();
  void F_lst_ItemCheck(QListWidgetItem* item);
  void Add_cmnd_Click();
  void Del_cmnd_Click();
  void Chastnoe_check_Click();
  void RetranslateAll();
  void F_lst_KeepHighlight();

  // Main_frm_View.cpp
  void Mas_txt_Change();
  void Run_cmnd_Click();
  void CentrOsei_cmnd_Click();
  void Setka_check_Click();
  void Linii_check_Click();
  void BestVid_check_Click();
  void ShowScale() override;
  double PictureWidthTwips() const;
  double PictureHeightTwips() const;

  // Main_frm_Pointer.cpp: the plot's gestures and what they ask of the window.
  void SetUpPointer();
  bool ApplyPendingEdit() override;
  void ShowStatus(const QString& text) override;
  void EchoStatus(const QString& text) override;
  int CurrentSlot() const override;
  bool CurrentShown() const override;
  void CentreOnOrigin() override;
  void PopUpMainMenu(QPoint at) override;
  bool PlotClicked(float X, float Y) override;

  // Main_frm_Points.cpp: the option "Особые точки" and what it asks of the window.
  void SetUpPoints();
  PlotView DrawnView() const override;
  void MarkPointOfInterest(double x, double y) override;
  void MoveCursorTo(float x, float y) override;
  bool CursorShownAt(float& x, float& y) const override;

  // Main_frm_Commands.cpp: the items of MainMenu.
  void maxF_mnu_Click();
  void minF_mnu_Click();
  void Other1_mnu_Click(int Index);
  void FindExtremumCommand(bool isMax, const QString& caption);

  // Main_frm_Mark.cpp: one mark at a time, of the current formula.
  void SetUpMark();
  void MarkFound(double x, double y);
  void MarkFoundAt(std::int32_t slot, double x);  // at the slot's value there, if it has one
  void ForgetMark();

  // Main_frm_Integral.cpp: the integral's command and its shading (a mark
  // like the found point's, forgotten with it), the table of values.
  void SetUpIntegral();
  void Integral_mnu_Click();
  void Tablica_mnu_Click();
  void ForgetShade();
  void RefreshTable();  // after any change of the list's slots or ticks
  void DeleteTable();   // before the window's own part goes

  // Main_frm_Keys.cpp
  void SetUpKeys();

  // Main_frm_Picture.cpp: the picture commands of MainMenu and their keys.
  void SetUpPictureCommands();
  PlotPicture CurrentPicture() const;
  void CopyPicture_Click();
  void SavePicture_Click();
  void PrintPicture_Click();
  PictureDialogs& Dialogs() const;

  ViewState state_;

  PlotCanvas* Picture1 = nullptr;
  QLabel* Kursor_lbl = nullptr;
  LineMarker* Line1 = nullptr;  // the interval selection's ends, hidden until a drag
  LineMarker* Line2 = nullptr;
  QPushButton* Run_cmnd = nullptr;
  QLabel* Mas_lbl = nullptr;
  QLineEdit* Mas_txt = nullptr;
  QPushButton* CentrOsei_cmnd = nullptr;
  QPushButton* Chastnoe_check = nullptr;
  QLineEdit* EnterF_txt = nullptr;
  QListWidget* F_lst = nullptr;
  QPushButton* Add_cmnd = nullptr;
  QPushButton* Del_cmnd = nullptr;
  QGroupBox* Opcii_frame = nullptr;
  QToolButton* Setka_check = nullptr;
  QToolButton* Linii_check = nullptr;
  QToolButton* BestVid_check = nullptr;
  StatusLine* Status_lbl = nullptr;
  ContextMenu* MainMenu = nullptr;
  QPointer<Chastnoe_frm> chastnoe_;
  FoundMarkView* foundMark_ = nullptr;
  IntegralShadeView* integralShade_ = nullptr;
  QPointer<Tablica_frm> table_;
  QObject* helpKey_ = nullptr;  // the F1 filter on the eight controls that open help
  // The pointer, the keyboard cursor and the interval on Picture1.
  PlotGestures* gestures_ = nullptr;
  PlotPoints* points_ = nullptr;

  PictureDialogs* pictureDialogs_ = nullptr;  // nullptr: the system's
  QString pictureFolder_;                     // where the last picture was saved, this run

  bool shownBefore_ = false;
  bool rowChangedSincePress_ = false;  // the list's row moved since the last mouse press
  bool drawFailed_ = false;            // the status line shows that the last drawing failed
  int wheelRemainder_ = 0;             // wheel angle short of a whole notch, eighths of a degree
};
