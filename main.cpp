#include <QApplication>

#include "ui/common/ProgramIcon.h"
#include "ui/common/WindowText.h"
#include "ui/main/Main_frm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The name matches the desktop entry's StartupWMClass; the desktop file
  // name lets Wayland compositors find the entry and its icon. No display
  // name: it would be appended to every window caption.
  QApplication::setApplicationName(QStringLiteral("plotiks"));
  QApplication::setApplicationVersion(QStringLiteral(PLOTIKS_VERSION));
  QApplication::setOrganizationDomain(QStringLiteral("plotiks.org"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.plotiks.Plotiks"));
  QApplication::setWindowIcon(ui::ProgramIcon());
  ui::LoadQtTranslation(app);
  Main_frm window;
  window.show();
  return app.exec();
}
