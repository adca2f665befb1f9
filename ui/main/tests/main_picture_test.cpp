// The picture commands: where they are (menu, keys), what the clipboard
// receives, the three file formats and their sizes, the printed page, and
// a write that fails. The dialogs are answered by the test.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/picture/PictureDialogs.h"
#include "ui/picture/PictureExport.h"
#include "ui/picture/PictureSaveDialog.h"
#include "ui/picture/PlotTracer.h"

using namespace driver;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
// pdftoppm renders the pages at this many pixels to the centimetre.
constexpr int kPixelsPerCm = 100;
// Pixels a rendered page may be off: the half-covered edge lines and rounding.
constexpr int kPageTolerance = 6;

// Answers the picture dialogs as the test says.
class AnsweredDialogs final : public PictureDialogs {
 public:
  QString fileName;  // what the save dialog returns; empty: cancelled
  QString filter;    // the filter chosen there; empty: the one shown first
  QString printTo;   // the PDF file the printer writes; empty: cancelled
  int saveAsked = 0;
  int printAsked = 0;
  QString suggested;
  QStringList filters;

  QString SaveFileName(QWidget*, const QString& shown, const QStringList& offered,
                       QString& chosen) override {
    ++saveAsked;
    suggested = shown;
    filters = offered;
    if (!filter.isEmpty()) chosen = filter;
    return fileName;
  }
  bool SetUpPrinter(QWidget*, QPrinter& printer) override {
    ++printAsked;
    if (printTo.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    return true;
  }
};

// Closes the message box that the next action opens and keeps its texts.
class MessageBoxAnswer {
 public:
  MessageBoxAnswer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title_ = box->windowTitle();
      text_ = box->text();
      ++shown_;
      box->accept();
    });
    timer_.start(1);
  }
  int Shown() const { return shown_; }
  const QString& Title() const { return title_; }
  const QString& Text() const { return text_; }

 private:
  QTimer timer_;
  int shown_ = 0;
  QString title_;
  QString text_;
};

bool IsGrid(QRgb pixel) {
  return qBlue(pixel) > 200 && qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60;
}
bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool IsPurple(QRgb pixel) { return qRed(pixel) > 150 && qBlue(pixel) > 150 && qGreen(pixel) < 80; }

// The smallest rectangle holding every pixel that passes.
template <typename Test>
QRect Extent(const QImage& image, Test test, QRect within = {}) {
  if (within.isNull()) within = image.rect();
  QRect extent;
  for (int r = within.top(); r <= within.bottom(); ++r) {
    for (int c = within.left(); c <= within.right(); ++c) {
      if (test(image.pixel(c, r))) extent |= QRect(c, r, 1, 1);
    }
  }
  return extent;
}

// The first page of a PDF as pdftoppm renders it, or nothing.
std::optional<QImage> RenderPdf(const QString& pdf, const QTemporaryDir& dir) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return std::nullopt;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  QProcess process;
  process.start(tool, {"-r", QString::number(kPixelsPerCm * 254 / 100), "-png", "-singlefile", "-f",
                       "1", "-l", "1", pdf, prefix});
  if (!process.waitForFinished(60'000) || process.exitCode() != 0) return QImage();
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Equal to a thousandth of a pixel: the singles of the samples are not exact.
bool Near(const QPolygonF& line, const QPolygonF& expected) {
  if (line.size() != expected.size()) return false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (QLineF(line[i], expected[i]).length() > 1e-3) return false;
  }
  return true;
}

// What pdfinfo tells of a PDF, or nothing.
QString PdfInfo(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {pdf});
  process.waitForFinished(60'000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {pdf, "-"});
  process.waitForFinished(60'000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class MainPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QGuiApplication::clipboard()->clear(); }

  // After the menu's own items, unchanged; the keys beside the three.
  void menuItems() {
    MainWindow f;
    QVERIFY(f.Ready());
    auto* menu = f.window->findChild<QMenu*>(QStringLiteral("MainMenu"));
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    QStringList names;
    for (const QAction* item : items) names << item->objectName();
    // The picture commands come last, after their separator.
    const int sep = static_cast<int>(names.indexOf(QStringLiteral("Picture_sep")));
    QVERIFY(sep > 0);
    QCOMPARE(names.mid(0, 4), (QStringList{"Set_mnu", "maxF_mnu", "minF_mnu", "Peresechenie_mnu"}));
    QCOMPARE(names.mid(sep), (QStringList{"Picture_sep", "CopyPicture_mnu", "SavePicture_mnu",
                                          "PrintPicture_mnu"}));
    QVERIFY(items.at(sep)->isSeparator());
    QCOMPARE(items.at(sep + 1)->text(), QStringLiteral("Копировать рисунок"));
    QCOMPARE(items.at(sep + 2)->text(), QStringLiteral("Сохранить рисунок…"));
    QCOMPARE(items.at(sep + 3)->text(), QStringLiteral("Печать…"));
    QCOMPARE(items.at(sep + 1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(items.at(sep + 2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(items.at(sep + 3)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  }

  // From the menu of a selection: the whole plot without the markers shown
  // at that moment, and the status line given back as after a dismissed menu.
  void fromTheMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("copy") << "CopyPicture_mnu";
    QTest::newRow("save") << "SavePicture_mnu";
    QTest::newRow("print") << "PrintPicture_mnu";
  }
  void fromTheMenu() {
    QFETCH(QString, item);
    MainWindow f;
    QVERIFY(f.Ready());
    QTemporaryDir dir;
    AnsweredDialogs dialogs;
    dialogs.fileName = dir.filePath(QStringLiteral("график.png"));
    dialogs.printTo = dir.filePath(QStringLiteral("печать.pdf"));
    f.window->SetPictureDialogs(&dialogs);
    pointer::Mouse mouse(f.canvas);
    {
      pointer::PopupAnswer answer(*f.window, {item});
      mouse.Drag(Qt::RightButton, mouse.At(1.0f, 0.0f), mouse.At(2.0f, 0.0f));
      QCOMPARE(answer.Popups(), 1);
      QVERIFY(!answer.GaveUp());
      QVERIFY(answer.WhenShown().line1Visible && answer.WhenShown().line2Visible);
    }
    f.window->SetPictureDialogs(nullptr);
    // A saved file is told and stays told; the others give the line back.
    const bool saved = item == "SavePicture_mnu";
    QCOMPARE(f.State().MenuDone, saved);
    QCOMPARE(f.status->text(), saved ? QStringLiteral("Рисунок сохранён: график.png")
                                     : QStringLiteral("Помощь - [F1]"));
    QVERIFY(f.line1->isHidden() && f.line2->isHidden());
    if (item == "CopyPicture_mnu") {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      QVERIFY(data && data->hasImage());
      const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png");
      QVERIFY(png.convertToFormat(QImage::Format_RGB32) ==
              f.canvas->RetainedImage().convertToFormat(QImage::Format_RGB32));
    } else if (item == "SavePicture_mnu") {
      QCOMPARE(dialogs.saveAsked, 1);
      QVERIFY(!QImage(dialogs.fileName).isNull());
    } else {
      QCOMPARE(dialogs.printAsked, 1);
      QFile printed(dialogs.printTo);
      QVERIFY(printed.open(QIODevice::ReadOnly) && printed.read(4) == "%PDF");
    }
  }

  // The mark of a found point is in every picture: on the clipboard's image
  // as the screen shows it, and in the vector picture with its label.
  void holdsTheMark() {
    MainWindow f;
    QVERIFY(f.Ready());
    pointer::Mouse mouse(f.canvas);
    {
      pointer::PopupAnswer answer(*f.window, {"maxF_mnu"});
      mouse.Drag(Qt::RightButton, mouse.At(1.0f, 0.0f), mouse.At(2.0f, 0.0f));
      QVERIFY(!answer.GaveUp());
    }
    auto* mark = f.window->findChild<QWidget*>(QStringLiteral("FoundMark"));
    QVERIFY(mark && mark->isVisible());
    // The offscreen platform may leave the closed menu active; a desktop gives
    // the activation back to the window, as here.
    QApplication::setActiveWindow(f.window.get());
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png")
                           .convertToFormat(QImage::Format_RGB32);
    f.kursor->hide();
    const QImage grab = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(png == grab);
    QVERIFY(png != f.canvas->RetainedImage().convertToFormat(QImage::Format_RGB32));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QVERIFY2(svg.contains("(1.57080; 1.00000)"), svg.right(600).constData());
  }

  // The window's keys, from the formula field and from the list; Ctrl+C in
  // the field copies its text.
  void keys_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("image");  // the clipboard then holds the picture
    QTest::addColumn<int>("saveAsked");
    QTest::addColumn<int>("printAsked");
    const QKeySequence copy(QStringLiteral("Ctrl+Shift+C"));
    const QKeySequence save(QStringLiteral("Ctrl+S"));
    const QKeySequence print(QStringLiteral("Ctrl+P"));
    QTest::newRow("copy in the field") << "EnterF_txt" << copy << true << 0 << 0;
    QTest::newRow("copy in the list") << "F_lst" << copy << true << 0 << 0;
    QTest::newRow("save in the field") << "EnterF_txt" << save << false << 1 << 0;
    QTest::newRow("print in the list") << "F_lst" << print << false << 0 << 1;
    QTest::newRow("Ctrl+C in the field")
        << "EnterF_txt" << QKeySequence(QKeySequence::Copy) << false << 0 << 0;
  }
  void keys() {
    QFETCH(QString, control);
    QFETCH(QKeySequence, key);
    QFETCH(bool, image);
    QFETCH(int, saveAsked);
    QFETCH(int, printAsked);
    MainWindow f;
    QVERIFY(f.Ready());
    AnsweredDialogs dialogs;  // both cancelled
    f.window->SetPictureDialogs(&dialogs);
    auto* widget = f.window->findChild<QWidget*>(control);
    widget->setFocus();
    f.field->selectAll();
    QTest::keySequence(widget, key);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data && data->hasImage(), image);
    QCOMPARE(dialogs.saveAsked, saveAsked);
    QCOMPARE(dialogs.printAsked, printAsked);
    if (key == QKeySequence::Copy)
      QCOMPARE(data ? data->text() : QString(), QStringLiteral("Sin(x)"));
    f.window->SetPictureDialogs(nullptr);
  }

  // Save and print wait for the end of a drag: their dialogs would take the
  // release that ends it.
  void noDialogDuringADrag() {
    MainWindow f;
    QVERIFY(f.Ready());
    AnsweredDialogs dialogs;
    f.window->SetPictureDialogs(&dialogs);
    pointer::Mouse mouse(f.canvas);
    mouse.Press(Qt::LeftButton, mouse.At(0.0f, 0.0f));
    mouse.Move(mouse.At(1.0f, 0.0f));
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(dialogs.saveAsked + dialogs.printAsked, 0);
    mouse.Release(Qt::LeftButton, mouse.At(1.0f, 0.0f));
    QVERIFY(!f.State().MouseIsDown);
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(dialogs.saveAsked, 1);
    f.window->SetPictureDialogs(nullptr);
  }

  // A PNG of the area's device pixels, equal to a grab of the area, and the
  // SVG in the same entry; neither holds the readout. On a dark palette the
  // plot keeps its white background.
  void clipboard_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
  }
  void clipboard() {
    QFETCH(bool, dark);
    const QPalette saved = QApplication::palette();
    if (dark) {
      QPalette palette = saved;
      palette.setColor(QPalette::Base, QColor(32, 32, 40));
      palette.setColor(QPalette::Text, Qt::white);
      QApplication::setPalette(palette);
    }
    MainWindow f;
    QVERIFY(f.Ready());
    QTest::mouseMove(f.canvas, QPoint(f.canvas->width() / 3, f.canvas->height() / 3));
    QVERIFY(f.kursor->isVisible());
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));

    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "png")
                           .convertToFormat(QImage::Format_RGB32);
    f.kursor->hide();
    const QImage grab = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), grab.size());
    QCOMPARE(png.size(), f.canvas->size() * f.canvas->devicePixelRatioF());
    QVERIFY(png == grab);
    const Picture picture(*f.window);
    QCOMPARE(png.pixel(picture.Column(0.5), picture.Row(-2.5)), kWhite);

    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF().size(), QSizeF(f.canvas->size()));
    QVERIFY(svg.contains("<polyline"));
    QVERIFY(svg.contains("#ff0000"));
    QApplication::setPalette(saved);
  }

  // The format by the name's extension, one of the three or one the image
  // writer knows, else by the filter; the name itself is the dialog's.
  void formatFor_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("format");
    const int png = int(picture::Format::Png);
    const int svg = int(picture::Format::Svg);
    const int pdf = int(picture::Format::Pdf);
    const int image = int(picture::Format::Image);
    QTest::newRow("png by name") << "a.png" << svg << png;
    QTest::newRow("svg in capitals") << "a.SVG" << png << svg;
    QTest::newRow("mixed case pdf") << "a.Pdf" << png << pdf;
    QTest::newRow("no extension, svg filter") << "a" << svg << svg;
    QTest::newRow("jpeg by name, pdf filter") << "a.jpg" << pdf << image;
    QTest::newRow("bmp in capitals") << "a.BMP" << svg << image;
    QTest::newRow("unknown extension, pdf filter") << "a.txt" << pdf << pdf;
    QTest::newRow("a dot in the folder") << "dir.svg/a" << png << png;
  }
  void formatFor() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(int, format);
    const QStringList filters = picture::Filters();
    QCOMPARE(filters.size(), 3);
    QCOMPARE(int(picture::FormatFor(name, filters.at(filter))), format);
    QCOMPARE(picture::SuffixOf(filters.at(filter)), QStringList({"png", "svg", "pdf"}).at(filter));
  }

  // The real dialog, a name typed without extension: the chosen filter's is
  // added before the dialog looks for the file, so an existing one is asked
  // about; a new name is not.
  void saveDialogAsksBeforeReplacing_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked");
    QTest::newRow("png filter, pic1.png exists") << 0 << "pic1"
                                                 << "pic1.png" << true;
    QTest::newRow("svg filter, pic1.svg is new") << 1 << "pic1"
                                                 << "pic1.svg" << false;
    QTest::newRow("typed with its extension") << 1 << "pic1.png"
                                              << "pic1.png" << true;
    QTest::newRow("pdf filter, pic1.pdf is new") << 2 << "pic1"
                                                 << "pic1.pdf" << false;
  }
  void saveDialogAsksBeforeReplacing() {
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    {
      QFile earlier(dir.filePath(QStringLiteral("pic1.png")));
      QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    }
    const QStringList filters = picture::Filters();
    const auto dialog = MakePictureSaveDialog(nullptr, dir.filePath(picture::kDefaultFileName),
                                              filters, filters.front());
    dialog->selectNameFilter(filters.at(filter));
    // What the user does when choosing a filter in the list.
    emit dialog->filterSelected(filters.at(filter));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    // The first question is answered No: the dialog stays for another name.
    int questions = 0;
    QString question;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      question = box->text();
      ++questions;
      box->button(questions == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    answer.start(1);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(questions, asked ? 1 : 0);
    if (asked) {
      QVERIFY2(question.contains(QStringLiteral("pic1.png")), qPrintable(question));
      QVERIFY(dialog->isVisible());
      QTest::keyClick(name, Qt::Key_Return);
      QCOMPARE(questions, 2);
    }
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->selectedFiles(), QStringList{dir.filePath(chosen)});
    QCOMPARE(dialog->selectedNameFilter(), filters.at(filter));
  }

  // A name whose extension the image writer knows is written in that
  // format under that name, and the status line says so.
  void saveInTheWritersFormats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpeg") << "pic5.jpg" << QByteArray("jpeg");
    QTest::newRow("bmp") << "pic5.BMP" << QByteArray("bmp");
    QTest::newRow("webp") << "pic5.webp" << QByteArray("webp");
  }
  void saveInTheWritersFormats() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    if (!QImageWriter::supportedImageFormats().contains(format))
      QSKIP("this Qt has no writer for the format");
    MainWindow f;
    QVERIFY(f.Ready());
    QTemporaryDir dir;
    AnsweredDialogs dialogs;
    dialogs.fileName = dir.filePath(name);
    dialogs.filter = picture::Filters().at(2);  // the PDF's filter: the name decides
    f.window->SetPictureDialogs(&dialogs);
    MessageBoxAnswer box;
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    f.window->SetPictureDialogs(nullptr);
    QCOMPARE(box.Shown(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    QImageReader reader(dialogs.fileName);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), f.canvas->size() * f.canvas->devicePixelRatioF() * 2);
    QCOMPARE(f.status->text(), QStringLiteral("Рисунок сохранён: ") + name);
  }

  // Each format through the dialog, with its sizes: PNG at twice the pixels,
  // SVG at the area's size with curves as lines, PDF at 1 cm a unit.
  void save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("points");  // BestVid_check
    QTest::newRow("png") << "график.png" << true;
    QTest::newRow("svg, points") << "график.svg" << true;
    QTest::newRow("svg, segments") << "график.svg" << false;
    QTest::newRow("pdf") << "график.PDF" << true;
  }
  void save() {
    QFETCH(QString, name);
    QFETCH(bool, points);
    MainWindow f;
    QVERIFY(f.Ready());
    if (!points) f.bestVid->click();
    QTemporaryDir dir;
    AnsweredDialogs dialogs;
    dialogs.fileName = dir.filePath(name);
    f.window->SetPictureDialogs(&dialogs);
    MessageBoxAnswer box;
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    f.window->SetPictureDialogs(nullptr);
    QCOMPARE(box.Shown(), 0);
    QCOMPARE(f.status->text(), QStringLiteral("Рисунок сохранён: ") + name);
    QCOMPARE(dialogs.suggested, picture::kDefaultFileName);
    QCOMPARE(dialogs.filters, picture::Filters());
    QFile file(dialogs.fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    const QSize pixels = f.canvas->size() * f.canvas->devicePixelRatioF();

    if (name.endsWith(".png")) {
      const QImage image = QImage::fromData(bytes, "png");
      QCOMPARE(image.size(), pixels * 2);
      QVERIFY(!Extent(image, IsRed).isEmpty());
      QVERIFY(!Extent(image, IsGrid).isEmpty());
    } else if (name.endsWith(".svg")) {
      QSvgRenderer renderer(bytes);
      QVERIFY(renderer.isValid());
      QCOMPARE(renderer.viewBoxF().size(), QSizeF(f.canvas->size()));
      QVERIFY(!bytes.contains("<image"));
      // The curve is one line through its samples, not thousands of dots.
      const qsizetype lines = bytes.count("<polyline");
      QVERIFY2(lines >= 3 && lines < 100, qPrintable(QString::number(lines)));
      QVERIFY(bytes.contains("#ff0000"));
    } else {
      QVERIFY(bytes.startsWith("%PDF"));
      const auto page = RenderPdf(dialogs.fileName, dir);
      if (!page) QSKIP("pdftoppm (Debian package poppler-utils) is not installed");
      QVERIFY(!page->isNull());
      const QRect grid = Extent(*page, IsGrid);
      const ViewState& s = f.State();
      const double width = (double(s.Xmax) + s.XDop - (double(s.Xmin) - s.XDop)) * kPixelsPerCm;
      const double height = (double(s.Ymax) - s.Ymin) * kPixelsPerCm;
      QVERIFY2(std::abs(grid.height() - height) <= kPageTolerance,
               qPrintable(QString::number(grid.height())));
      QVERIFY2(std::abs(grid.width() - width) <= kPageTolerance,
               qPrintable(QString::number(grid.width())));
      QVERIFY(!Extent(*page, IsRed, grid).isEmpty());
    }
  }

  // The PDF's page at any scale: one unit to the centimetre only while the
  // plot is then at least 8 cm, else the plot fitted to the page's width
  // (A4, 15 mm margins: 18 cm); never a dot or nothing. Its title is the
  // drawn formulas, its creator the program.
  void pdfAtScales_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("cm");  // the plot's width and height on the page
    QTest::newRow("1E-30") << "1E-30" << 18.0;
    QTest::newRow("0.1") << "0.1" << 18.0;
    QTest::newRow("1") << "1" << 18.0;
    QTest::newRow("10") << "10" << 10.0;
  }
  void pdfAtScales() {
    QFETCH(QString, scale);
    QFETCH(double, cm);
    MainWindow f;
    QVERIFY(f.Ready());
    f.add->click();
    f.Formula(QStringLiteral("x/2"));
    RetypeField(f.scale, scale);
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, scale.toFloat());
    QTemporaryDir dir;
    AnsweredDialogs dialogs;
    dialogs.fileName = dir.filePath(QStringLiteral("график.pdf"));
    f.window->SetPictureDialogs(&dialogs);
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    f.window->SetPictureDialogs(nullptr);

    const QString said = PdfInfo(dialogs.fileName);
    if (said.isEmpty()) QSKIP("pdfinfo (Debian package poppler-utils) is not installed");
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Title: +Sin\\(x\\); x/2\n"))),
             qPrintable(said));
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Creator: +Плотикс\n"))),
             qPrintable(said));
    // A4 in points, as pdfinfo rounds them.
    QVERIFY2(said.contains(QRegularExpression(
                 QStringLiteral("Page size: +59[56][.\\d]* x 84[12][.\\d]* pts"))),
             qPrintable(said));

    const auto page = RenderPdf(dialogs.fileName, dir);
    QVERIFY(page && !page->isNull());
    // The axes run through the whole plot at every scale.
    const QRect plot = Extent(*page, [](QRgb p) { return qGray(p) < 235; });
    const double expected = cm * kPixelsPerCm;
    QVERIFY2(std::abs(plot.width() - expected) <= kPageTolerance &&
                 std::abs(plot.height() - expected) <= kPageTolerance,
             qPrintable(QStringLiteral("%1 x %2").arg(plot.width()).arg(plot.height())));
    // Centred across the page, at its top margin.
    QVERIFY(std::abs(plot.center().x() - page->width() / 2) <= kPageTolerance);
    QVERIFY(std::abs(plot.top() - 1.5 * kPixelsPerCm) <= kPageTolerance);
    QVERIFY(!Extent(*page, IsRed, plot).isEmpty());
    QVERIFY(!Extent(*page, IsPurple, plot).isEmpty());
  }

  // A file that cannot be written: a message naming it, and nothing left.
  void saveFails_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file in the folder's place") << "file";
  }
  void saveFails() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const bool readOnly = folder == "read-only";
    const QString file = dir.filePath(QStringLiteral("file"));
    if (folder == "file") {
      QFile placeholder(file);
      QVERIFY(placeholder.open(QIODevice::WriteOnly));
    }
    folder = dir.filePath(folder);
    if (readOnly) {
      // A picture saved before, which the failed save must leave alone.
      folder = dir.path();
      QFile earlier(dir.filePath(QStringLiteral("график.png")));
      QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
      earlier.close();
      QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
      QFile probe(dir.filePath(QStringLiteral("probe")));
      if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("this user may write into read-only folders");
      }
    }
    MainWindow f;
    QVERIFY(f.Ready());
    AnsweredDialogs dialogs;
    dialogs.fileName = QDir(folder).filePath(QStringLiteral("график.png"));
    f.window->SetPictureDialogs(&dialogs);
    MessageBoxAnswer box;
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+S")));
    f.window->SetPictureDialogs(nullptr);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(box.Shown(), 1);
    QCOMPARE(box.Title(), QStringLiteral("Сохранить рисунок"));
    QVERIFY2(box.Text().startsWith(QStringLiteral("Не удалось сохранить рисунок в файл «")),
             qPrintable(box.Text()));
    QVERIFY(box.Text().contains(QDir::toNativeSeparators(dialogs.fileName)));
    QCOMPARE(f.status->text(), QStringLiteral("Помощь - [F1]"));
    QDir(dir.path()).remove(QStringLiteral("file"));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (readOnly) {
      QCOMPARE(left, QStringList{QStringLiteral("график.png")});
      QFile earlier(dialogs.fileName);
      QVERIFY(earlier.open(QIODevice::ReadOnly));
      QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    } else {
      QVERIFY(left.isEmpty());
    }
  }

  // The page through a PDF printer: the plot at 1 cm a unit, the ticked
  // formulas under it in their colours.
  void print() {
    MainWindow f;
    QVERIFY(f.Ready());
    f.add->click();
    RetypeField(f.field, QStringLiteral("x^2/4"));
    PressEnter(f.field);
    QTemporaryDir dir;
    AnsweredDialogs dialogs;
    dialogs.printTo = dir.filePath(QStringLiteral("печать.pdf"));
    f.window->SetPictureDialogs(&dialogs);
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+P")));
    f.window->SetPictureDialogs(nullptr);
    QCOMPARE(dialogs.printAsked, 1);
    const auto page = RenderPdf(dialogs.printTo, dir);
    if (!page) QSKIP("pdftoppm (Debian package poppler-utils) is not installed");
    QVERIFY(!page->isNull());
    const QRect grid = Extent(*page, IsGrid);
    QVERIFY2(std::abs(grid.height() - 10 * kPixelsPerCm) <= kPageTolerance,
             qPrintable(QString::number(grid.height())));
    // The current formula in red under the plot, the other in purple.
    const QRect below(0, grid.bottom() + 1, page->width(), page->height() - grid.bottom() - 1);
    const QRect red = Extent(*page, IsRed, below);
    const QRect purple = Extent(*page, IsPurple, below);
    QVERIFY(!red.isEmpty());
    QVERIFY(!purple.isEmpty());
    // Both start at the plot's left edge, give or take a letter's bearing.
    const int bearing = kPixelsPerCm / 10;
    QVERIFY2(red.left() >= grid.left() - kPageTolerance && red.left() <= grid.left() + bearing,
             qPrintable(QStringLiteral("%1 %2").arg(red.left()).arg(grid.left())));
    QVERIFY(purple.left() >= grid.left() - kPageTolerance &&
            purple.left() <= grid.left() + bearing);
    const QString text = PdfText(dialogs.printTo);
    QVERIFY2(text.contains(QStringLiteral("Sin(x)")) && text.contains(QStringLiteral("x^2/4")),
             qPrintable(text));
    // The printed document is titled by its formulas, made by the program.
    const QString said = PdfInfo(dialogs.printTo);
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Title: +Sin\\(x\\); x\\^2/4\n"))),
             qPrintable(said));
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Creator: +Плотикс\n"))),
             qPrintable(said));
  }

  // The SVG drawn at the area's size covers the screen's curve pixel for
  // pixel, give or take one, and draws no curve where the screen has none:
  // the same gaps, in either mode and width.
  void svgFollowsTheScreen_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("bold");
    for (const char* formula : {"Sin(x)", "Tg(x)", "Sqr(x)*Sin(1/x)"}) {
      for (const bool points : {true, false}) {
        for (const bool bold : {false, true}) {
          QTest::addRow("%s, %s, %s", formula, points ? "points" : "segments",
                        bold ? "bold" : "thin")
              << formula << points << bold;
        }
      }
    }
  }
  void svgFollowsTheScreen() {
    QFETCH(QString, formula);
    QFETCH(bool, points);
    QFETCH(bool, bold);
    MainWindow f;
    QVERIFY(f.Ready());
    RetypeField(f.field, formula);
    PressEnter(f.field);
    if (!points) f.bestVid->click();
    if (bold) f.linii->click();
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QImage screen = f.canvas->RetainedImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(screen.size(), QImage::Format_RGB32);
    drawn.fill(kWhite);
    {
      QPainter painter(&drawn);
      QSvgRenderer(data->data(QStringLiteral("image/svg+xml"))).render(&painter);
    }
    const auto reddish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 170 && qBlue(p) < 170; };
    const auto near = [](const QImage& image, int c, int r, int reach, auto test) {
      for (int dr = -reach; dr <= reach; ++dr) {
        for (int dc = -reach; dc <= reach; ++dc) {
          if (image.rect().contains(c + dc, r + dr) && test(image.pixel(c + dc, r + dr)))
            return true;
        }
      }
      return false;
    };
    const int reach = bold ? 2 : 1;
    int missed = 0;
    int extra = 0;
    int red = 0;
    for (int r = 0; r < screen.height(); ++r) {
      for (int c = 0; c < screen.width(); ++c) {
        if (IsRed(screen.pixel(c, r))) {
          ++red;
          if (!near(drawn, c, r, reach, reddish)) ++missed;
        }
        if (IsRed(drawn.pixel(c, r)) && !near(screen, c, r, reach + 1, IsRed)) ++extra;
      }
    }
    QVERIFY(red > 0);
    QVERIFY2(missed == 0 && extra == 0,
             qPrintable(
                 QString("%1 of %2 red pixels missed, %3 extra").arg(missed).arg(red).arg(extra)));
  }

  // One unit to the centimetre where the page has room and the plot is then
  // at least 8 cm, else as large as fits; centred across, at the top, clear
  // of the room kept below.
  void placeOnPage_data() {
    QTest::addColumn<float>("half");  // the view runs from -half to half on both axes
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<double>("below");
    QTest::addColumn<QRectF>("place");
    QTest::newRow("fits") << 5.0f << QSizeF(2000, 3000) << 0.0 << QRectF(500, 0, 1000, 1000);
    QTest::newRow("fits exactly") << 10.0f << QSizeF(2000, 3000) << 0.0 << QRectF(0, 0, 2000, 2000);
    QTest::newRow("too wide") << 20.0f << QSizeF(2000, 3000) << 0.0 << QRectF(0, 0, 2000, 2000);
    QTest::newRow("too tall with the list")
        << 5.0f << QSizeF(2000, 1500) << 600.0 << QRectF(550, 0, 900, 900);
    QTest::newRow("4 cm: fitted") << 2.0f << QSizeF(2000, 3000) << 0.0 << QRectF(0, 0, 2000, 2000);
    QTest::newRow("8 cm: a unit a cm")
        << 4.0f << QSizeF(2000, 3000) << 0.0 << QRectF(600, 0, 800, 800);
    QTest::newRow("1E-30: fitted")
        << 1e-30f << QSizeF(2000, 3000) << 0.0 << QRectF(0, 0, 2000, 2000);
    QTest::newRow("no span left: fitted")
        << 0.0f << QSizeF(2000, 1500) << 500.0 << QRectF(500, 0, 1000, 1000);
  }
  void placeOnPage() {
    QFETCH(float, half);
    QFETCH(QSizeF, page);
    QFETCH(double, below);
    QFETCH(QRectF, place);
    PlotPicture picture;
    picture.frame = WorldFrame(-half, half, half, -half, 400, 400);
    QCOMPARE(picture::PlaceOnPage(picture, page, kPixelsPerCm, below), place);
  }

  // A list longer than the page goes on over the next pages.
  void longListGoesOn() {
    std::vector<picture::PrintedFormula> formulas;
    for (int i = 0; i < 120; ++i) formulas.push_back({QString("x+%1").arg(i), kPurple});
    PlotPicture picture;
    picture.frame = WorldFrame(-5.0f, 5.0f, 5.0f, -5.0f, 400, 400);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("список.pdf"));
    {
      QPdfWriter writer(pdf);
      QVERIFY(picture::PaintPages(writer, picture, formulas));
    }
    const QString text = PdfText(pdf);
    if (text.isEmpty()) QSKIP("pdftotext (Debian package poppler-utils) is not installed");
    QVERIFY(text.contains(QStringLiteral("x+0")) && text.contains(QStringLiteral("x+119")));
    QVERIFY2(text.count(u'\f') >= 2,
             qPrintable(text));  // pdftotext ends each page with a form feed
  }

  // The recording of the renderer's calls: segments that follow each other
  // make one line; points join while closer than the gap; a new curve, a
  // colour or a jump starts a new line; far ends are cut.
  void tracer() {
    const WorldFrame frame(0.0f, 10.0f, 10.0f, 0.0f, 100, 100);  // 10 pixels a unit
    PlotTracer tracer(frame, 1.0);
    tracer.DrawLine(1, 1, 2, 2, kRed);
    tracer.DrawLine(2, 2, 3, 1, kRed);
    tracer.DrawLine(3, 1, 4, 1, kPurple);
    tracer.DrawLine(4, 1, 5, 1e30f, kPurple);
    PointTrail trail;
    const std::vector<float> xs = {1.0f, 1.05f, 1.1f, 1.5f, 1.55f};
    const std::vector<float> ys = {5.0f, 5.0f, 5.0f, 5.0f, 5.0f};
    tracer.SetPoints(xs, ys, kRed, trail);
    PointTrail next;
    tracer.SetPoints(std::span(xs).last(1), std::span(ys).last(1), kPurple, next);
    const std::vector<TracedLine>& lines = tracer.Lines();
    QCOMPARE(lines.size(), std::size_t{5});
    QCOMPARE(lines[0].at, (QPolygonF{{10, 90}, {20, 80}, {30, 90}}));
    QCOMPARE(lines[1].at.size(), 3);
    QVERIFY(!lines[1].points);
    QVERIFY(lines[1].at.back().y() < 0.0 && lines[1].at.back().y() >= -20.0);  // cut above the area
    QVERIFY(Near(lines[2].at, QPolygonF{{10, 50}, {10.5, 50}, {11, 50}}));
    QVERIFY(lines[2].points);
    QVERIFY(Near(lines[3].at, QPolygonF{{15, 50}, {15.5, 50}}));
    QCOMPARE(lines[4].colour, kPurple);
    QCOMPARE(lines[4].at.size(), 1);
  }
};

QTEST_MAIN(MainPictureTest)
#include "main_picture_test.moc"
