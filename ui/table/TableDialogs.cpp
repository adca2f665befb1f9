#include "ui/table/TableDialogs.h"

#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString kSaveCaption = QStringLiteral("Сохранить таблицу");
const QString kFilter = QStringLiteral("Таблица CSV (*.csv)");

// Qt's file dialog keeps its history and last folder in the user's
// settings; the program keeps nothing between runs, so they go to a
// temporary folder of this run, as for the picture's dialog.
void KeepSettingsForThisRun() {
  static QTemporaryDir folder;
  static bool moved = false;
  if (moved || !folder.isValid()) return;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  moved = true;
}

class SystemDialogs final : public TableDialogs {
 public:
  QString SaveFileName(QWidget* parent, const QString& suggested) override {
    KeepSettingsForThisRun();
    QString filter = kFilter;
    return QFileDialog::getSaveFileName(parent, kSaveCaption, suggested, kFilter, &filter,
                                        QFileDialog::DontUseNativeDialog);
  }
};

}  // namespace

TableDialogs& SystemTableDialogs() {
  static SystemDialogs dialogs;
  return dialogs;
}
