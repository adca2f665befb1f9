// The main window as it opens: its state, its controls and the first
// picture; and closing it.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

// Opens the real main window and compares what it holds and shows with fixed expected values, then
// closes it. The test bodies build a MainWindow driver of their own and check Ready() before
// anything else, so no view, list or toggle carries over from one window to the next. Expected
// places are kept in twips, at 15 to the pixel, and turned into pixels for the comparison. The
// table-driven tests look a control up by its object name, so renaming a widget breaks them even
// when the window looks the same.
class MainStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void stateAtStartUp() {
    MainWindow f;
    QVERIFY(f.Ready());
    const ViewState& s = f.State();
    // The numbers hang together: the edges lie 10 apart, which is Mas, and Shag is a hundredth of
    // it, 0.1. A change to the opening scale has to change all of them, and Fmt too once the scale
    // leaves the range from 5 up to 50.
    QCOMPARE(s.Xmin, -5.0f);
    QCOMPARE(s.Xmax, 5.0f);
    QCOMPARE(s.Ymin, -5.0f);
    QCOMPARE(s.Ymax, 5.0f);
    QCOMPARE(s.Mas, 10.0f);
    QCOMPARE(s.Shag, 0.1f);
    QCOMPARE(s.Fmt, QString("0.0"));
    // Floats are compared with a relative tolerance, which shrinks to nothing against zero, so
    // XDop has to be exactly 0 here. That is what a picture as wide as it is high gives.
    QCOMPARE(s.XDop, 0.0f);
    QCOMPARE(s.HeightFix, 0);
    QCOMPARE(s.CurF, 0);
    QVERIFY(!s.MasChanged);
    QVERIFY(!s.FEdited);
    QVERIFY(!s.ListBusy);
    QVERIFY(!s.MouseIsDown);
    QVERIFY(!s.ClickOnly);
    QVERIFY(!s.MenuDone);
  }

  void windowAtStartUp() {
    MainWindow f;
    QVERIFY(f.Ready());
    QCOMPARE(f.window->windowTitle(), QString("Плотикс"));
    QVERIFY(!f.window->windowIcon().isNull());
    // Client 7380 x 5925 twips; with the frame that is the designed outer size.
    QCOMPARE(f.window->size(), QSize(492, 395));
    auto* picture = f.canvas;
    // 5640 twips are 376 pixels, the side of the square image firstPicture expects.
    QCOMPARE(TwipsGeometry(*picture), QRect(15, 15, 5640, 5640));
    QVERIFY(picture->Persistent());
    QCOMPARE(picture->LineWidth(), 1);
  }

  // The frames: the window's on the screen, the dialog's on the window's.
  void centredFrames() {
    MainWindow f;
    QVERIFY(f.Ready());
    // frameGeometry() counts the title bar and borders, which geometry() leaves out, and
    // availableGeometry() leaves out the space reserved for task bars. The allowance of 1 is for
    // whole-pixel centres; as manhattanLength() adds both axes, a window one pixel off in x and in
    // y already fails.
    const QPoint onScreen =
        f.window->frameGeometry().center() - f.window->screen()->availableGeometry().center();
    QVERIFY2(onScreen.manhattanLength() <= 1,
             qPrintable(QString("%1,%2").arg(onScreen.x()).arg(onScreen.y())));
    QTest::mouseClick(f.chastnoe, Qt::LeftButton);
    auto* dialog = f.window->findChild<Chastnoe_frm*>();
    // The null check comes first, so a missing dialog fails the test instead of being waited for.
    // The wait is needed because the frame's size is known only once the window system has shown
    // the dialog.
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
    const QPoint onWindow = dialog->frameGeometry().center() - f.window->frameGeometry().center();
    QVERIFY2(onWindow.manhattanLength() <= 1,
             qPrintable(QString("%1,%2").arg(onWindow.x()).arg(onWindow.y())));
  }

  void listAtStartUp() {
    MainWindow f;
    QVERIFY(f.Ready());
    auto* list = f.list;
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("Sin(x)"));
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(!F_mdl::GetFErr(0));
    auto* field = f.field;
    QCOMPARE(field->text(), QString("Sin(x)"));
    QCOMPARE(field->maxLength(), 150);
    // Sin(x) has six characters, so the cursor stands after the last one.
    QCOMPARE(field->cursorPosition(), 6);
    QCOMPARE(f.status->text(), QString("Помощь - [F1]"));
    QCOMPARE(f.scale->toolTip(), QString());
  }

  void control_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Run_cmnd") << "Run_cmnd"
                              << "Показать график"
                              << "" << QRect(5760, 120, 1575, 375);
    QTest::newRow("Mas_lbl") << "Mas_lbl"
                             << "Масштаб:"
                             << "" << QRect(5880, 750, 735, 255);
    // The scale field shows 10 without decimals, although Mas is a float and the axis format at
    // this scale is 0.0.
    QTest::newRow("Mas_txt") << "Mas_txt"
                             << "10"
                             << "" << QRect(6720, 720, 495, 285);
    QTest::newRow("CentrOsei_cmnd")
        << "CentrOsei_cmnd"
        << "Центр осей"
        << " Показать центр осей координат " << QRect(5760, 1080, 1575, 375);
    QTest::newRow("Chastnoe_check")
        << "Chastnoe_check"
        << "Частное значение"
        << "Расчёт частного значения функции" << QRect(5760, 1560, 1575, 375);
    QTest::newRow("EnterF_txt") << "EnterF_txt"
                                << "Sin(x)"
                                << "" << QRect(5760, 2040, 1575, 285);
    QTest::newRow("F_lst") << "F_lst"
                           << ""
                           << "" << QRect(5760, 2400, 1575, 2085);
    QTest::newRow("Add_cmnd") << "Add_cmnd"
                              << ""
                              << "Добавить график" << QRect(5760, 4560, 795, 315);
    QTest::newRow("Del_cmnd") << "Del_cmnd"
                              << ""
                              << "Удалить текущий график" << QRect(6550, 4560, 795, 315);
    QTest::newRow("Opcii_frame") << "Opcii_frame"
                                 << " Опции "
                                 << "" << QRect(5760, 4920, 1575, 735);
    QTest::newRow("Setka_check") << "Setka_check"
                                 << ""
                                 << "Показывать сетку" << QRect(120, 240, 375, 375);
    QTest::newRow("Linii_check") << "Linii_check"
                                 << ""
                                 << "Выделять графики жирными линиями" << QRect(600, 240, 375, 375);
    QTest::newRow("BestVid_check")
        << "BestVid_check"
        << ""
        << "Рисовать графики точками / Рисовать графики линиями, от одной точки к другой"
        << QRect(1080, 240, 375, 375);
    QTest::newRow("Status_lbl") << "Status_lbl"
                                << "Помощь - [F1]"
                                << "" << QRect(60, 5700, 7335, 255);
  }
  void control() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(QRect, twips);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* widget = f.window->findChild<QWidget*>(name);
    QVERIFY(widget);
    // A group box keeps its caption in title and has no text property, so it needs its own branch.
    // A control with neither, such as the list, is not compared on text at all, and the empty text
    // in its row is only a filler.
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
      QCOMPARE(frame->title(), text);
    } else if (widget->metaObject()->indexOfProperty("text") >= 0) {
      QCOMPARE(widget->property("text").toString(), text);
    }
    QCOMPARE(widget->toolTip(), tip);
    // geometry() is relative to the parent widget, so the twips of a row count from the parent's
    // corner and not always from the window's. Moving a control into another container changes its
    // row even if it stays in place on the screen.
    QCOMPARE(widget->geometry(), PixelsFor(twips.x(), twips.y(), twips.width(), twips.height()));
  }

  void pictureButtonsShowPictures() {
    MainWindow f;
    QVERIFY(f.Ready());
    for (const char* name :
         {"Add_cmnd", "Del_cmnd", "Setka_check", "Linii_check", "BestVid_check"}) {
      // These buttons carry an icon alone, so the tool tips listed in control_data are the only
      // words they show. The name is passed on as the failure message, since the loop would
      // otherwise not tell which button failed.
      auto* button = Control<QAbstractButton>(*f.window, name);
      QVERIFY2(button, name);
      QVERIFY2(!button->icon().isNull(), name);
      QVERIFY2(button->text().isEmpty(), name);
    }
  }

  void toggle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("on");
    QTest::newRow("Setka_check on") << "Setka_check" << true;
    QTest::newRow("Linii_check off") << "Linii_check" << false;
    QTest::newRow("BestVid_check on") << "BestVid_check" << true;
    QTest::newRow("Chastnoe_check off") << "Chastnoe_check" << false;
  }
  void toggle() {
    QFETCH(QString, name);
    QFETCH(bool, on);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* button = f.window->findChild<QAbstractButton*>(name);
    QVERIFY(button);
    // Checked apart from the state, because a button that cannot be checked also reports false and
    // would pass the rows that expect off.
    QVERIFY(button->isCheckable());
    QCOMPARE(button->isChecked(), on);
  }

  void menuIsNeverInAMenuBar() {
    MainWindow f;
    QVERIFY(f.Ready());
    auto* menu = Control<QMenu>(*f.window, "MainMenu");
    QVERIFY(menu);
    QVERIFY(!menu->isVisible());
    // The search goes through all descendants, so a menu bar nested inside another widget would be
    // found as well.
    QVERIFY(f.window->findChildren<QMenuBar*>().isEmpty());
  }

  // Sin(x) in red on the unit grid, view -5..5.
  void firstPicture() {
    MainWindow f;
    QVERIFY(f.Ready());
    const Picture picture(*f.window);
    QCOMPARE(picture.Image().size(), QSize(376, 376));
    // With 376 pixels for 10 units, one unit is 37.6 pixels. The samples lie on both sides of
    // zero, on whole numbers and between them, so a shifted or mirrored curve misses some of them.
    for (double x : {-4.0, -2.5, -1.0, 0.5, 2.0, 3.7}) {
      QVERIFY2(picture.ColourNear(x, std::sin(x), kRed), qPrintable(QString::number(x)));
    }
    // Grid lines at whole numbers, away from the curve; the axes in black.
    QVERIFY(picture.ColourNear(3.0, 4.0, kGrid, 1));
    // x = -2.5 lies between two upright grid lines, so only the level line y = 4 can give the
    // colour here.
    QVERIFY(picture.ColourNear(-2.5, 4.0, kGrid, 1));
    // Half units keep both axis samples off the crossing grid lines. At x = -3.5 the sine is about
    // 0.35, some 13 pixels from the axis, so the curve does not cover the sample either.
    QVERIFY(picture.ColourNear(0.0, 3.5, kBlack, 1));
    QVERIFY(picture.ColourNear(-3.5, 0.0, kBlack, 1));
    // Nothing red far from the curve.
    QVERIFY(!picture.ColourNear(2.0, 4.0, kRed, 5));
    QCOMPARE(picture.Count(kPurple), 0);
  }

  void closingEndsEveryWindow() {
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::mouseClick(f.chastnoe, Qt::LeftButton);
    auto* dialog = f.window->findChild<Chastnoe_frm*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QWidget other;  // stands for the help window: a window without owner
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // close() returns false when the window refuses to close, so this also checks that nothing
    // holds it open.
    QVERIFY(f.window->close());
    QVERIFY(!f.window->isVisible());
    // The dialog is still read after the close, so closing may hide it but must not delete it
    // while the window object lives. The same goes for the other window, which lives on the stack.
    QVERIFY(!dialog->isVisible());
    QVERIFY(!other.isVisible());
  }
};

QTEST_MAIN(MainStartupTest)
#include "main_startup_test.moc"
