// The mark of a found point: set by the context menu's commands and by the
// point-value dialog, painted over Picture1 in the current formula's
// colour, anchored to its world point through pans, and gone again on the
// changes that make it stale.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/plot/FoundMark.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

const QStringList kMaximum{"maxF_mnu"};
const QStringList kMinimum{"minF_mnu"};
const QStringList kAxis{"Peresechenie_mnu", "Other1_mnu_0"};

constexpr double kPi = std::numbers::pi;

// What the overlay added to the picture: the pixels where Picture1 with its
// children differs from its image alone, the readout's place left out.
struct Overlay {
  std::vector<QPoint> pixels;
  std::vector<QRgb> colours;

  // The pixels within `reach` of the centre, as a box.
  QRect BoxNear(QPointF centre, double reach) const {
    QRect box;
    for (const QPoint& p : pixels) {
      if (std::hypot(p.x() + 0.5 - centre.x(), p.y() + 0.5 - centre.y()) <= reach) {
        box |= QRect(p, QSize(1, 1));
      }
    }
    return box;
  }
  // Every pixel within `reach` of the centre has the colour.
  bool AllNear(QPointF centre, double reach, QRgb colour) const {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const QPoint& p = pixels[i];
      if (std::hypot(p.x() + 0.5 - centre.x(), p.y() + 0.5 - centre.y()) <= reach &&
          colours[i] != colour) {
        return false;
      }
    }
    return true;
  }
  // The box of the pixels further than `reach` from the centre: the label.
  QRect BoxBeyond(QPointF centre, double reach) const {
    QRect box;
    for (const QPoint& p : pixels) {
      if (std::hypot(p.x() + 0.5 - centre.x(), p.y() + 0.5 - centre.y()) > reach) {
        box |= QRect(p, QSize(1, 1));
      }
    }
    return box;
  }
};

struct Fixture : MainWindow {
  Mouse mouse{canvas};
  QPointer<Chastnoe_frm> dialog;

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

  const FoundMarkView* View() const { return window->findChild<FoundMarkView*>("FoundMark"); }
  const std::optional<FoundMark>& Mark() const { return View()->Mark(); }

  // The device pixel of a world point in the frame of the last drawing.
  QPointF PixelOf(double x, double y) const {
    return {canvas->World().PixelX(x), canvas->World().PixelY(y)};
  }
  double Scale() const { return canvas->devicePixelRatioF(); }
  double RingReach() const { return (kFoundMarkRadius + 3.0) * Scale(); }

  Overlay Added() const {
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& image = canvas->ShownImage();
    const double dpr = Scale();
    QRect readout;
    if (kursor->isVisible()) {
      const QRect g = kursor->geometry();
      readout = QRect(QPoint(static_cast<int>(g.x() * dpr), static_cast<int>(g.y() * dpr)),
                      QSize(static_cast<int>(std::ceil(g.width() * dpr)) + 1,
                            static_cast<int>(std::ceil(g.height() * dpr)) + 1));
    }
    Overlay overlay;
    const int w = std::min(shown.width(), image.width());
    const int h = std::min(shown.height(), image.height());
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const QRgb a = shown.pixel(c, r) | 0xff000000u;
        const QRgb b = image.pixel(c, r) | 0xff000000u;
        if (a != b && !readout.contains(c, r)) {
          overlay.pixels.emplace_back(c, r);
          overlay.colours.push_back(a);
        }
      }
    }
    return overlay;
  }

  // The ring is drawn, centred on the world point, in red.
  bool RingAt(double x, double y, QString* why) const {
    const QPointF point = PixelOf(x, y);
    const Overlay overlay = Added();
    const QRect ring = overlay.BoxNear(point, RingReach());
    const double tolerance = 1.5 * Scale();
    if (ring.isEmpty()) {
      *why = "no ring";
      return false;
    }
    const QPointF middle((ring.left() + ring.right() + 1) / 2.0,
                         (ring.top() + ring.bottom() + 1) / 2.0);
    if (std::fabs(middle.x() - point.x()) > tolerance ||
        std::fabs(middle.y() - point.y()) > tolerance ||
        ring.width() < 2 * kFoundMarkRadius * Scale() ||
        ring.height() < 2 * kFoundMarkRadius * Scale()) {
      *why = QString("ring box %1,%2 %3x%4 around %5,%6")
                 .arg(ring.x())
                 .arg(ring.y())
                 .arg(ring.width())
                 .arg(ring.height())
                 .arg(point.x())
                 .arg(point.y());
      return false;
    }
    if (!overlay.AllNear(point, RingReach(), kRed)) {
      *why = "a ring pixel is not red";
      return false;
    }
    if (overlay.BoxBeyond(point, RingReach()).isEmpty()) {
      *why = "no label";
      return false;
    }
    return true;
  }
  bool Unmarked() const { return !Mark() && Added().pixels.empty(); }

  bool OpenDialog() {
    QTest::mouseClick(chastnoe, Qt::LeftButton);
    dialog = window->findChild<Chastnoe_frm*>();
    return dialog && dialog->isVisible() && QTest::qWaitForWindowExposed(dialog);
  }
};

struct ViewEdges {
  float xmin, ymin, xmax, ymax, xdop, mas;
  explicit ViewEdges(const ViewState& s)
      : xmin(s.Xmin), ymin(s.Ymin), xmax(s.Xmax), ymax(s.Ymax), xdop(s.XDop), mas(s.Mas) {}
  bool operator==(const ViewEdges&) const = default;
};

}  // namespace

class FoundMarkTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(kPointLocale); }
  void cleanup() { QLocale::setDefault(kPointLocale); }

  void commandMarks_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("maximum, points") << kPointLocale << kMaximum << 0.0f << 3.0f << true << false
                                     << kPi / 2 << 1.0 << "Максимум: X = 1.57080; Y = 1.00000"
                                     << "(1.57080; 1.00000)";
    QTest::newRow("maximum, bold lines")
        << kPointLocale << kMaximum << 0.0f << 3.0f << false << true << kPi / 2 << 1.0
        << "Максимум: X = 1.57080; Y = 1.00000"
        << "(1.57080; 1.00000)";
    QTest::newRow("minimum, lines, comma locale")
        << kCommaLocale << kMinimum << -3.0f << 0.0f << false << false << -kPi / 2 << -1.0
        << "Минимум: X = -1,57080; Y = -1,00000"
        << "(-1,57080; -1,00000)";
    QTest::newRow("crossing, bold points")
        << kPointLocale << kAxis << 3.0f << 4.0f << true << true << kPi << 0.0
        << "Пересечение с Осью  X: X = 3.14159; Y = 0.00000"
        << "(3.14159; 0.00000)";
  }
  void commandMarks() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, path);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(bool, points);
    QFETCH(bool, bold);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, status);
    QFETCH(QString, label);
    QLocale::setDefault(locale);
    Fixture f;
    QVERIFY(f.Ready());
    if (!points) QTest::mouseClick(f.bestVid, Qt::LeftButton);
    if (bold) QTest::mouseClick(f.linii, Qt::LeftButton);
    QVERIFY(f.Unmarked());
    const ViewEdges before(f.State());
    QVERIFY(f.Select(a, b, path));
    // The status line and the view are those of the command alone.
    QCOMPARE(f.status->text(), status);
    QVERIFY(ViewEdges(f.State()) == before);
    QVERIFY(f.Mark().has_value());
    QVERIFY(std::fabs(f.Mark()->x - x) < 1e-4);
    QVERIFY(std::fabs(f.Mark()->y - y) < 1e-4);
    QCOMPARE(f.Mark()->label, label);
    QString why;
    QVERIFY2(f.RingAt(f.Mark()->x, f.Mark()->y, &why), qPrintable(why));
  }

  void dialogMarks() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.OpenDialog());
    auto* text1 = f.dialog->findChild<QLineEdit*>("Text1");
    auto* command2 = f.dialog->findChild<QPushButton*>("Command2");
    QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text1, "2");
    QTest::mouseClick(command2, Qt::LeftButton);
    const double y = static_cast<float>(std::sin(2.0));
    QVERIFY(f.Mark().has_value());
    QCOMPARE(f.Mark()->x, 2.0);
    QVERIFY(std::fabs(f.Mark()->y - y) < 1e-6);
    QCOMPARE(f.Mark()->label, QStringLiteral("(2.00000; 0.90930)"));
    // Centred on the point, as before, and marked there.
    QCOMPARE(f.State().Xmin + f.State().Mas / 2, 2.0f);
    QString why;
    QVERIFY2(f.RingAt(2.0, y, &why), qPrintable(why));
  }

  // The mark stays on its world point: during the drag (drawn with
  // segments, straight to the screen) and after it.
  void markFollowsThePan() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
    const double x = f.Mark()->x;
    const double y = f.Mark()->y;
    const QPointF from = f.mouse.At(-2.0f, -2.0f);
    f.mouse.Press(Qt::LeftButton, from);
    f.mouse.Move(from + QPointF(30, 20));
    QVERIFY(!f.canvas->Persistent());
    QString why;
    QVERIFY2(f.RingAt(x, y, &why), qPrintable("during the drag: " + why));
    f.mouse.Move(from + QPointF(-60, 45));
    f.mouse.Release(Qt::LeftButton, from + QPointF(-60, 45));
    QVERIFY(f.State().Xmin > -4.0f);  // the view did move
    QVERIFY2(f.RingAt(x, y, &why), qPrintable("after the drag: " + why));
    // Panned out of sight: no ring and no label left anywhere.
    f.mouse.Drag(Qt::LeftButton, f.mouse.At(4.0f, 0.0f), f.mouse.At(-4.0f, 0.0f), 2);
    f.mouse.Drag(Qt::LeftButton, f.mouse.At(4.0f, 0.0f), f.mouse.At(-4.0f, 0.0f), 2);
    QVERIFY(f.Mark().has_value());
    QVERIFY(f.Added().pixels.empty());
  }

  // The label stands on a backing of the plot's background with an outline
  // in the curve's colour: inside it only the red of the digits, blended
  // into white, and no pixel of the grid, the axes or another curve that
  // runs under it.
  void labelHasABacking_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<bool>("bold");
    QTest::newRow("maximum, over the grid line x = 2") << kMaximum << 0.0f << 3.0f << false;
    QTest::newRow("crossing, over the grid line x = 4, bold") << kAxis << 3.0f << 4.0f << true;
  }
  void labelHasABacking() {
    QFETCH(QStringList, path);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(bool, bold);
    Fixture f;
    QVERIFY(f.Ready());
    // A purple curve through the label's place too.
    f.AddFormula(QStringLiteral("0,6"));
    f.list->setCurrentRow(0);
    if (bold) QTest::mouseClick(f.linii, Qt::LeftButton);
    QVERIFY(f.Select(a, b, path));
    QVERIFY(f.Mark().has_value());
    const QPointF centre = f.PixelOf(f.Mark()->x, f.Mark()->y);
    const QRect box = f.Added().BoxBeyond(centre, f.RingReach());
    QVERIFY(!box.isEmpty());
    const QImage shown = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& image = f.canvas->ShownImage();
    // Something of the plot ran under the label, or the test shows nothing.
    int covered = 0;
    const int outline = static_cast<int>(std::max(1.0, std::round(f.Scale())));
    for (int r = box.top(); r <= box.bottom(); ++r) {
      for (int c = box.left(); c <= box.right(); ++c) {
        const QRgb p = shown.pixel(c, r);
        const bool edge = r < box.top() + outline || r > box.bottom() - outline ||
                          c < box.left() + outline || c > box.right() - outline;
        if (edge) {
          QVERIFY2(p == (kRed | 0xff000000u),
                   qPrintable(QString("outline at %1,%2").arg(c).arg(r)));
          continue;
        }
        covered += (image.pixel(c, r) | 0xff000000u) != 0xffffffffu ? 1 : 0;
        const bool redOnWhite = qRed(p) == 255 && std::abs(qGreen(p) - qBlue(p)) <= 2;
        QVERIFY2(redOnWhite, qPrintable(QString("pixel %1,%2 is #%3")
                                            .arg(c)
                                            .arg(r)
                                            .arg(p & 0xffffffu, 6, 16, QChar(u'0'))));
      }
    }
    QVERIFY(covered > 0);
  }

  // Near the top right corner the label turns to the lower left, whole.
  void labelStaysInside() {
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula("x");
    QVERIFY(f.Select(4.0f, 4.9f, kMaximum));
    QVERIFY(f.Mark().has_value());
    const QPointF centre = f.PixelOf(f.Mark()->x, f.Mark()->y);
    const QRect label = f.Added().BoxBeyond(centre, f.RingReach());
    QVERIFY(!label.isEmpty());
    QVERIFY(label.right() < centre.x());
    QVERIFY(label.top() > centre.y());
  }

  void removal_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("formula edited") << "edit";
    QTest::newRow("formula unticked") << "untick";
    QTest::newRow("formula deleted") << "delete";
    QTest::newRow("current entry changed") << "current";
    QTest::newRow("formula added") << "add";
    QTest::newRow("failed search") << "failed";
    QTest::newRow("search without a crossing") << "no crossing";
    QTest::newRow("no maximum at a pole") << "unbounded";
  }
  void removal() {
    QFETCH(QString, event);
    Fixture f;
    QVERIFY(f.Ready());
    f.AddFormula("Cos(x)");
    ClickEntry(f.list, 0);  // Sin(x) current
    QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
    QVERIFY(f.Mark().has_value());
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
    } else if (event == "failed") {
      f.Formula("Ln(x)");  // an edit alone would already take it away: mark anew
      QVERIFY(f.Select(1.0f, 3.0f, kMaximum));
      QVERIFY(f.Mark().has_value());
      QVERIFY(f.Select(-2.0f, 2.0f, kMaximum));
      QCOMPARE(f.status->text(), QStringLiteral("Ошибка при расчёте"));
    } else if (event == "no crossing") {
      QVERIFY(f.Select(1.0f, 2.0f, kAxis));
    } else if (event == "unbounded") {
      f.Formula("Tg(x)");
      QVERIFY(f.Select(0.0f, 1.0f, kMaximum));
      QVERIFY(f.Mark().has_value());
      QVERIFY(f.Select(1.0f, 2.0f, kMaximum));
      QCOMPARE(f.status->text(), QStringLiteral("Максимума нет: функция не ограничена сверху"));
    }
    QVERIFY(f.Unmarked());
  }

  // One mark at a time: the next search moves it, a redraw or a dismissed
  // menu keeps it.
  void oneMarkAtATime() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.Select(0.0f, 3.0f, kMaximum));
    QVERIFY(f.Select(-3.0f, 0.0f, kMinimum));
    QVERIFY(std::fabs(f.Mark()->x + kPi / 2) < 1e-4);
    const Overlay overlay = f.Added();
    QVERIFY(overlay.BoxNear(f.PixelOf(kPi / 2, 1.0), f.RingReach()).isEmpty());
    QString why;
    QVERIFY2(f.RingAt(-kPi / 2, -1.0, &why), qPrintable(why));
    QVERIFY(f.Select(0.0f, 3.0f, {}));
    QTest::mouseClick(f.setka, Qt::LeftButton);
    QVERIFY2(f.RingAt(-kPi / 2, -1.0, &why), qPrintable("after a redraw: " + why));
  }

  void labelBox_data() {
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QRectF>("box");
    // An area of 100 x 80 pixels, a label of 40 x 10, 8 pixels from the ring's centre.
    QTest::newRow("in the middle: above right") << QPointF(50, 40) << QRectF(58, 22, 40, 10);
    QTest::newRow("near the right edge: above left") << QPointF(80, 40) << QRectF(32, 22, 40, 10);
    QTest::newRow("near the top: below right") << QPointF(20, 5) << QRectF(28, 13, 40, 10);
    QTest::newRow("in the top right corner: below left") << QPointF(99, 1) << QRectF(51, 9, 40, 10);
    QTest::newRow("in the bottom left corner: above right")
        << QPointF(0, 79) << QRectF(8, 61, 40, 10);
    QTest::newRow("beyond the right edge: pushed inside")
        << QPointF(150, 40) << QRectF(60, 22, 40, 10);
  }
  void labelBox() {
    QFETCH(QPointF, centre);
    QFETCH(QRectF, box);
    QCOMPARE(FoundMarkLabelBox(QSizeF(100, 80), centre, QSizeF(40, 10), 8.0), box);
  }
};

QTEST_MAIN(FoundMarkTest)
#include "found_mark_test.moc"
