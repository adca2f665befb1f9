// The file dialog of "Сохранить рисунок": Qt's own, whatever the desktop, so
// that it speaks Russian with the program's translation. A name typed
// without an extension gets the chosen filter's before the dialog asks
// whether to replace an existing file, so the question comes for every name.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

// The dialog, set up and not yet shown: the suggested name, the filters with
// `filter` chosen, the added extension following the chosen filter.
std::unique_ptr<QFileDialog> MakePictureSaveDialog(QWidget* parent, const QString& suggested,
                                                   const QStringList& filters,
                                                   const QString& filter);
