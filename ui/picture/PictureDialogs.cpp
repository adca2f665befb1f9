#include "ui/picture/PictureDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/common/FileSaving.h"
#include "ui/picture/PictureSaveDialog.h"

namespace {

const QString kPrintCaption = QStringLiteral("Печать");

class SystemDialogs final : public PictureDialogs {
 public:
  QString SaveFileName(QWidget* parent, const QString& suggested, const QStringList& filters,
                       QString& filter) override {
    ui::KeepSettingsForThisRun();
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
