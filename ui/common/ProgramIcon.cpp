#include "ui/common/ProgramIcon.h"

#include <QString>

namespace ui {

QList<int> ProgramIconSizes() { return {16, 22, 24, 32, 48, 64, 128, 256}; }

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : ProgramIconSizes()) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.plotiks.Plotiks.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace ui
