#include <QApplication>
#include <QIcon>

#include "ui/main/Main_frm.h"

namespace {

// The program's icon in every size the resources hold, so that title bars,
// task switchers and docks each take a sharp one.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.plotiks.Plotiks.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The name matches the desktop entry's StartupWMClass; the desktop file
  // name lets Wayland compositors find the entry and its icon. No display
  // name: it would be appended to every window caption.
  QApplication::setApplicationName(QStringLiteral("plotiks"));
  QApplication::setApplicationVersion(QStringLiteral(PLOTIKS_VERSION));
  QApplication::setOrganizationDomain(QStringLiteral("plotiks.org"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.plotiks.Plotiks"));
  QApplication::setWindowIcon(ProgramIcon());

  Main_frm window;
  window.show();
  return app.exec();
}
