// The resize rules on the live window: the designed size, the minimum
// snap, widening, and nothing laid out while minimised.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ui/main/tests/MainWindowDriver.h"

using namespace driver;

namespace {

// Client pixels for an outer size in twips.
QSize ClientFor(int outerW, int outerH) {
  // The outer size includes the frame, but QWidget::resize() takes the client area, so the frame
  // is taken off in twips before the conversion to pixels.
  return QSize(twips::ToPixels(outerW - twips::kFrameWidth),
               twips::ToPixels(outerH - twips::kFrameHeight));
}

// An unknown name gives an empty rectangle, so the comparison fails with a message and no null
// pointer is used.
QRect Place(QWidget& window, const QString& name) {
  QWidget* widget = window.findChild<QWidget*>(name);
  return widget ? widget->geometry() : QRect();
}

}  // namespace

class MainLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void rule_data() {
    QTest::addColumn<int>("outerW");
    QTest::addColumn<int>("outerH");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Each entry yields two test rows. From designed to minimum the width drops by 7500 - 5700 =
    // 1800 and the height by 6330 - 4635 = 1695. The right-hand column moves left by 1800;
    // Picture1 and F_lst absorb the 1695, F_lst going from 2085 to 390, and what lies below the
    // list moves up by as much, Add_cmnd from 4560 to 2865.
    struct Row {
      const char* name;
      QRect designed;
      QRect minimum;
    };
    // At 7500 x 6330 every control sits at its designed place; at the
    // minimum 5700 x 4635 the column moves to 3960 and the picture shrinks.
    const Row rows[] = {
        {"Picture1", {15, 15, 5640, 5640}, {15, 15, 3840, 3945}},
        {"Run_cmnd", {5760, 120, 1575, 375}, {3960, 120, 1575, 375}},
        {"Mas_lbl", {5880, 750, 735, 255}, {4080, 750, 735, 255}},
        {"Mas_txt", {6720, 720, 495, 285}, {4920, 720, 495, 285}},
        {"CentrOsei_cmnd", {5760, 1080, 1575, 375}, {3960, 1080, 1575, 375}},
        {"Chastnoe_check", {5760, 1560, 1575, 375}, {3960, 1560, 1575, 375}},
        {"EnterF_txt", {5760, 2040, 1575, 285}, {3960, 2040, 1575, 285}},
        {"F_lst", {5760, 2400, 1575, 2085}, {3960, 2400, 1575, 390}},
        {"Add_cmnd", {5760, 4560, 795, 315}, {3960, 2865, 795, 315}},
        {"Del_cmnd", {6550, 4560, 795, 315}, {4750, 2865, 795, 315}},
        {"Status_lbl", {60, 5700, 7335, 255}, {60, 4005, 5535, 255}},
        {"Opcii_frame", {5760, 4920, 1575, 735}, {3960, 3225, 1575, 735}},
    };
    for (const Row& row : rows) {
      QTest::addRow("designed %s", row.name) << 7500 << 6330 << row.name << row.designed;
      QTest::addRow("minimum %s", row.name) << 5700 << 4635 << row.name << row.minimum;
    }
  }
  void rule() {
    QFETCH(int, outerW);
    QFETCH(int, outerH);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    MainWindow f;
    QVERIFY(f.Ready());
    f.window->resize(ClientFor(outerW, outerH));
    // The new size may arrive only with later events, so it is polled for before any geometry is
    // read.
    QTRY_COMPARE(f.window->size(), ClientFor(outerW, outerH));
    QCOMPARE(Place(*f.window, name),
             PixelsFor(twips.x(), twips.y(), twips.width(), twips.height()));
  }

  // With 10 units over the height, equal scales leave 10 * 3840 / 3945, about 9.734 units, for the
  // width. The difference is split between both sides, so XDop is negative here, about -0.133.
  void minimumPictureKeepsEqualScales() {
    MainWindow f;
    QVERIFY(f.Ready());
    f.window->resize(ClientFor(5700, 4635));
    QTRY_COMPARE(f.window->size(), ClientFor(5700, 4635));
    // XDop = (3840 * 10 / 3945 - 10) / 2
    QCOMPARE(f.State().XDop, static_cast<float>((3840.0 * 10.0 / 3945.0 - 10.0) / 2.0));
    QCOMPARE(f.State().HeightFix, 0);
  }

  // Width and height snap independently: at 200 x 395 only the width is raised to the minimum and
  // 395 stays.
  void shrinkingSnapsBack_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("kept");
    const QSize minimum = ClientFor(5700, 4635);
    QTest::newRow("too small both ways") << QSize(100, 80) << minimum;
    QTest::newRow("too narrow") << QSize(200, 395) << QSize(minimum.width(), 395);
    QTest::newRow("too low") << QSize(492, 150) << QSize(492, minimum.height());
  }
  void shrinkingSnapsBack() {
    QFETCH(QSize, asked);
    QFETCH(QSize, kept);
    MainWindow f;
    QVERIFY(f.Ready());
    f.window->resize(asked);
    QTRY_COMPARE(f.window->size(), kept);
    auto* picture = f.canvas;
    // The canvas follows the snapped size, not the one asked for: 1740 twips, or 116 pixels, are
    // kept free across and 285 twips, or 19 pixels, down.
    QCOMPARE(picture->width(), kept.width() - twips::ToPixels(1740));
    QCOMPARE(picture->height(), kept.height() - twips::ToPixels(285));
  }

  void wideningShowsMoreOfTheXAxis() {
    MainWindow f;
    QVERIFY(f.Ready());
    constexpr int kWider = 67;  // 1005 twips, the nearest whole pixel count to 1000
    f.window->resize(f.window->width() + kWider, f.window->height());
    QTRY_COMPARE(f.window->width(), 492 + kWider);
    auto* picture = f.canvas;
    QCOMPARE(picture->width(), 376 + kWider);
    QCOMPARE(picture->height(), 376);
    const ViewState& s = f.State();
    // The canvas grows from 376 to 443 pixels at an unchanged height, so the width covers 443 * 10
    // / 376, about 11.78 units, and XDop is half of the extra 1.78, about 0.89. The y range and
    // the scale must not move.
    QCOMPARE(s.XDop, static_cast<float>(((376.0 + kWider) * 10.0 / 376.0 - 10.0) / 2.0));
    QCOMPARE(s.Ymin, -5.0f);
    QCOMPARE(s.Ymax, 5.0f);
    QCOMPARE(s.Mas, 10.0f);
    QCOMPARE(f.scale->text(), QString("10"));
    QVERIFY(!s.MasChanged);
    // The drawing followed: the retained image has the new width.
    QCOMPARE(picture->RetainedImage().width(), 376 + kWider);
  }

  void nothingLaidOutWhileMinimised() {
    MainWindow f;
    QVERIFY(f.Ready());
    auto* picture = f.canvas;
    f.window->setWindowState(Qt::WindowMinimized);
    QVERIFY(f.window->isMinimized());
    // The window takes the new size while minimised, but canvas and XDop must keep their old
    // values; the layout is made up for on restoring.
    f.window->resize(600, 450);
    QTRY_COMPARE(f.window->size(), QSize(600, 450));
    QCOMPARE(picture->size(), QSize(376, 376));
    QCOMPARE(f.State().XDop, 0.0f);

    f.window->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!f.window->isMinimized());
    // The size set while minimised is applied now: 600 - 116 = 484 by 450 - 19 = 431. That gives
    // XDop = (4840 / 431 - 10) / 2, about 0.61, and the retained image must be redrawn at the same
    // size.
    QTRY_COMPARE(picture->size(), QSize(600 - 116, 450 - 19));
    QCOMPARE(f.State().XDop, static_cast<float>((484.0 * 10.0 / 431.0 - 10.0) / 2.0));
    QCOMPARE(picture->RetainedImage().size(), QSize(484, 431));
  }
};

QTEST_MAIN(MainLayoutTest)
#include "main_layout_test.moc"
