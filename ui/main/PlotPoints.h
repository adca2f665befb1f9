// The option "Особые точки": every point of interest of the current formula
// in view (zeros, maxima, minima, crossings with the other ticked formulas),
// shown as grey rings over the plot. They are found after each drawing, once
// the drawing has been shown, and found at once where a key, the pointer or a
// click needs them before that. The pointer within kPickReach of a ring, or
// Page Down / Page Up on the plot moving the keyboard cursor to the next or
// previous one, shows its label, which the plot's description tells as
// well; a click on one marks it as the found point and writes it on the
// status line as the analysis commands do.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class PlotCanvas;
class PointMarksView;
class QAction;
class QEvent;
struct PlotView;

// What the points ask of the window.
class PointsHost {
 public:
  virtual int CurrentSlot() const = 0;
  virtual int EntryCount() const = 0;
  virtual QString EntryText(int entry) const = 0;
  virtual bool EntryTicked(int entry) const = 0;
  virtual void ShowStatus(const QString& text) = 0;
  // The drawn view's edges.
  virtual PlotView DrawnView() const = 0;
  // The found mark at the point.
  virtual void MarkPointOfInterest(double x, double y) = 0;
  // The keyboard cursor: moved to a point, and where it is while shown.
  virtual void MoveCursorTo(float x, float y) = 0;
  virtual bool CursorShownAt(float& x, float& y) const = 0;

 protected:
  ~PointsHost() = default;
};

class PlotPoints : public QObject {
 public:
  // Logical pixels between the pointer and a ring that pick it.
  static constexpr double kPickReach = 8.0;

  PlotPoints(PlotCanvas& canvas, QAction& option, PointsHost& host, QObject* parent);

  // The plot was drawn: its points are found anew, after it is shown.
  void ViewDrawn();
  // The finding that is due, now.
  void FindNow();
  // A click without a move at (X, Y): true when it was on a point, which
  // became the found point.
  bool Clicked(float X, float Y);

  const PointMarksView& Marks() const { return *marks_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What one ring stands for.
  struct Shown {
    double x;
    double y;
    QString status;  // the status line's text for a click on it
  };

  void OptionToggled(bool on);
  void Find();
  void PointerMoved(float X, float Y);
  bool StepKey(bool forward);
  void PickMark(int index);
  void Unpick();

  PlotCanvas& canvas_;
  QAction& option_;
  PointsHost& host_;
  PointMarksView* marks_;
  std::vector<Shown> shown_;
  bool due_ = false;         // a drawing came since the last finding
  bool scheduled_ = false;   // the finding after the drawing is queued
  bool picked_ = false;      // a label shows, and the plot's description is its
  QString description_;      // the plot's description before the pick
  QStringList saidTooMany_;  // the kinds last said to be too many, in that order
};
