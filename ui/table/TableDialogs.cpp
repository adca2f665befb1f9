#include "ui/table/TableDialogs.h"

#include <QFileDialog>

#include "ui/common/FileSaving.h"

namespace {

const QString kSaveCaption = QStringLiteral("Сохранить таблицу");
const QString kFilter = QStringLiteral("Таблица CSV (*.csv)");

class SystemDialogs final : public TableDialogs {
 public:
  QString SaveFileName(QWidget* parent, const QString& suggested) override {
    ui::KeepSettingsForThisRun();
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
