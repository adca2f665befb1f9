// What the table of values needs from the main window: its list, entry i
// being slot i, and the colour each ticked entry is drawn in.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

class TableHost {
 public:
  virtual ~TableHost() = default;

  virtual int EntryCount() const = 0;
  virtual QString EntryText(int entry) const = 0;
  virtual bool EntryTicked(int entry) const = 0;
  // The colour of the entry's curve on the plot.
  virtual QColor EntryColour(int entry) const = 0;
  virtual QWidget* HostWindow() = 0;
};
