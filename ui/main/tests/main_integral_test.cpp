// The integral over a selected interval and the table of values, from the
// context menu: where their items stand, the status line's report, the
// shading over the plot and its going, the pictures that carry it, and the
// table opened for the interval and following the list.
#include <QAbstractItemModel>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/picture/PictureDialogs.h"
#include "ui/plot/IntegralShade.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);
const QStringList kIntegral{"Integral_mnu"};
const QStringList kTable{"Tablica_mnu"};
const QStringList kMaximum{"maxF_mnu"};
const QStringList kAxis{"Peresechenie_mnu", "Other1_mnu_0"};
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The colour `under` with the shading's translucent red over it.
bool Blended(QRgb shown, QRgb under) {
  const auto channel = [](int below, int over) {
    return below + (over - below) * kIntegralShadeAlpha / 255.0;
  };
  return std::fabs(qRed(shown) - channel(qRed(under), qRed(kRed))) <= 2.0 &&
         std::fabs(qGreen(shown) - channel(qGreen(under), qGreen(kRed))) <= 2.0 &&
         std::fabs(qBlue(shown) - channel(qBlue(under), qBlue(kRed))) <= 2.0;
}

// Answers the save dialog with a file and the print dialog with a PDF file.
class FileDialogs final : public PictureDialogs {
 public:
  QString fileName;
  QString printTo;

  QString SaveFileName(QWidget*, const QString&, const QStringList&, QString&) override {
    return fileName;
  }
  bool SetUpPrinter(QWidget*, QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    return true;
  }
};

struct Fixture : MainWindow {
  Mouse mouse{canvas};

  void AddFormula(const QString& text) const {
    QTest::mouseClick(add, Qt::LeftButton);
    RetypeField(field, text);
    PressEnter(field);
  }
  bool Select(float a, float b, const QStringList& path) {
    PopupAnswer answer(*window, path);
    mouse.Press(Qt::RightButton, mouse.At(a, 0.0f));
    mouse.Move(mouse.At(b, 0.0f));
    mouse.Release(Qt::RightButton, mouse.At(b, 0.0f));
    return answer.Popups() >= 1 && !answer.GaveUp() && !QApplication::activePopupWidget();
  }

  const IntegralShadeView* View() const {
    return window->findChild<IntegralShadeView*>("IntegralShade");
  }
  bool Shaded() const { return View() && View()->Shade().has_value(); }

  // Picture1 as shown, its children included but not the readout, and its
  // image alone.
  QImage Shown() const {
    kursor->hide();
    return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QImage Image() const { return canvas->ShownImage().convertToFormat(QImage::Format_RGB32); }
  QPoint PixelOf(double x, double y) const {
    return QPointF(canvas->World().PixelX(x), canvas->World().PixelY(y)).toPoint();
  }

  // Inside the region under Sin(x) over 0 .. 3, half way up, away from the
  // label above it: the image blended with red. `why` names the first miss.
  bool InsideBlended(QString* why) const {
    const QImage shown = Shown();
    const QImage image = Image();
    for (const double x : {0.3, 0.8, 1.3, 1.8, 2.3, 2.8}) {
      const QPoint p = PixelOf(x, std::sin(x) / 2.0);
      if (!Blended(shown.pixel(p), image.pixel(p))) {
        *why = QString("at x = %1: %2 over %3")
                   .arg(x)
                   .arg(shown.pixel(p), 8, 16)
                   .arg(image.pixel(p), 8, 16);
        return false;
      }
    }
    return true;
  }
  // Nothing changed left of the interval, below the axis, or above the curve
  // left of the label.
  bool OutsideUntouched(QString* why) const {
    const QImage shown = Shown();
    const QImage image = Image();
    const WorldFrame& w = canvas->World();
    const double margin = 3.0 * canvas->devicePixelRatioF();
    for (int r = 0; r < std::min(shown.height(), image.height()); ++r) {
      for (int c = 0; c < std::min(shown.width(), image.width()); ++c) {
        if (shown.pixel(c, r) == image.pixel(c, r)) continue;
        const double x = w.WorldX(c + 0.5);
        const bool left = c + 0.5 < w.PixelX(0.0) - margin;
        const bool below = r + 0.5 > w.PixelY(0.0) + margin;
        const bool above = x > 0.0 && x < 1.5 && r + 0.5 < w.PixelY(std::sin(x)) - margin;
        if (left || below || above) {
          *why = QString("pixel %1,%2 changed").arg(c).arg(r);
          return false;
        }
      }
    }
    return true;
  }
  bool Unshaded() const { return !Shaded() && Shown() == Image(); }
};

}  // namespace

class MainIntegralTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(kPointLocale); }
  void cleanup() { QLocale::setDefault(kPointLocale); }

  // After the crossings, before the picture commands' separator; the
  // crossing family keeps its indexes.
  void menuItems() {
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("Cos(x)");
    auto* menu = f.window->findChild<QMenu*>(QStringLiteral("MainMenu"));
    QVERIFY(menu);
    QStringList names;
    for (const QAction* item : menu->actions()) names << item->objectName();
    const qsizetype cross = names.indexOf(QStringLiteral("Peresechenie_mnu"));
    QCOMPARE(names.mid(0, 4), (QStringList{"Set_mnu", "maxF_mnu", "minF_mnu", "Peresechenie_mnu"}));
    QCOMPARE(names.indexOf(QStringLiteral("Integral_mnu")), cross + 1);
    QCOMPARE(names.indexOf(QStringLiteral("Tablica_mnu")), cross + 2);
    QVERIFY(names.indexOf(QStringLiteral("Picture_sep")) > cross + 2);
    QCOMPARE(
        names.mid(names.indexOf(QStringLiteral("Picture_sep"))),
        (QStringList{"Picture_sep", "CopyPicture_mnu", "SavePicture_mnu", "PrintPicture_mnu"}));
    QCOMPARE(menu->actions().at(cross + 1)->text(), QStringLiteral("Интеграл"));
    QCOMPARE(menu->actions().at(cross + 2)->text(), QStringLiteral("Таблица значений…"));

    // Popped up for a selection: item 0 is the axis, item k entry k - 1.
    ClickEntry(f.list, 0);
    PopupAnswer answer(*f.window, kIntegral);
    f.mouse.Drag(Qt::RightButton, f.mouse.At(0.0f, 0.0f), f.mouse.At(1.0f, 0.0f));
    QVERIFY(!answer.GaveUp());
    auto* crossMenu = menu->findChild<QMenu*>(QStringLiteral("Peresechenie_mnu"));
    QVERIFY(crossMenu);
    QCOMPARE(crossMenu->actions().size(), 3);
    QCOMPARE(crossMenu->actions().at(0)->objectName(), QStringLiteral("Other1_mnu_0"));
    QCOMPARE(crossMenu->actions().at(0)->text(), QStringLiteral("Осью  X"));
    QCOMPARE(crossMenu->actions().at(2)->objectName(), QStringLiteral("Other1_mnu_2"));
    QCOMPARE(crossMenu->actions().at(2)->text(), QStringLiteral("Cos(x)"));
    QVERIFY(!crossMenu->actions().at(1)->isVisible());  // the current formula's own
  }

  void status_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("shaded");
    QTest::newRow("Sin(x) on 0 .. 3.14") << kPointLocale << "Sin(x)" << 0.0f << 3.14f
                                         << "Интеграл: S = 2.00000; площадь = 2.00000" << true;
    QTest::newRow("dragged from right to left, comma")
        << kCommaLocale << "Sin(x)" << 3.14f << 0.0f << "Интеграл: S = 2,00000; площадь = 2,00000"
        << true;
    QTest::newRow("below the axis") << kPointLocale << "Sin(x)" << -3.14f << 0.0f
                                    << "Интеграл: S = -2.00000; площадь = 2.00000" << true;
    QTest::newRow("a whole period: no minus sign")
        << kCommaLocale << "Sin(x)" << 0.0f << 6.2831855f
        << "Интеграл: S = 0,00000; площадь = 4,00000" << true;
    QTest::newRow("no value on a part")
        << kPointLocale << "Sqr(x)" << -1.0f << 1.0f << "Ошибка при расчёте" << false;
    QTest::newRow("divergent") << kPointLocale << "1/x" << -1.0f << 1.0f << "Интеграл расходится"
                               << false;
    QTest::newRow("divergent beside a pole")
        << kPointLocale << "Tg(x)" << 1.0f << 2.0f << "Интеграл расходится" << false;
    QTest::newRow("integrable poles, shaded to the edge")
        << kCommaLocale << "1/Sqr(Abs(x))" << -1.0f << 1.0f
        << "Интеграл: S = 4,00000; площадь = 4,00000" << true;
    QTest::newRow("logarithm from zero") << kPointLocale << "Ln(x)" << 0.0f << 1.0f
                                         << "Интеграл: S = -1.00000; площадь = 1.00000" << true;
  }
  void status() {
    QFETCH(QLocale, locale);
    QFETCH(QString, formula);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(QString, status);
    QFETCH(bool, shaded);
    QLocale::setDefault(locale);
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula(formula);
    QVERIFY(f.Select(a, b, kIntegral));
    // The result stays when the menu closes.
    QCOMPARE(f.status->text(), status);
    QCOMPARE(f.Shaded(), shaded);
    if (shaded) {
      QCOMPARE(f.View()->Shade()->from, static_cast<double>(std::min(a, b)));
      QCOMPARE(f.View()->Shade()->to, static_cast<double>(std::max(a, b)));
      QCOMPARE(f.View()->Shade()->label, status.section(QLatin1Char(';'), 0, 0).mid(10));
      QCOMPARE(f.View()->accessibleName(), f.View()->Shade()->label);
    } else {
      QVERIFY(f.Unshaded());
    }
  }

  // The region between the curve and the axis in the curve's colour, the
  // grid under it showing through; nothing outside; with the points, lines
  // and bold lines alike.
  void shadedPixels_data() {
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("points") << true << false;
    QTest::newRow("lines") << false << false;
    QTest::newRow("bold lines") << false << true;
  }
  void shadedPixels() {
    QFETCH(bool, points);
    QFETCH(bool, bold);
    Fixture f;
    QVERIFY(f.Ready());
    if (!points) QTest::mouseClick(f.bestVid, Qt::LeftButton);
    if (bold) QTest::mouseClick(f.linii, Qt::LeftButton);
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    QCOMPARE(f.View()->Shade()->label, QStringLiteral("S = 1.98999"));
    QString why;
    QVERIFY2(f.InsideBlended(&why), qPrintable(why));
    QVERIFY2(f.OutsideUntouched(&why), qPrintable(why));
    // A grid line through the region shows through, blended.
    const QImage shown = f.Shown();
    const QImage image = f.Image();
    const QPoint grid = f.PixelOf(1.0, 0.4);
    const int column = grid.x();
    int gridColumn = -1;
    for (int c = column - 3; c <= column + 3; ++c) {
      if (image.pixel(c, grid.y()) == kGrid) gridColumn = c;
    }
    QVERIFY(gridColumn >= 0);
    QVERIFY(Blended(shown.pixel(gridColumn, grid.y()), kGrid));
    // The label stands on the plot's background, outlined in red.
    bool outline = false;
    bool backing = false;
    for (int r = 0; r < shown.height(); ++r) {
      for (int c = f.PixelOf(1.5, 0.0).x(); c < shown.width(); ++c) {
        if (shown.pixel(c, r) == image.pixel(c, r)) continue;
        if (shown.pixel(c, r) == kRed) outline = true;
        if (shown.pixel(c, r) == kWhite) backing = true;  // over a grid line
      }
    }
    QVERIFY(outline);
    QVERIFY(backing);
  }

  // Anchored to the world: after a pan and a zoom the region is where the
  // curve now is.
  void followsTheView() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    const QPointF from = f.mouse.At(-2.0f, -2.0f);
    f.mouse.Drag(Qt::LeftButton, from, from + QPointF(-40, 30), 2);
    QVERIFY(f.State().Xmin > -4.0f);  // the view did move
    QString why;
    QVERIFY2(f.InsideBlended(&why), qPrintable("after the pan: " + why));
    QVERIFY2(f.OutsideUntouched(&why), qPrintable("after the pan: " + why));
    f.mouse.Wheel(f.mouse.At(1.0f, 0.0f), -120);
    QVERIFY2(f.InsideBlended(&why), qPrintable("after the zoom: " + why));
    QVERIFY2(f.OutsideUntouched(&why), qPrintable("after the zoom: " + why));
  }

  // Gone by the found mark's rules, and one of the two marks at a time.
  void removal_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("formula edited") << "edit";
    QTest::newRow("formula unticked") << "untick";
    QTest::newRow("formula deleted") << "delete";
    QTest::newRow("current entry changed") << "current";
    QTest::newRow("formula added") << "add";
    QTest::newRow("search without a crossing") << "no crossing";
    QTest::newRow("failed integral") << "failed";
    QTest::newRow("a found point") << "found";
    QTest::newRow("a point from the dialog") << "dialog";
  }
  void removal() {
    QFETCH(QString, event);
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("Cos(x)");
    ClickEntry(f.list, 0);  // Sin(x) current
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    QVERIFY(f.Shaded());
    if (event == "edit") {
      f.field->setFocus();
      QTest::keyClick(f.field, Qt::Key_End);
      QTest::keyClick(f.field, Qt::Key_Space);
    } else if (event == "untick") {
      ClickCheckBox(f.list, 0);
      QVERIFY(!f.window->EntryTicked(0));
    } else if (event == "delete") {
      QTest::mouseClick(f.del, Qt::LeftButton);
      QCOMPARE(f.list->count(), 1);
    } else if (event == "current") {
      ClickEntry(f.list, 1);
      QCOMPARE(f.list->currentRow(), 1);
    } else if (event == "add") {
      QTest::mouseClick(f.add, Qt::LeftButton);
    } else if (event == "no crossing") {
      QVERIFY(f.Select(1.0f, 2.0f, kAxis));
    } else if (event == "failed") {
      f.Formula("1/x");
      QVERIFY(f.Select(1.0f, 2.0f, kIntegral));
      QVERIFY(f.Shaded());
      QVERIFY(f.Select(-1.0f, 1.0f, kIntegral));
      QCOMPARE(f.status->text(), QStringLiteral("Интеграл расходится"));
    } else if (event == "found") {
      QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
      QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("FoundMark"))->isVisible());
      f.window->findChild<QWidget*>(QStringLiteral("FoundMark"))->hide();  // to compare pixels
    } else if (event == "dialog") {
      QTest::mouseClick(f.chastnoe, Qt::LeftButton);
      auto* dialog = f.window->findChild<Chastnoe_frm*>();
      QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
      auto* text1 = dialog->findChild<QLineEdit*>("Text1");
      QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(text1, "2");
      QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
      QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("FoundMark"))->isVisible());
      f.window->findChild<QWidget*>(QStringLiteral("FoundMark"))->hide();  // to compare pixels
    }
    QVERIFY(f.Unshaded());
  }

  // The shading takes the found mark's place, and a dismissed menu or a
  // redraw keeps it.
  void takesTheFoundMarksPlace() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
    auto* mark = f.window->findChild<QWidget*>(QStringLiteral("FoundMark"));
    QVERIFY(mark && mark->isVisible());
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    QVERIFY(!mark->isVisible());
    QVERIFY(f.Select(1.0f, 2.0f, {}));
    QTest::mouseClick(f.setka, Qt::LeftButton);
    QVERIFY(f.Shaded());
    QString why;
    QVERIFY2(f.OutsideUntouched(&why), qPrintable(why));
  }

  // The pointer's readout keeps off the label, as off the found mark's.
  void readoutClearOfTheLabel_data() {
    QTest::addColumn<QPointF>("offset");  // logical pixels from the label's bottom middle
    QTest::newRow("under the label") << QPointF(0, 4);
    QTest::newRow("on the label") << QPointF(0, -6);
    QTest::newRow("at its left end") << QPointF(-30, 2);
  }
  void readoutClearOfTheLabel() {
    QFETCH(QPointF, offset);
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    const double scale = f.canvas->devicePixelRatioF();
    const QRectF pixels =
        IntegralShadeLabelBox(f.canvas->World(), *f.View()->Shade(), scale, f.canvas);
    QVERIFY(!pixels.isEmpty());
    const QRectF label(pixels.topLeft() / scale, pixels.size() / scale);
    f.mouse.Move(QPointF(label.center().x(), label.bottom()) + offset);
    QVERIFY(f.kursor->isVisible());
    QVERIFY2(!QRectF(f.kursor->geometry()).intersects(label),
             qPrintable(QString("readout %1,%2 %3x%4")
                            .arg(f.kursor->x())
                            .arg(f.kursor->y())
                            .arg(f.kursor->width())
                            .arg(f.kursor->height())));
  }

  // The clipboard's image is the screen's, shading included; its vector
  // picture has the label.
  void inThePicture() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    QApplication::setActiveWindow(f.window.get());
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png")
                           .convertToFormat(QImage::Format_RGB32);
    QVERIFY(png == f.Shown());
    QVERIFY(png != f.Image());
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QVERIFY2(svg.contains("S = 1.98999"), svg.right(600).constData());
    // The translucent fill, in red.
    QVERIFY(svg.contains("fill=\"#ff0000\"") && svg.contains("fill-opacity=\"0.28"));
  }

  // The saved vector picture and the printed page carry the shading too.
  void savedAndPrinted() {
    Fixture f;
    QVERIFY(f.Ready());
    QTemporaryDir dir;
    FileDialogs dialogs;
    dialogs.fileName = dir.filePath(QStringLiteral("plot.svg"));
    dialogs.printTo = dir.filePath(QStringLiteral("plot.pdf"));
    f.window->SetPictureDialogs(&dialogs);
    QVERIFY(f.Select(0.0f, 3.0f, kIntegral));
    QApplication::setActiveWindow(f.window.get());
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    QFile saved(dialogs.fileName);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray svg = saved.readAll();
    QVERIFY(svg.contains("S = 1.98999"));
    QVERIFY(svg.contains("fill-opacity=\"0.28"));
    QVERIFY(f.Shaded());  // saving leaves it

    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+P")));
    f.window->SetPictureDialogs(nullptr);
    QFile printed(dialogs.printTo);
    QVERIFY(printed.open(QIODevice::ReadOnly) && printed.read(4) == "%PDF");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess process;
    process.start(tool, {dialogs.printTo, "-"});
    QVERIFY(process.waitForFinished(60'000));
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains("S = 1.98999"));
  }

  // Opened for the interval's ends, one window kept; its columns follow the
  // list's edits, ticks, additions and deletions; the status line is given
  // back as after a dismissed menu.
  void tableFollowsTheList() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(1.0f, 3.0f, kTable));
    auto* table = f.window->findChild<QDialog*>(QStringLiteral("Tablica_frm"));
    QVERIFY(table && table->isVisible());
    QCOMPARE(f.status->text(), QStringLiteral("Помощь - [F1]"));
    QCOMPARE(table->findChild<QLineEdit*>("Ot_txt")->text(), QStringLiteral("1"));
    QCOMPARE(table->findChild<QLineEdit*>("Do_txt")->text(), QStringLiteral("3"));
    const QAbstractItemModel* model = table->findChild<QTableView*>("Tablica_grid")->model();
    const auto headers = [model] {
      QStringList texts;
      for (int c = 0; c < model->columnCount(); ++c) {
        texts << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      }
      return texts;
    };
    QCOMPARE(headers(), (QStringList{"x", "Sin(x)"}));

    QApplication::setActiveWindow(f.window.get());
    f.Formula("Cos(x)");
    QCOMPARE(headers(), (QStringList{"x", "Cos(x)"}));
    f.AddFormula("x^2");
    QCOMPARE(headers(), (QStringList{"x", "Cos(x)", "x^2"}));
    const QModelIndex last = model->index(model->rowCount() - 1, 2);
    QCOMPARE(model->data(last).toString(), QStringLiteral("9.00000"));
    ClickCheckBox(f.list, 0);
    QCOMPARE(headers(), (QStringList{"x", "x^2"}));
    ClickCheckBox(f.list, 0);
    ClickEntry(f.list, 0);
    QTest::mouseClick(f.del, Qt::LeftButton);
    QCOMPARE(headers(), (QStringList{"x", "x^2"}));

    // Again from the menu: the same window, for the new interval, its ends
    // in order whichever way it was dragged.
    QVERIFY(f.Select(2.0f, -2.0f, kTable));
    QCOMPARE(f.window->findChildren<QDialog*>(QStringLiteral("Tablica_frm")).size(), 1);
    QCOMPARE(table->findChild<QLineEdit*>("Ot_txt")->text(), QStringLiteral("-2"));
    QCOMPARE(table->findChild<QLineEdit*>("Do_txt")->text(), QStringLiteral("2"));
  }
};

QTEST_MAIN(MainIntegralTest)
#include "main_integral_test.moc"
