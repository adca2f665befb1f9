#include <QApplication>

#include "ui/common/WindowText.h"
#include "ui/main/Main_frm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  ui::LoadQtTranslation(app);
  Main_frm window;
  window.show();
  return app.exec();
}
