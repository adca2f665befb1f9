// The file dialog the table's "Сохранить…" asks, behind an interface so
// that tests answer in place of the user.
#pragma once

#include <QString>

class QWidget;

class TableDialogs {
 public:
  virtual ~TableDialogs() = default;
  // The file to save under, empty when the user cancels. The dialog asks
  // before it names a file that exists.
  virtual QString SaveFileName(QWidget* parent, const QString& suggested) = 0;
};

// Qt's own file dialog, as the picture commands use it.
TableDialogs& SystemTableDialogs();
