#include "ui/picture/PictureDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/picture/PictureSaveDialog.h"

namespace {

const QString kPrintCaption = QStringLiteral("Печать");

// Qt's file dialog keeps its history and last folder in the user's settings;
// the program keeps nothing between runs, so the settings of this run live in
// a temporary folder. Nothing else in the program uses settings.
void KeepSettingsForThisRun() {
  static QTemporaryDir folder;
  static bool moved = false;
  if (moved || !folder.isValid()) return;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  moved = true;
}

class SystemDialogs final : public PictureDialogs {
 public:
  QString SaveFileName(QWidget* parent, const QString& suggested, const QStringList& filters,
                       QString& filter) override {
    KeepSettingsForThisRun();
    const auto dialog = MakePictureSaveDialog(parent, suggested, filters, filter);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    filter = dialog->selectedNameFilter();
    return dialog->selectedFiles().constFirst();
  }

  bool SetUpPrinter(QWidget* parent, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(kPrintCaption);
    return dialog.exec() == QDialog::Accepted;
  }
};

}  // namespace

PictureDialogs& SystemPictureDialogs() {
  static SystemDialogs dialogs;
  return dialogs;
}
