// Views at the ends of the single range: scales of 1E-30 and 1E30 and
// beyond, centred at the origin and at 1E20, reached through the scale
// field, the point-value dialog and runs of click zooms, with formulas whose
// values overflow. Every drawing must finish, draw what it can and leave the
// view's invariants intact.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <functional>

#include "tests/PlatformNotes.h"
#include "tests/PopupPicker.h"
#include "tests/WindowChecks.h"
#include "ui/common/NumberText.h"
#include "ui/main/ViewText.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/WorldFrame.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

namespace {

#ifdef PLOTIKS_SLOW_BUILD
constexpr std::chrono::milliseconds kStepBound{30'000};
#else
constexpr std::chrono::milliseconds kStepBound{5'000};
#endif

// Drawn in list order; the last one, x, is the current entry and red, and
// its diagonal is the curve every usable view must show.
const QStringList kFormulas = {"exp(x)", "hcos(x)", "x^x^x", "sin(x)", "x"};
const QString kDrawFailed = QStringLiteral("Ошибка при прорисовке графиков");
constexpr float kFar = 1e20f;
constexpr int kZoomInRun = 100;
constexpr int kZoomOutRun = 130;  // past the largest scale a single holds
constexpr int kCollapseRun = 20;  // from 1E15 at 1E20, far past the singles' spacing there
constexpr int kPopupSeed = 7;
constexpr int kDragPixels = 40;
// How close to the pointer a grabbed point must come back, as a share of Mas:
// far below a pixel.
constexpr double kGrabTolerance = 1e-5;
// The context menu's commands, as the items to click in the menu and its
// submenu.
const QList<QStringList> kCommands = {{"Максимум"}, {"Минимум"}, {"Пересечение с ", "Осью  X"}};

enum class Path {
  TypedTinyAtOrigin,         // the scale field: 1E-30 about the origin
  TypedHugeAtFarPoint,       // centred at 1E20 by the point-value dialog, then 1E30
  TypedTinyAtFarPoint,       // centred at 1E20, then 1E-30: the edges would coincide
  LeftClicksAtCentre,        // 100 left clicks at the centre of the plot
  RightClicks,               // 130 right clicks
  ClicksPastFarPointSpacing  // 1E15 at 1E20, then 20 left clicks at the centre
};

struct Fixture : MainWindow {
  checks::ViewInvariants view;
  QString fault;

  QPoint Centre() const { return QPoint(canvas->width() / 2, canvas->height() / 2); }

  // Runs one timed step and every check after it; keeps the first failure.
  bool Step(const QString& what, int edgeUpdates, const std::function<void()>& body) {
    QElapsedTimer clock;
    clock.start();
    body();
    QCoreApplication::processEvents();
    const qint64 ms = clock.elapsed();
    QString found;
    if (ms > kStepBound.count()) found = QString("took %1 ms").arg(ms);
    if (found.isEmpty()) found = view.Check(*this, edgeUpdates);
    if (found.isEmpty()) found = checks::SlotTableFault(*this);
    if (found.isEmpty()) found = checks::GestureFault(*this);
    if (found.isEmpty()) found = checks::DialogFault(*this);
    if (!found.isEmpty()) fault = what + ": " + found;
    return found.isEmpty();
  }

  bool Load() {
    for (int i = 0; i < kFormulas.size(); ++i) {
      if (!Step("formula " + kFormulas[i], 1, [&] {
            if (i > 0) QTest::mouseClick(add, Qt::LeftButton);
            RetypeField(field, kFormulas[i]);
            PressEnter(field);
          })) {
        return false;
      }
    }
    return true;
  }

  bool TypeScale(const QString& text) {
    return Step("scale " + text, 1, [&] {
      RetypeField(scale, text);
      PressEnter(scale);
    });
  }

  // Through the point-value dialog: the value of x at 1E20 is 1E20, and
  // Command2 centres the view on that point.
  bool CentreFar() {
    return Step(QStringLiteral("centre at 1E20 from the dialog"), 1, [&] {
      QTest::mouseClick(chastnoe, Qt::LeftButton);
      auto* dialog = window->findChild<Chastnoe_frm*>();
      if (!dialog) return;
      // The dialog fills its choice of formulas when it becomes active, as
      // a window system makes a window it shows.
      QCoreApplication::processEvents();
      if (QApplication::activeWindow() != dialog) QApplication::setActiveWindow(dialog);
      RetypeField(dialog->findChild<QLineEdit*>(QStringLiteral("Text1")), "1E20");
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")),
                        Qt::LeftButton);
      QTest::mouseClick(chastnoe, Qt::LeftButton);
    });
  }

  bool Clicks(Qt::MouseButton button, int count) {
    for (int i = 0; i < count; ++i) {
      if (!Step(QString("%1 click %2 of %3")
                    .arg(button == Qt::LeftButton ? "left" : "right")
                    .arg(i + 1)
                    .arg(count),
                1, [&] { QTest::mouseClick(canvas, button, {}, Centre()); })) {
        return false;
      }
    }
    return true;
  }

  bool Follow(Path path) {
    switch (path) {
      case Path::TypedTinyAtOrigin:
        return TypeScale("1E-30");
      case Path::TypedHugeAtFarPoint:
        return CentreFar() && TypeScale("1E30");
      case Path::TypedTinyAtFarPoint:
        return CentreFar() && TypeScale("1E-30");
      case Path::LeftClicksAtCentre:
        return Clicks(Qt::LeftButton, kZoomInRun);
      case Path::RightClicks:
        return Clicks(Qt::RightButton, kZoomOutRun);
      case Path::ClicksPastFarPointSpacing:
        return CentreFar() && TypeScale("1E15") && Clicks(Qt::LeftButton, kCollapseRun);
    }
    return false;
  }
};

}  // namespace

class ExtremeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { platform_notes::Mute(); }
  void cleanupTestCase() { platform_notes::Restore(); }

  void extremeView_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("points");
    QTest::addColumn<float>("mas");
    QTest::addColumn<float>("centre");       // on both axes
    QTest::addColumn<bool>("drawable");      // the edges still differ
    QTest::addColumn<bool>("curvesOnAxis");  // exp(x) and sin(x) lie on y = 0 at the left
    const float tiny = 1e-30f;
    const float huge = 1e30f;
    const float clickedIn = std::ldexp(10.0f, -kZoomInRun);
    const float largest = std::ldexp(10.0f, 124);  // 10 * 2^125 is beyond the singles
    // At 1E20 singles lie 2^43 apart: one halving of 1E15 leaves a step
    // that still moves x, the next would not.
    const float clickedFar = std::ldexp(1e15f, -1);
    for (const bool points : {true, false}) {
      const char* mode = points ? "points" : "segments";
      const auto row = [&](const char* name) {
        return &QTest::newRow(qPrintable(QString("%1, %2").arg(name, mode)));
      };
      *row("1E-30 typed at the origin")
          << int(Path::TypedTinyAtOrigin) << points << tiny << 0.0f << true << false;
      *row("1E30 typed at 1E20") << int(Path::TypedHugeAtFarPoint) << points << huge << kFar << true
                                 << true;
      // A typed scale whose edges would coincide counts as none: 10, whose
      // edges coincide at 1E20 too.
      *row("1E-30 typed at 1E20, edges would coincide: 10")
          << int(Path::TypedTinyAtFarPoint) << points << 10.0f << kFar << false << false;
      *row("100 left clicks") << int(Path::LeftClicksAtCentre) << points << clickedIn << 0.0f
                              << true << false;
      *row("130 right clicks, the last refused")
          << int(Path::RightClicks) << points << largest << 0.0f << true << true;
      *row("20 left clicks from 1E15 at 1E20, all but the first refused")
          << int(Path::ClicksPastFarPointSpacing) << points << clickedFar << kFar << true << false;
    }
  }

  void extremeView() {
    QFETCH(int, path);
    QFETCH(bool, points);
    QFETCH(float, mas);
    QFETCH(float, centre);
    QFETCH(bool, drawable);
    QFETCH(bool, curvesOnAxis);
    Fixture f;
    QVERIFY(f.Ready());
    if (!points) QTest::mouseClick(f.bestVid, Qt::LeftButton);
    QVERIFY2(f.Load(), qPrintable(f.fault));
    for (int i = 0; i < f.list->count(); ++i) {
      QVERIFY2(f.list->item(i)->checkState() == Qt::Checked, qPrintable(kFormulas[i]));
    }
    QVERIFY2(f.Follow(static_cast<Path>(path)), qPrintable(f.fault));

    const ViewState& s = f.State();
    QCOMPARE(s.Mas, mas);
    const double middle = (double(s.Xmin) + double(s.Xmax)) / 2.0;
    QVERIFY2(
        std::fabs(middle - double(centre)) <= double(mas) + checks::SingleSpacing(double(centre)),
        qPrintable(QString("the view is centred at %1").arg(middle)));
    if (drawable) {
      // The last drawing set the view's frame (GestureFault compares them)
      // and drew the diagonal; the status line may still show an earlier
      // failure, since a drawing that works does not touch it.
      const Picture picture(*f.window);
      const double quarter = double(s.Mas) / 4.0;
      const double cx = (double(s.Xmin) + double(s.Xmax)) / 2.0;
      const double cy = (double(s.Ymin) + double(s.Ymax)) / 2.0;
      QVERIFY(picture.ColourNear(cx - quarter, cy - quarter, kRed));
      QVERIFY(picture.ColourNear(cx + quarter, cy + quarter, kRed));
      if (curvesOnAxis) QVERIFY(picture.ColourNear(cx - quarter, 0.0, kPurple));
    } else {
      QCOMPARE(f.status->text(), kDrawFailed);
    }

    // The picture of this view: an SVG that parses, with the grid and the
    // curves in it when the view could be drawn.
    QGuiApplication::clipboard()->clear();
    QApplication::setActiveWindow(f.window.get());  // the far views come from the dialog
    QTest::keySequence(f.field, QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasImage());
    const QByteArray svg = copied->data(QStringLiteral("image/svg+xml"));
    QVERIFY(QSvgRenderer(svg).isValid());
    if (drawable) {
      // Drawn back at the area's size, it has the diagonal where the screen
      // has it, drawn as lines or, where its samples lie apart, as points.
      const Picture shown(*f.window);
      QImage drawn(shown.Image().size(), QImage::Format_RGB32);
      drawn.fill(qRgb(255, 255, 255));
      {
        QPainter painter(&drawn);
        QSvgRenderer(svg).render(&painter);
      }
      const auto redNear = [&](double x, double y) {
        for (int dc = -3; dc <= 3; ++dc) {
          for (int dr = -3; dr <= 3; ++dr) {
            const QPoint at(shown.Column(x) + dc, shown.Row(y) + dr);
            if (!drawn.rect().contains(at)) continue;
            const QRgb p = drawn.pixel(at);
            // A lone point of one pixel comes out as a pale smudge.
            if (qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40) return true;
          }
        }
        return false;
      };
      const double quarter = double(s.Mas) / 4.0;
      const double cx = (double(s.Xmin) + double(s.Xmax)) / 2.0;
      const double cy = (double(s.Ymin) + double(s.Ymax)) / 2.0;
      QVERIFY(redNear(cx - quarter, cy - quarter));
      QVERIFY(redNear(cx + quarter, cy + quarter));
    }

    // Pointer work at this scale. A view that cannot be drawn keeps the frame
    // of the last drawing, and the pointer reports positions in it.
    const QPoint at = f.Centre();
    const QPointF world = f.canvas->WorldAt(QPointF(at));
    QVERIFY2(f.Step(QStringLiteral("a move without a button"), 0,
                    [&] {
                      QMouseEvent move(QEvent::MouseMove, QPointF(at),
                                       QPointF(f.canvas->mapToGlobal(at)), Qt::NoButton,
                                       Qt::NoButton, Qt::NoModifier);
                      QCoreApplication::sendEvent(f.canvas, &move);
                    }),
             qPrintable(f.fault));
    QCOMPARE(f.kursor->text(), view_text::CoordinateText(SaturateToSingle(world.x()), s.Fmt) +
                                   " ; " +
                                   view_text::CoordinateText(SaturateToSingle(world.y()), s.Fmt));

    const QPoint to = at + QPoint(kDragPixels, kDragPixels);
    QVERIFY2(f.Step(QStringLiteral("a left drag"), 4,
                    [&] {
                      QTest::mousePress(f.canvas, Qt::LeftButton, {}, at);
                      QTest::mouseMove(f.canvas, at + QPoint(kDragPixels / 2, 0));
                      QTest::mouseMove(f.canvas, to);
                      QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, to);
                    }),
             qPrintable(f.fault));
    if (drawable) {
      // The grabbed point has followed the pointer, as closely as the
      // singles there let the edges follow it.
      const QPointF grabbed = f.canvas->WorldAt(QPointF(to));
      const double tolerance = double(s.Mas) * kGrabTolerance + checks::SingleSpacing(middle);
      QVERIFY(std::fabs(grabbed.x() - double(SaturateToSingle(world.x()))) <= tolerance);
      QVERIFY(std::fabs(grabbed.y() - double(SaturateToSingle(world.y()))) <= tolerance);
    }

    // Every command of the context menu on an interval of this scale.
    std::mt19937 random(kPopupSeed);
    PopupPicker picker(random);
    for (const QStringList& command : kCommands) {
      QVERIFY2(f.Step("a right drag, then " + command.join(" "), 0,
                      [&] {
                        QTest::mousePress(f.canvas, Qt::RightButton, {}, to);
                        QTest::mouseMove(f.canvas, at);
                        picker.ArmWith(command);
                        QTest::mouseRelease(f.canvas, Qt::RightButton, {}, at);
                        picker.Disarm();
                      }),
               qPrintable(f.fault));
      QVERIFY2(picker.ChosenSinceArm() == 1, qPrintable(command.join(" ")));
      QVERIFY(s.MenuDone);
      QVERIFY(!f.status->text().isEmpty());
    }
  }
};

QTEST_MAIN(ExtremeViewTest)
#include "extreme_view_test.moc"
