// What the point-value dialog needs from the main window.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

class PointHost {
 public:
  virtual ~PointHost() = default;

  virtual int EntryCount() const = 0;
  virtual QString EntryText(int entry) const = 0;
  virtual bool EntryTicked(int entry) const = 0;
  virtual int CurrentEntry() const = 0;  // -1 when there is none
  // Makes the entry current with the list's full click handling.
  virtual void SetCurrentEntry(int entry) = 0;
  virtual void SetCentr(float& x, float& y) = 0;
  // Marks the point on the plot, in place of any earlier mark.
  virtual void MarkPoint(float x, float y) = 0;
  // The point's mark with its label and the plotting area, in global
  // pixels; the mark's is empty while there is none on the plot.
  virtual QRect MarkArea() const = 0;
  virtual QRect PlotArea() const = 0;
  // Sets Chastnoe_check off; its handling hides the dialog.
  virtual void UncheckChastnoe() = 0;
  virtual QWidget* HostWindow() = 0;
};
