// The view commands: the typed scale with Enter, re-centring, the option
// toggles, and what they leave in Picture1.
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/common/NumberText.h"
#include "ui/main/tests/MainWindowDriver.h"

using namespace driver;

namespace {

const QString kHelpHint = QStringLiteral("Помощь - [F1]");
const QString kDrawFailed = QStringLiteral("Ошибка при прорисовке графиков");

struct Fixture : MainWindow {
  void TypeScale(const QString& text) const { RetypeField(scale, text); }
  void Centre(float x, float y) const { window->SetCentr(x, y); }
  void Toggle(const char* name) const {
    QTest::mouseClick(Control<QToolButton>(*window, name), Qt::LeftButton);
  }
};

}  // namespace

class MainViewTest : public QObject {
  Q_OBJECT

 private slots:
  void scale_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("mas");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("fmt");
    QTest::newRow("20") << "20" << 20.0f << "20"
                        << " 20 "
                        << "0.0";
    QTest::newRow("60 prints whole numbers") << "60" << 60.0f << "60"
                                             << " 60 "
                                             << "0";
    QTest::newRow("comma decimal") << "4,5" << 4.5f << ui::FormatPicture(4.5, "0") << " 4.5 "
                                   << "0.000";
    QTest::newRow("comma half, not 10") << "0,5" << 0.5f << ui::FormatPicture(0.5, "0") << " 0.5 "
                                        << "0.000";
    QTest::newRow("as the program writes 2.5")
        << ui::FormatPicture(2.5, "0.0") << 2.5f << ui::FormatPicture(2.5, "0") << " 2.5 "
        << "0.000";
    QTest::newRow("point decimal") << "4.5" << 4.5f << ui::FormatPicture(4.5, "0") << " 4.5 "
                                   << "0.000";
    QTest::newRow("negative") << "-3" << 10.0f << "10"
                              << " 10 "
                              << "0.0";
    QTest::newRow("zero") << "0" << 10.0f << "10"
                          << " 10 "
                          << "0.0";
    QTest::newRow("a word") << "десять" << 10.0f << "10"
                            << " 10 "
                            << "0.0";
    QTest::newRow("nothing") << "" << 10.0f << "10"
                             << " 10 "
                             << "0.0";
    QTest::newRow("beyond the single range keeps 10") << "1E39" << 10.0f << "10"
                                                      << " 10 "
                                                      << "0.0";
    // Singles lie 2.4E-7 apart around 3 and 4.
    // Below 0,5 the whole number would be 0: the general form instead.
    QTest::newRow("small enough to draw")
        << "1E-3" << 1e-3f << ui::FormatGeneral(0.001) << " 0.001 "
        << "0.000";
    QTest::newRow("a quarter") << "0.25" << 0.25f << ui::FormatGeneral(0.25) << " 0.25 "
                               << "0.000";
    // 15 digits are still a whole number; 16 take the general form, from
    // the shortest decimal of the single rather than its 31 exact digits.
    QTest::newRow("15 digits") << "1E15" << 1e15f << "1E+15"
                               << " 1e+15 "
                               << "0";
    QTest::newRow("17 digits") << "1E16" << 1e16f << "1E+16"
                               << " 1e+16 "
                               << "0";
    QTest::newRow("1E+30") << "1E+30" << 1e30f << "1E+30"
                           << " 1e+30 "
                           << "0";
    QTest::newRow("edges would coincide: 10") << "1E-30" << 10.0f << "10"
                                              << " 10 "
                                              << "0.0";
    QTest::newRow("step too small to move x: 10") << "1E-5" << 10.0f << "10"
                                                  << " 10 "
                                                  << "0.0";
    QTest::newRow("a denormal scale collapses the edges: 10") << "1e-44" << 10.0f << "10"
                                                              << " 10 "
                                                              << "0.0";
  }
  // The new scale about the present centre (3, 4).
  void scale() {
    QFETCH(QString, typed);
    QFETCH(float, mas);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    QFETCH(QString, fmt);
    Fixture f;
    QVERIFY(f.Ready());
    f.Centre(3.0f, 4.0f);
    f.TypeScale(typed);
    QVERIFY(f.State().MasChanged);
    PressEnter(f.scale);
    const ViewState& s = f.State();
    QVERIFY(!s.MasChanged);
    QCOMPARE(s.Mas, mas);
    QCOMPARE(s.Xmin, 3.0f - mas / 2.0f);
    QCOMPARE(s.Xmax, 3.0f + mas / 2.0f);
    QCOMPARE(s.Ymin, 4.0f - mas / 2.0f);
    QCOMPARE(s.Ymax, 4.0f + mas / 2.0f);
    QCOMPARE(s.Shag, mas / 100.0f);
    QCOMPARE(s.Fmt, fmt);
    QCOMPARE(s.XDop, 0.0f);
    QCOMPARE(f.scale->text(), shown);
    // The field shows its text from the start.
    QCOMPARE(f.scale->cursorPosition(), 0);
    QCOMPARE(f.scale->toolTip(), tip);
    QCOMPARE(f.status->text(), kHelpHint);
  }

  // The field shows its text whole: the usual text in the field's own font
  // where it fits, else the general form with the digits that fit, at least
  // two, in a font made smaller until it fits; the tooltip has the value.
  void scaleTextFitsTheField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<QString>("tip");
    const QLocale locale;
    QTest::newRow("10") << "10"
                        << "10" << false << " 10 ";
    QTest::newRow("0.25") << "0.25" << locale.toString(0.25) << false << " 0.25 ";
    QTest::newRow("1E+30") << "1E+30"
                           << "1E+30" << true << " 1e+30 ";
    QTest::newRow("8.673617E-18") << "8.673617E-18" << locale.toString(8.7e-18, 'G', 2) << true
                                  << " 8.673617e-18 ";
    QTest::newRow("2.1267648E+38")
        << "2.1267648E+38" << locale.toString(2.1e38, 'G', 2) << true << " 2.1267648e+38 ";
  }
  void scaleTextFitsTheField() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, smaller);
    QFETCH(QString, tip);
    Fixture f;
    QVERIFY(f.Ready());
    f.TypeScale(typed);
    PressEnter(f.scale);
    QCOMPARE(f.scale->text(), shown);
    QCOMPARE(f.scale->toolTip(), tip);
    const QFont own = f.window->font();
    if (smaller) {
      QVERIFY(f.scale->font().pointSizeF() < own.pointSizeF());
    } else {
      QCOMPARE(f.scale->font(), own);
    }
    // Whole: the caret at the end lies the text's width from the caret at
    // the start, so the field did not scroll to show the end.
    const auto caretX = [&](int position) {
      f.scale->setCursorPosition(position);
      return f.scale->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int end = caretX(static_cast<int>(shown.size()));
    const int start = caretX(0);
    const int width = QFontMetrics(f.scale->font()).horizontalAdvance(shown);
    QVERIFY2(std::abs(end - start - width) <= 1,
             qPrintable(QString("%1 %2 %3").arg(start).arg(end).arg(width)));
    // What the user types next is in the field's own font again.
    QTest::keyClick(f.scale, Qt::Key_End);
    QTest::keyClick(f.scale, Qt::Key_Backspace);
    QCOMPARE(f.scale->font(), own);
  }

  // At 1E20 the singles lie 2^43 apart: a view of 10 there cannot be drawn,
  // one of 1E15 can, and its drawing takes the failure message away.
  void drawingAfterAFailedOneRestoresTheStatus() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Centre(1e20f, 0.0f);
    QCOMPARE(f.status->text(), kDrawFailed);
    f.TypeScale("1E15");
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, 1e15f);
    QCOMPARE(f.status->text(), kHelpHint);
    QCOMPARE(f.canvas->World().Left(), f.State().Xmin - f.State().XDop);
  }

  // The program's own write of the rounded scale is not a user edit: a
  // second Enter keeps 2.5 instead of re-reading the whole number shown.
  void typedScaleSurvivesASecondEnter() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TypeScale("2.5");
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, 2.5f);
    QCOMPARE(f.State().Fmt, QString("0.000"));
    QCOMPARE(f.scale->text(), ui::FormatPicture(2.5, "0"));
    QCOMPARE(f.scale->toolTip(), QString(" 2.5 "));
    QVERIFY(!f.State().MasChanged);
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, 2.5f);
    QCOMPARE(f.State().Xmin, -1.25f);
    QCOMPARE(f.State().Ymax, 1.25f);
    // A real edit is read again.
    QTest::keyClick(f.scale, Qt::Key_End);
    QTest::keyClick(f.scale, '0');
    QVERIFY(f.State().MasChanged);
    const auto edited = static_cast<float>(ui::LeadingNumber(f.scale->text()));
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, edited);
  }

  void enterFromAnyFieldApplies_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("in the scale field") << "Mas_txt";
    QTest::newRow("in the formula field") << "EnterF_txt";
    QTest::newRow("on the default button") << "Run_cmnd";
    QTest::newRow("on the centre button") << "CentrOsei_cmnd";
    QTest::newRow("on an option toggle") << "Linii_check";
  }
  void enterFromAnyFieldApplies() {
    QFETCH(QString, where);
    Fixture f;
    QVERIFY(f.Ready());
    f.TypeScale("20");
    RetypeField(f.field, "x^2");
    BeepCounter beeps;
    QWidget* target = f.window->findChild<QWidget*>(where);
    QVERIFY(target);
    target->setFocus();
    PressEnter(target);
    QCOMPARE(f.State().Mas, 20.0f);
    QVERIFY(!f.State().FEdited);
    QCOMPARE(F_mdl::GetFErr(0), false);
    QCOMPARE(f.status->text(), kHelpHint);
    QCOMPARE(beeps.Count(), 0);
    // Enter on a toggle does not toggle it.
    QCOMPARE(f.linii->isChecked(), false);
  }

  void enterInTheListMovesToTheField() {
    Fixture f;
    QVERIFY(f.Ready());
    f.TypeScale("20");
    PlotCanvas* picture = f.canvas;
    f.list->setFocus();
    QTRY_VERIFY(f.State().ListFocus);
    const QImage before = picture->RetainedImage();
    PressEnter(f.list);
    QVERIFY(f.field->hasFocus());
    QVERIFY(!f.State().ListFocus);
    QCOMPARE(f.field->selectedText(), f.field->text());
    QCOMPARE(f.field->selectionStart(), 0);
    // The pending scale stays pending; nothing was drawn.
    QVERIFY(f.State().MasChanged);
    QCOMPARE(f.State().Mas, 10.0f);
    QVERIFY(picture->RetainedImage() == before);
    // The next Enter, from the field, applies it.
    PressEnter(f.field);
    QCOMPARE(f.State().Mas, 20.0f);
  }

  void centreOfAxesCommitsSilently() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Centre(2.0f, 3.0f);
    RetypeField(f.field, "x(2)");
    BeepCounter beeps;
    QTest::mouseClick(f.centre, Qt::LeftButton);
    QCOMPARE(beeps.Count(), 0);
    QVERIFY(!f.State().FEdited);
    QVERIFY(F_mdl::GetFErr(0));
    QVERIFY(f.list->item(0)->checkState() == Qt::Unchecked);
    QVERIFY(f.status->text().startsWith(QStringLiteral("Ошибка: ")));
    QCOMPARE(f.State().Xmin, -5.0f);
    QCOMPARE(f.State().Xmax, 5.0f);
    QCOMPARE(f.State().Ymin, -5.0f);
    QCOMPARE(f.State().Ymax, 5.0f);
    QCOMPARE(f.State().Mas, 10.0f);
  }

  void setCentrMovesTheView() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Centre(2.0f, 3.0f);
    const ViewState& s = f.State();
    QCOMPARE(s.Xmin, -3.0f);
    QCOMPARE(s.Xmax, 7.0f);
    QCOMPARE(s.Ymin, -2.0f);
    QCOMPARE(s.Ymax, 8.0f);
    QCOMPARE(s.Mas, 10.0f);
    QCOMPARE(s.Shag, 0.1f);
    const Picture p(*f.window);
    QVERIFY(p.ColourNear(0.0, 6.5, kBlack, 1));  // the y axis
    QVERIFY(p.ColourNear(5.5, 0.0, kBlack, 1));  // the x axis
    QVERIFY(p.ColourNear(6.0, std::sin(6.0), kRed));
  }

  void grid_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("gridOn");
    QTest::addColumn<bool>("gridLines");
    QTest::addColumn<bool>("axes");
    QTest::newRow("scale 10 with grid") << "10" << true << true << true;
    QTest::newRow("scale 49.9 with grid") << "49.9" << true << true << true;
    QTest::newRow("scale 50 axes only") << "50" << true << false << true;
    QTest::newRow("grid off: curves only") << "10" << false << false << false;
  }
  void grid() {
    QFETCH(QString, scale);
    QFETCH(bool, gridOn);
    QFETCH(bool, gridLines);
    QFETCH(bool, axes);
    Fixture f;
    QVERIFY(f.Ready());
    f.TypeScale(scale);
    PressEnter(f.scale);
    if (!gridOn) f.Toggle("Setka_check");
    const Picture p(*f.window);
    QCOMPARE(p.Count(kGrid) > 0, gridLines);
    QCOMPARE(p.Count(kBlack) > 0, axes);
    QVERIFY(p.Count(kRed) > 0);
  }

  void otherFormulasArePurple() {
    Fixture f;
    QVERIFY(f.Ready());
    QTest::mouseClick(f.add, Qt::LeftButton);
    Type(f.field, "x/2");
    PressEnter(f.field);
    const Picture p(*f.window);
    QVERIFY(p.ColourNear(-3.5, std::sin(-3.5), kPurple));
    QVERIFY(p.ColourNear(3.0, 1.5, kRed));
    QVERIFY(!p.ColourNear(-3.5, std::sin(-3.5), kRed, 1));
  }

  // Sqr is the square root: no value left of zero, so no curve there.
  void gapWhereTheFormulaHasNoValue() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("Sqr(x)");
    const Picture p(*f.window);
    QCOMPARE(p.CountInColumns(-5.0, -0.1, kRed), 0);
    QVERIFY(p.CountInColumns(0.5, 5.0, kRed) > 0);
    QVERIFY(p.ColourNear(4.0, 2.0, kRed));
  }

  void boldLines() {
    Fixture f;
    QVERIFY(f.Ready());
    PlotCanvas* picture = f.canvas;
    const int thinRed = Picture(*f.window).Count(kRed);
    f.Toggle("Linii_check");
    QCOMPARE(picture->LineWidth(), 2);
    const int boldRed = Picture(*f.window).Count(kRed);
    QVERIFY2(boldRed > thinRed * 3 / 2, qPrintable(QString("%1 %2").arg(thinRed).arg(boldRed)));
    f.Toggle("Linii_check");
    QCOMPARE(picture->LineWidth(), 1);
    QCOMPARE(Picture(*f.window).Count(kRed), thinRed);
  }

  void togglesCommitSilently_data() {
    QTest::addColumn<QString>("toggle");
    QTest::newRow("Setka_check") << "Setka_check";
    QTest::newRow("Linii_check") << "Linii_check";
    QTest::newRow("BestVid_check") << "BestVid_check";
  }
  void togglesCommitSilently() {
    QFETCH(QString, toggle);
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "x^-2");
    BeepCounter beeps;
    f.Toggle(qPrintable(toggle));
    QVERIFY(!f.State().FEdited);
    QVERIFY(F_mdl::GetFErr(0));
    QCOMPARE(beeps.Count(), 0);
    QCOMPARE(f.list->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(Picture(*f.window).Count(kRed), 0);
  }

  void linesModeStillDrawsTheCurve() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Toggle("BestVid_check");
    const Picture p(*f.window);
    for (double x : {-4.0, -1.0, 2.0}) QVERIFY(p.ColourNear(x, std::sin(x), kRed));
  }
};

QTEST_MAIN(MainViewTest)
#include "main_view_test.moc"
