// The program's icon: every size is in the resources and is drawn at that
// size (a wrong resource path gives a null picture, not an error).
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "ui/common/ProgramIcon.h"

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void everySize_data();
  void everySize();
};

void ProgramIconTest::everySize_data() {
  QTest::addColumn<int>("size");
  for (const int size : ui::ProgramIconSizes()) {
    QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
  }
}

void ProgramIconTest::everySize() {
  QFETCH(int, size);
  const QIcon icon = ui::ProgramIcon();
  QVERIFY(icon.availableSizes().contains(QSize(size, size)));
  const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
  QCOMPARE(image.size(), QSize(size, size));
  // Opaque in the middle: the tile, not a transparent placeholder.
  QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
