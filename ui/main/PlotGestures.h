// PlotGestures: all that the user does on Picture1, with the pointer and with
// the keys, in one place. The readout Kursor_lbl shows where the pointer or
// the keyboard cursor stands; the left button pans and zooms in, the others
// zoom out; the wheel zooms about the pointer; the arrows move the keyboard
// cursor; and an interval of x, marked by a right drag or by Shift with the
// arrows, is started, extended and ended (with MainMenu) in one way for both.
//
// The pointer's state lives in the view state record (MouseIsDown,
// ClickOnly, LeftBtn, X0, Y0), whose other fields the zooms and pans change
// with the invariants of the view; the keyboard cursor's point and the
// interval's state live here.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "ui/main/CursorOps.h"
#include "ui/plot/WorldFrame.h"

class FoundMarkView;
class GestureHost;
class KeyboardCursor;
class LineMarker;
class PlotCanvas;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
struct ViewState;

// A plain QObject, for its place among the window's children and its event
// filter; it has no signals or slots of its own.
class PlotGestures : public QObject {
 public:
  // Takes the plot's keys, focus changes and pointer's leaving through an
  // event filter on the canvas, and makes the keyboard cursor's square.
  PlotGestures(PlotCanvas& canvas, QLabel& readout, LineMarker& line1, LineMarker& line2,
               ViewState& state, GestureHost& host, QObject* parent);

  // Pointer events of Picture1, in world units of the last drawing's frame.
  // One gesture at a time: the first press starts it, presses of further
  // buttons are ignored, and the first release of any button ends it.
  //   Idle      - moves show the readout
  //   Pressed   - a release is a click (zoom); a move starts a pan (left
  //               button) or a selection (any other button)
  //   Panning   - moves drag the view, drawn fast with segments
  //   Selecting - moves drag Line2; the release opens MainMenu
  void Picture1_MouseDown(Qt::MouseButton button, float X, float Y);
  void Picture1_MouseMove(float X, float Y);
  void Picture1_MouseUp(float X, float Y);
  // Whole notches of the wheel over (X, Y): away from the user zooms in.
  void WheelZoom(int notches, float X, float Y);

  // The view was drawn. When it changed by anything but the pointer's own
  // gesture, the pointer's readout no longer tells the point under the
  // pointer and is hidden until the pointer moves again; the cursor's readout
  // is worked out again for its point, and the keyboard interval's markers
  // follow the view.
  void ViewDrawn();
  // The found mark was set: a readout shown moves off its label.
  void MarkChanged();

  // The keyboard cursor moved to a world point, as the keys move it; and
  // its point, while it is shown.
  void MoveCursorTo(float X, float Y) { ShowCursorAt(cursor_ops::Point{X, Y}); }
  bool CursorShownAt(float& X, float& Y) const {
    if (!cursorShown_) return false;
    X = cursor_.x;
    Y = cursor_.y;
    return true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Readout { None, Pointer, Cursor };

  // The interval of x between Line1 and Line2, by either hand.
  bool StartInterval(float from, float to);
  void ExtendInterval(float to);
  void EndInterval(float X, float Y);
  void DropInterval();
  void ShowInterval(const QString& prefix);

  // The pending edit translated silently; the status line for the current
  // formula when there was none.
  void SettleFormula();

  // The readout at a world point, inside the plot, clear of the found mark's
  // label; with a new text, or the text it has.
  void SetKursorText(float X, float Y);
  void PlaceKursor(float X, float Y, bool atCursor = false);
  void HidePointerReadout();
  std::optional<QRectF> MarkLabelBox();

  void ClickZoom(bool in, float X, float Y);
  void FinishZoom();
  void EndPan(float X, float Y);

  // The keyboard cursor (PlotGestures_Keys.cpp).
  bool Picture1_KeyDown(const QKeyEvent& event);  // true when the key was used
  void Picture1_FocusChange(const QFocusEvent& event);
  cursor_ops::Point KeyStart() const;
  void StartCursor();
  void ShowCursorAt(cursor_ops::Point at);
  void HideCursor();
  void CursorArrow(int key, Qt::KeyboardModifiers modifiers);
  void CursorZoom(bool in);
  void CursorHome();
  void OpenIntervalMenu();
  QString CursorDescription(float X) const;

  PlotCanvas& canvas_;
  QLabel& readout_;
  LineMarker& line1_;
  LineMarker& line2_;
  ViewState& state_;
  GestureHost& host_;
  KeyboardCursor* square_ = nullptr;
  QPointer<FoundMarkView> foundMark_;

  // Whose point the readout shows, and the frame it was placed in.
  Readout readoutOf_ = Readout::None;
  WorldFrame readoutFrame_;
  cursor_ops::Point readoutPoint_;
  bool pointerDrawing_ = false;  // the pointer's own gesture is drawing the view

  // The keyboard cursor: its world point while shown.
  bool cursorShown_ = false;
  cursor_ops::Point cursor_;

  // Line1 and Line2 show an interval marked with Shift and the arrows; it
  // keeps its start while Shift and the arrows extend it.
  bool keyInterval_ = false;
  bool markRefused_ = false;  // marking beeped once since Shift went down
};
