// The two dialogs the picture commands ask: the file to save under and the
// printer. The window asks through this interface, so that tests answer in
// place of the user.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

class PictureDialogs {
 public:
  virtual ~PictureDialogs() = default;

  // The file name to save under, empty when the user cancels; `filter` comes
  // in as the filter to show first and goes out as the chosen one.
  virtual QString SaveFileName(QWidget* parent, const QString& suggested,
                               const QStringList& filters, QString& filter) = 0;
  // Sets the printer up; false when the user cancels.
  virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// Qt's own file dialog, whatever the desktop, so that it speaks Russian with
// the program's translation; what it would remember goes into a folder of
// this run, removed when the program ends. The print dialog is the system's.
PictureDialogs& SystemPictureDialogs();
