// Main_frm: the main window. The plotting area Picture1 on the left, the
// column of controls on the right, the status line along the bottom. The
// class is split by concern over several files:
//   Main_frm.cpp           controls, start-up, closing, drawing, the dialog's host
//   Main_frm_Layout.cpp    the resize rules
//   Main_frm_Status.cpp    status line and context menu filling
//   Main_frm_List.cpp      the formula list and its editing
//   Main_frm_View.cpp      scale, re-centring and the option toggles
//   Main_frm_Pointer.cpp   pointer gestures on Picture1
//   Main_frm_Commands.cpp  the context menu's commands
//   Main_frm_Mark.cpp      the mark of a found point on the plot
//   Main_frm_Keys.cpp      F1 on the controls that open the help window
//   Main_frm_Cursor.cpp    the keyboard cursor on Picture1 and its keys
//   Main_frm_Picture.cpp   the picture of the plot: copy, save, print
//   Main_frm_Integral.cpp  the integral with its shading, the table of values
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "ui/main/StatusLine.h"
#include "ui/main/ViewState.h"
#include "ui/point/PointHost.h"

class Chastnoe_frm;
class ContextMenu;
class FoundMarkView;
class IntegralShadeView;
class KeyboardCursor;
class LineMarker;
class PictureDialogs;
class PlotCanvas;
class QFocusEvent;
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
class Main_frm final : public QWidget, public PointHost {
  Q_OBJECT

 public:
  // The most formulas the list holds: one per translator slot 0..255.
  static constexpr int kMaxEntries = 256;

  explicit Main_frm(QWidget* parent = nullptr);
  ~Main_frm() override;

  const ViewState& State() const { return state_; }

  // Draws the grid, the axes and every ticked formula; RunCls clears first.
  void Prorisovka(bool RunCls);
  // The view, the options and the ticked curves that a drawing reads.
  PlotRequest CurrentPlot() const;
  // The status line for the current entry: its error (with a beep when
  // PlayBeep) or the help hint.
  void RefreshStatus(bool PlayBeep);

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
  void ShowScale();
  double PictureWidthTwips() const;
  double PictureHeightTwips() const;

  // Main_frm_Pointer.cpp: press, move and release on Picture1, world units.
  void SetUpPointer();
  void Picture1_MouseDown(Qt::MouseButton button, float X, float Y);
  void Picture1_MouseMove(Qt::MouseButtons buttons, float X, float Y);
  void Picture1_MouseUp(Qt::MouseButton button, float X, float Y);
  void SetKursorText(float X, float Y);
  void PlaceKursor(float X, float Y);
  void ShowInterval(const QString& prefix);
  void ClickZoom(bool in, float X, float Y);
  void WheelZoom(int notches, float X, float Y);
  void FinishZoom();
  void EndPan(float X, float Y);
  void EndSelection(float X, float Y);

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

  // Main_frm_Cursor.cpp: the keyboard cursor, a world point on Picture1.
  void SetUpCursor();
  bool Picture1_KeyDown(const QKeyEvent& event);  // true when the key was used
  void Picture1_FocusChange(const QFocusEvent& event);
  void Picture1_PointerUsed();
  void StartCursor();
  void ShowCursorAt(float X, float Y);
  void HideCursor();
  void CursorArrow(int key, Qt::KeyboardModifiers modifiers);
  void CursorZoom(bool in);
  void CursorHome();
  void OpenIntervalMenu();
  void DropInterval();
  QString CursorDescription(float X) const;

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
  KeyboardCursor* cursor_ = nullptr;
  QObject* cursorKeys_ = nullptr;  // hands Picture1's keys, focus and presses to the window
  bool keyInterval_ = false;   // Line1 and Line2 show an interval marked with Shift and the arrows
  bool shiftPressed_ = false;  // Shift went down since the last marking key: a new interval starts
  bool markRefused_ = false;   // marking beeped once since Shift went down

  PictureDialogs* pictureDialogs_ = nullptr;  // nullptr: the system's
  QString pictureFolder_;                     // where the last picture was saved, this run

  bool shownBefore_ = false;
  bool rowChangedSincePress_ = false;  // the list's row moved since the last mouse press
  bool drawFailed_ = false;            // the status line shows that the last drawing failed
  int wheelRemainder_ = 0;             // wheel angle short of a whole notch, eighths of a degree
};
