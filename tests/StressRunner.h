// Random user actions on the main window and its two small windows, each
// delivered as real events to the control found by its name, and each step
// followed by the checks of WindowChecks.h and the expectations of the step.
#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>

#include "tests/ActionWatchdog.h"
#include "tests/FormulaGenerator.h"
#include "tests/PopupPicker.h"
#include "tests/WindowChecks.h"
#include "ui/main/ViewState.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/picture/PictureDialogs.h"

class Chastnoe_frm;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

enum class ActionKind {
  TypeFormula,     // retype the formula field, sometimes finished with Enter
  EditFormula,     // a few keys into the formula field, left pending
  Enter,           // Enter in a field or on a button, or a click on Run_cmnd
  LeftClick,       // zoom in on the pointer
  RightClick,      // zoom out
  ZoomRun,         // 40 and more left clicks and 40 and more right clicks, either first
  Wheel,           // one or two notches of the wheel, either way
  Pan,             // drag with the left button
  Select,          // drag with the right button, then the context menu
  ButtonChord,     // right button pressed and released during a left drag
  Hover,           // pointer moves without a button, over the plot or the readout
  Add,             // Add_cmnd
  AddToLimit,      // Add until 256 entries and beyond
  Delete,          // Del_cmnd
  DeleteToOne,     // Delete down to one entry and beyond
  TickBox,         // click an entry's check box
  SpaceTick,       // Space in the list
  ClickEntry,      // click an entry
  ListKey,         // arrow, Home, End, page keys in the list
  Option,          // one of the three option toggles
  Centre,          // CentrOsei_cmnd
  Scale,           // retype the scale field and apply it
  DialogToggle,    // Chastnoe_check
  DialogX,         // retype the dialog's x field, sometimes with Enter
  DialogShow,      // the dialog's Command2
  DialogChoose,    // another formula in the dialog's Combo1
  DialogCloseBox,  // the dialog's close box
  Help,            // F1, then sometimes Esc or the close box of the help window
  Resize,          // the main window to another size
  PlotKeys,        // a run of the plot's keys: the cursor, zooms, marking, the menu
  Count
};

inline constexpr int kActionKinds = static_cast<int>(ActionKind::Count);
using ActionWeights = std::array<int, kActionKinds>;

// What a run went through, for its closing line and its coverage checks.
struct StressStats {
  int actions = 0;
  int steps = 0;
  int beeps = 0;
  int undrawable = 0;  // steps that left a view whose edges cannot be drawn
  int mostEntries = 1;
  int fewestEntries = 1;
  int refusedAdds = 0;
  int refusedDeletes = 0;
  float smallestMas = 10.0f;
  float largestMas = 10.0f;
  double slowestStepMs = 0.0;
  QString slowestStep;
};

class StressRunner {
 public:
  // The window and its controls, as the shared test driver finds them.
  StressRunner(const driver::MainWindow& main, std::uint32_t seed,
               std::chrono::milliseconds stepBound);
  ~StressRunner();

  // Every control the actions use was found.
  bool Ready() const;

  // One action of a kind drawn with the weights; the text of the first
  // failed check or expectation, or an empty text.
  QString RunOne(const ActionWeights& weights);

  const StressStats& Stats() const { return stats_; }
  const PopupPicker::Tally& Popups() const { return picker_.Counts(); }
  // The last actions, oldest first, one a line.
  QString Recent() const;

 private:
  using StepBody = std::function<QString()>;

  // Runs one timed step, then every check; the step's own expectation is
  // its result.
  QString Step(const QString& what, int edgeUpdates, const StepBody& body);

  QString TypeFormula();
  QString EditFormula();
  QString Enter();
  QString ClickOnPlot(Qt::MouseButton button);
  QString ClickAt(Qt::MouseButton button, QPoint inPicture);
  QString ZoomRun();
  QString Wheel();
  QString Pan();
  QString Select();
  QString ButtonChord();
  QString Hover();
  QString Add();
  QString AddToLimit();
  QString Delete();
  QString DeleteToOne();
  QString TickBox(bool bySpace);
  QString ClickEntry();
  QString ListKey();
  QString Option();
  QString Centre();
  QString Scale();
  QString DialogToggle();
  QString DialogX();
  QString DialogShow();
  QString DialogChoose();
  QString DialogCloseBox();
  QString Help();
  QString Resize();
  QString PlotKeys();

  // Expectations shared by several actions.
  // `beeps`: how many the click sounded.
  QString ExpectClickZoom(const ViewState& before, Qt::MouseButton button, QPointF world,
                          int beeps) const;
  // Picture1's size in twips, as XDop takes it.
  QSizeF PictureTwips() const;
  QString ExpectCommitted(bool wasEdited, bool listFocus, int beepsBefore) const;
  QString EnterOn(QWidget* widget);
  QString ExpectCentred(const ViewState& before, float x, float y) const;

  // Delivery of pointer events to the widget under the pointer, as the
  // window system does.
  struct Target {
    QWidget* widget;
    QPoint local;
  };
  Target Under(QPoint inPicture) const;
  QPoint Within(const Target& target, QPoint inPicture) const;
  QPoint RandomPoint();
  void MoveWithoutButton(QPoint inPicture);

  Chastnoe_frm* Dialog() const;
  void ClickChastnoe();
  void ActivateShown(QWidget* shown);
  bool OpenDialog();
  int Uniform(int low, int high);
  bool Chance(double p);
  void Note(const QString& what);
  void Record();

  // The picture commands' dialogs, answered as a user who changes their mind.
  class CancelledDialogs final : public PictureDialogs {
   public:
    QString SaveFileName(QWidget*, const QString&, const QStringList&, QString&) override {
      return {};
    }
    bool SetUpPrinter(QWidget*, QPrinter&) override { return false; }
  };

  const driver::MainWindow& main_;
  Main_frm& window_;
  CancelledDialogs pictureDialogs_;
  std::uint32_t seed_;
  std::mt19937 random_;
  FormulaGenerator formulas_;
  PopupPicker picker_;
  checks::ViewInvariants view_;
  driver::BeepCounter beeps_;
  ActionWatchdog watchdog_;
  std::chrono::milliseconds stepBound_;
  StressStats stats_;
  std::deque<QString> recent_;

  PlotCanvas* picture_;
  QLabel* kursor_;
  QLabel* status_;
  QLineEdit* field_;
  QLineEdit* scale_;
  QListWidget* list_;
  QPushButton* run_;
  QPushButton* centre_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* chastnoe_;
  std::array<QToolButton*, 3> options_;
};
