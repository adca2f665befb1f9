// What the plot's gestures (PlotGestures) ask of the window around the plot:
// the formula list's state, the status line, the drawing and the context
// menu. A small interface, so that the gestures need not know the window.
#pragma once

#include <QPoint>
#include <QString>

class GestureHost {
 public:
  // A pending formula edit translated silently, as the next action on the
  // plot needs it: a wrong formula shows its error on the status line without
  // a beep. False when there was no pending edit.
  virtual bool ApplyPendingEdit() = 0;
  // The status line for the current formula: its error or the help hint.
  virtual void RefreshStatus(bool PlayBeep) = 0;
  virtual void ShowStatus(const QString& text) = 0;
  // A text the gesture itself is making (the interval during a drag), which
  // changes the status line without telling screen readers.
  virtual void EchoStatus(const QString& text) = 0;
  // The current formula's slot, and whether its curve is shown: only a shown
  // curve can be searched on an interval.
  virtual int CurrentSlot() const = 0;
  virtual bool CurrentShown() const = 0;
  // Draws the plot; RunCls clears it first.
  virtual void Prorisovka(bool RunCls) = 0;
  // The scale field shows the applied scale.
  virtual void ShowScale() = 0;
  // Re-centres on the origin, as CentrOsei_cmnd does.
  virtual void CentreOnOrigin() = 0;
  // A left click without a move at (X, Y), before it zooms: true when the
  // window used it otherwise (on a point of interest) and nothing zooms.
  virtual bool PlotClicked(float X, float Y) = 0;
  // Fills MainMenu and pops it up at a global position; modal, so the chosen
  // command has run when it returns. The window may be gone by then.
  virtual void PopUpMainMenu(QPoint at) = 0;

 protected:
  ~GestureHost() = default;
};
