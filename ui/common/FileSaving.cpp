/*
 * Words the reason for a failed QSaveFile and points user-scope QSettings at a temporary folder.
 */
#include "ui/common/FileSaving.h"

#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace ui {

QString ReasonOf(const QSaveFile& file) {
  QString reason;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
      reason = QStringLiteral("в этой папке нельзя создать файл");
      break;
    case QFileDevice::ResourceError:
      reason = QStringLiteral("на диске не хватает места");
      break;
    case QFileDevice::RenameError:
      reason = QStringLiteral("прежний файл не удалось заменить");
      break;
    default:
      reason = QStringLiteral("ошибка записи");
  }
  // The system's text is added in parentheses only if present, so no empty pair appears.
  const QString system = file.errorString();
  return system.isEmpty() ? reason : reason + QStringLiteral(" (") + system + u')';
}

void KeepSettingsForThisRun() {
  // Static, so the folder outlives this call and the paths set below stay usable until exit.
  static QTemporaryDir folder;
  static bool moved = false;
  // Without a usable folder the settings paths stay unchanged.
  if (moved || !folder.isValid()) return;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  moved = true;
}

}  // namespace ui
