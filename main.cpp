#include <QApplication>

#include "ui/main/Main_frm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  Main_frm window;
  window.show();
  return app.exec();
}
