// Views at the ends of the single range: scales of 1E-30 and 1E30 and
// beyond, centred at the origin and at 1E20, reached through the scale
// field, the point-value dialog and runs of click zooms, with formulas whose
// values overflow. Every drawing must finish, draw what it can and leave the
// view's invariants intact.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <functional>

#include "tests/PlatformNotes.h"
#include "tests/PopupPicker.h"
#include "tests/WindowChecks.h"
#include "ui/common/NumberText.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/WorldFrame.h"
#include "ui/main/tests/MainWindowDriver.h"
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
constexpr int kCollapseRun = 20;  // from 1E15 at 1E20 to below the edges' spacing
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
  TypedTinyAtFarPoint,       // centred at 1E20, then 1E-30: the edges coincide
  LeftClicksAtCentre,        // 100 left clicks at the centre of the plot
  RightClicks,               // 130 right clicks
  ClicksPastFarPointSpacing  // 1E15 at 1E20, then 20 left clicks at the centre
};

struct Fixture {
  std::unique_ptr<Main_frm> window = OpenWindow();
  PlotCanvas* picture = window ? Control<PlotCanvas>(*window, "Picture1") : nullptr;
  QLineEdit* field = window ? Control<QLineEdit>(*window, "EnterF_txt") : nullptr;
  QLineEdit* scale = window ? Control<QLineEdit>(*window, "Mas_txt") : nullptr;
  QListWidget* list = window ? Control<QListWidget>(*window, "F_lst") : nullptr;
  QLabel* status = window ? Control<QLabel>(*window, "Status_lbl") : nullptr;
  QLabel* kursor = window ? Control<QLabel>(*window, "Kursor_lbl") : nullptr;
  QPushButton* add = window ? Control<QPushButton>(*window, "Add_cmnd") : nullptr;
  QPushButton* chastnoe = window ? Control<QPushButton>(*window, "Chastnoe_check") : nullptr;
  QToolButton* bestVid = window ? Control<QToolButton>(*window, "BestVid_check") : nullptr;
  checks::ViewInvariants view;
  QString fault;

  bool Ready() const {
    return window && picture && field && scale && list && status && kursor && add && chastnoe &&
           bestVid;
  }
  const ViewState& State() const { return window->State(); }
  QPoint Centre() const { return QPoint(picture->width() / 2, picture->height() / 2); }

  // Runs one timed step and every check after it; keeps the first failure.
  bool Step(const QString& what, int edgeUpdates, const std::function<void()>& body) {
    QElapsedTimer clock;
    clock.start();
    body();
    QCoreApplication::processEvents();
    const qint64 ms = clock.elapsed();
    QString found;
    if (ms > kStepBound.count()) found = QString("took %1 ms").arg(ms);
    if (found.isEmpty()) found = view.Check(*window, edgeUpdates);
    if (found.isEmpty()) found = checks::SlotTableFault(*window);
    if (found.isEmpty()) found = checks::GestureFault(*window);
    if (found.isEmpty()) found = checks::DialogFault(*window);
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
                1, [&] { QTest::mouseClick(picture, button, {}, Centre()); })) {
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
    const float collapsed = std::ldexp(1e15f, -kCollapseRun);
    for (const bool points : {true, false}) {
      const char* mode = points ? "points" : "segments";
      const auto row = [&](const char* name) {
        return &QTest::newRow(qPrintable(QString("%1, %2").arg(name, mode)));
      };
      *row("1E-30 typed at the origin")
          << int(Path::TypedTinyAtOrigin) << points << tiny << 0.0f << true << false;
      *row("1E30 typed at 1E20") << int(Path::TypedHugeAtFarPoint) << points << huge << kFar << true
                                 << true;
      *row("1E-30 typed at 1E20, edges coincide")
          << int(Path::TypedTinyAtFarPoint) << points << tiny << kFar << false << false;
      *row("100 left clicks") << int(Path::LeftClicksAtCentre) << points << clickedIn << 0.0f
                              << true << false;
      *row("130 right clicks, the last refused")
          << int(Path::RightClicks) << points << largest << 0.0f << true << true;
      *row("20 left clicks from 1E15 at 1E20, past the edges' spacing")
          << int(Path::ClicksPastFarPointSpacing) << points << collapsed << kFar << false << false;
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

    // Pointer work at this scale. A view that cannot be drawn keeps the frame
    // of the last drawing, and the pointer reports positions in it.
    const QPoint at = f.Centre();
    const QPointF world = f.picture->WorldAt(QPointF(at));
    QVERIFY2(f.Step(QStringLiteral("a move without a button"), 0,
                    [&] {
                      QMouseEvent move(QEvent::MouseMove, QPointF(at),
                                       QPointF(f.picture->mapToGlobal(at)), Qt::NoButton,
                                       Qt::NoButton, Qt::NoModifier);
                      QCoreApplication::sendEvent(f.picture, &move);
                    }),
             qPrintable(f.fault));
    QCOMPARE(f.kursor->text(), ui::FormatPicture(SaturateToSingle(world.x()), s.Fmt) + " ; " +
                                   ui::FormatPicture(SaturateToSingle(world.y()), s.Fmt));

    const QPoint to = at + QPoint(kDragPixels, kDragPixels);
    QVERIFY2(f.Step(QStringLiteral("a left drag"), 4,
                    [&] {
                      QTest::mousePress(f.picture, Qt::LeftButton, {}, at);
                      QTest::mouseMove(f.picture, at + QPoint(kDragPixels / 2, 0));
                      QTest::mouseMove(f.picture, to);
                      QTest::mouseRelease(f.picture, Qt::LeftButton, {}, to);
                    }),
             qPrintable(f.fault));
    if (drawable) {
      // The grabbed point has followed the pointer.
      const QPointF grabbed = f.picture->WorldAt(QPointF(to));
      const double tolerance = double(s.Mas) * kGrabTolerance;
      QVERIFY(std::fabs(grabbed.x() - double(SaturateToSingle(world.x()))) <= tolerance);
      QVERIFY(std::fabs(grabbed.y() - double(SaturateToSingle(world.y()))) <= tolerance);
    }

    // Every command of the context menu on an interval of this scale.
    std::mt19937 random(kPopupSeed);
    PopupPicker picker(random);
    for (const QStringList& command : kCommands) {
      QVERIFY2(f.Step("a right drag, then " + command.join(" "), 0,
                      [&] {
                        QTest::mousePress(f.picture, Qt::RightButton, {}, to);
                        QTest::mouseMove(f.picture, at);
                        picker.ArmWith(command);
                        QTest::mouseRelease(f.picture, Qt::RightButton, {}, at);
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
