// The plot with the keyboard alone: Tab reaches it and frames it, the
// cursor keys move, zoom and pan, Shift with the arrows marks an interval,
// and the Menu key opens the analysis menu on it.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "ui/common/NumberText.h"
#include "ui/main/CursorOps.h"
#include "ui/main/ViewText.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/plot/KeyboardCursor.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

const QString kHelpHint = QStringLiteral("Помощь - [F1]");

struct Stroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// The keys of a row by their names; "Shift" alone is Shift going down,
// "ShiftUp" Shift let go.
const QMap<QString, Stroke> kStrokes{
    {"Left", {Qt::Key_Left, Qt::NoModifier}},
    {"Right", {Qt::Key_Right, Qt::NoModifier}},
    {"Up", {Qt::Key_Up, Qt::NoModifier}},
    {"Down", {Qt::Key_Down, Qt::NoModifier}},
    {"Ctrl+Right", {Qt::Key_Right, Qt::ControlModifier}},
    {"Ctrl+Up", {Qt::Key_Up, Qt::ControlModifier}},
    {"Shift", {Qt::Key_Shift, Qt::NoModifier}},
    {"ShiftUp", {Qt::Key_Shift, Qt::ShiftModifier}},
    {"Ctrl+Shift+Right", {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}},
    {"Shift+Left", {Qt::Key_Left, Qt::ShiftModifier}},
    {"Shift+Right", {Qt::Key_Right, Qt::ShiftModifier}},
    {"Shift+Up", {Qt::Key_Up, Qt::ShiftModifier}},
    {"+", {Qt::Key_Plus, Qt::ShiftModifier}},
    {"=", {Qt::Key_Equal, Qt::NoModifier}},
    {"-", {Qt::Key_Minus, Qt::NoModifier}},
    {"KP+", {Qt::Key_Plus, Qt::KeypadModifier}},
    {"KP-", {Qt::Key_Minus, Qt::KeypadModifier}},
    {"Home", {Qt::Key_Home, Qt::NoModifier}},
    {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
    {"Menu", {Qt::Key_Menu, Qt::NoModifier}},
    {"Shift+F10", {Qt::Key_F10, Qt::ShiftModifier}},
};

// Sends the keys named in the script ("Right*3" repeats) to the widget, as
// the window system does: a press and a release each, Shift not pressed
// again for every stroke (QTest's key functions press the modifiers anew).
void SendKey(QWidget* widget, QEvent::Type type, const Stroke& stroke) {
  QKeyEvent event(type, stroke.key, stroke.modifiers);
  QApplication::sendEvent(widget, &event);
}

bool SendKeys(QWidget* widget, const QString& script) {
  for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
    const QStringList parts = word.split(u'*');
    const auto stroke = kStrokes.find(parts.front());
    if (stroke == kStrokes.end()) return false;
    const int times = parts.size() > 1 ? parts.back().toInt() : 1;
    for (int i = 0; i < times; ++i) {
      if (parts.front() == "ShiftUp") {
        SendKey(widget, QEvent::KeyRelease, *stroke);
        continue;
      }
      SendKey(widget, QEvent::KeyPress, *stroke);
      if (stroke->key != Qt::Key_Shift) SendKey(widget, QEvent::KeyRelease, *stroke);
    }
  }
  return true;
}

QString Fixed(double value, int decimals) { return ui::FormatFixed(value, decimals); }

QString Interval(const QString& prefix, double a, double b) {
  return prefix + Fixed(a, 1) + " до " + Fixed(b, 1);
}

struct Fixture : MainWindow {
  KeyboardCursor* cursor = canvas ? canvas->findChild<KeyboardCursor*>() : nullptr;
  Mouse mouse{canvas};

  // The plot focused from the keyboard, as Tab does.
  bool FocusPlot() const {
    canvas->setFocus(Qt::TabFocusReason);
    return canvas->hasFocus() && cursor && cursor->MarkShown();
  }
};

}  // namespace

class MainCursorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  // From the start-up view, -5..5 with Mas 10 on a square plot: a step is 0.5.
  void keys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("xmin");
    QTest::addColumn<float>("ymin");
    QTest::addColumn<float>("mas");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<float>("line1");
    QTest::addColumn<float>("line2");
    QTest::addColumn<QString>("status");
    const float pixel = 10.0f / static_cast<float>(twips::ToPixels(5640));
    const QString selecting = QStringLiteral("Выделение интервала: от ");

    QTest::newRow("nothing: the centre")
        << "" << 0.f << 0.f << -5.f << -5.f << 10.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("Right") << "Right" << .5f << 0.f << -5.f << -5.f << 10.f << false << 0.f << 0.f
                           << kHelpHint;
    QTest::newRow("Left Up Up") << "Left Up*2" << -.5f << 1.f << -5.f << -5.f << 10.f << false
                                << 0.f << 0.f << kHelpHint;
    QTest::newRow("Ctrl: a pixel") << "Ctrl+Right Ctrl+Up" << pixel << pixel << -5.f << -5.f << 10.f
                                   << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("to the right edge, no pan")
        << "Right*10" << 5.f << 0.f << -5.f << -5.f << 10.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("past the right edge pans")
        << "Right*11" << 5.5f << 0.f << -4.5f << -5.f << 10.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("past the bottom edge pans")
        << "Down*12" << 0.f << -6.f << -5.f << -6.f << 10.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("+ zooms in about the cursor")
        << "Right +" << .5f << 0.f << -2.f << -2.5f << 5.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("= as +") << "Up =" << 0.f << .5f << -2.5f << -2.f << 5.f << false << 0.f << 0.f
                            << kHelpHint;
    QTest::newRow("keypad +") << "KP+" << 0.f << 0.f << -2.5f << -2.5f << 5.f << false << 0.f << 0.f
                              << kHelpHint;
    QTest::newRow("- zooms out about the centre")
        << "Right -" << .5f << 0.f << -10.f << -10.f << 20.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("keypad -") << "KP-" << 0.f << 0.f << -10.f << -10.f << 20.f << false << 0.f
                              << 0.f << kHelpHint;
    QTest::newRow("Home after a pan") << "Right*13 Up*11 Home" << 0.f << 0.f << -5.f << -5.f << 10.f
                                      << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("Shift+Right marks from the centre")
        << "Shift Shift+Right*2" << 1.f << 0.f << -5.f << -5.f << 10.f << true << 0.f << 1.f
        << Interval(selecting, 0.0, 1.0);
    QTest::newRow("Shift+Left marks to the left")
        << "Right Shift Shift+Left*3" << -1.f << 0.f << -5.f << -5.f << 10.f << true << .5f << -1.f
        << Interval(selecting, 0.5, -1.0);
    QTest::newRow("Shift+Right without Shift seen first")
        << "Shift+Right" << .5f << 0.f << -5.f << -5.f << 10.f << true << 0.f << .5f
        << Interval(selecting, 0.0, 0.5);
    QTest::newRow("after a plain arrow Shift starts anew")
        << "Shift Shift+Right Right Shift Shift+Right*2" << 2.f << 0.f << -5.f << -5.f << 10.f
        << true << 1.f << 2.f << Interval(selecting, 1.0, 2.0);
    QTest::newRow("Shift let go and pressed again extends")
        << "Shift Shift+Right*3 ShiftUp Shift Shift+Right" << 2.f << 0.f << -5.f << -5.f << 10.f
        << true << 0.f << 2.f << Interval(selecting, 0.0, 2.0);
    QTest::newRow("extended back over its start")
        << "Shift Shift+Right*2 ShiftUp Shift Shift+Left*3" << -.5f << 0.f << -5.f << -5.f << 10.f
        << true << 0.f << -.5f << Interval(selecting, 0.0, -0.5);
    QTest::newRow("Ctrl+Shift extends by a pixel")
        << "Shift Shift+Right*2 Ctrl+Shift+Right" << 1.f + pixel << 0.f << -5.f << -5.f << 10.f
        << true << 0.f << 1.f + pixel << Interval(selecting, 0.0, 1.0);
    QTest::newRow("Shift+Up keeps the interval")
        << "Shift Shift+Right*2 Shift+Up" << 1.f << .5f << -5.f << -5.f << 10.f << true << 0.f
        << 1.f << Interval(selecting, 0.0, 1.0);
    QTest::newRow("a plain arrow drops the interval")
        << "Shift Shift+Right*2 Up Left" << .5f << .5f << -5.f << -5.f << 10.f << false << 0.f
        << 0.f << kHelpHint;
    QTest::newRow("Shift+Up moves without marking")
        << "Shift Shift+Up" << 0.f << .5f << -5.f << -5.f << 10.f << false << 0.f << 0.f
        << kHelpHint;
    QTest::newRow("marking past the edge pans with the markers")
        << "Right*9 Shift Shift+Right*4" << 6.5f << 0.f << -3.5f << -5.f << 10.f << true << 4.5f
        << 6.5f << Interval(selecting, 4.5, 6.5);
    QTest::newRow("Esc drops the interval") << "Shift Shift+Right*2 Esc" << 1.f << 0.f << -5.f
                                            << -5.f << 10.f << false << 0.f << 0.f << kHelpHint;
    QTest::newRow("+ drops the interval") << "Shift Shift+Right*2 +" << 1.f << 0.f << -1.5f << -2.5f
                                          << 5.f << false << 0.f << 0.f << kHelpHint;
  }
  void keys() {
    QFETCH(QString, keys);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, xmin);
    QFETCH(float, ymin);
    QFETCH(float, mas);
    QFETCH(bool, marked);
    QFETCH(float, line1);
    QFETCH(float, line2);
    QFETCH(QString, status);
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.FocusPlot());
    BeepCounter beeps;
    QVERIFY(SendKeys(f.canvas, keys));

    constexpr float kTolerance = 1e-5f;
    QVERIFY2(std::fabs(f.cursor->X() - x) < kTolerance, qPrintable(QString::number(f.cursor->X())));
    QVERIFY2(std::fabs(f.cursor->Y() - y) < kTolerance, qPrintable(QString::number(f.cursor->Y())));
    const ViewState& s = f.State();
    QCOMPARE(s.Xmin, xmin);
    QCOMPARE(s.Ymin, ymin);
    QCOMPARE(s.Mas, mas);
    QCOMPARE(s.Xmax - s.Xmin, mas);
    QCOMPARE(s.Ymax - s.Ymin, mas);
    QCOMPARE(s.Shag, mas / 100.0f);
    QCOMPARE(f.line1->isVisible(), marked);
    QCOMPARE(f.line2->isVisible(), marked);
    if (marked) {
      QCOMPARE(f.line1->X(), line1);
      QCOMPARE(f.line2->X(), line2);
      // Both markers run from the bottom edge to the top of the present view.
      QCOMPARE(f.line2->Y1(), s.Ymin);
      QCOMPARE(f.line2->Y2(), s.Ymax);
      QCOMPARE(f.line1->Y1(), s.Ymin);
    }
    QCOMPARE(f.status->text(), status);
    QCOMPARE(beeps.Count(), 0);
    // The readout shows the cursor as it shows the pointer.
    QVERIFY(f.kursor->isVisible());
    QCOMPARE(f.kursor->text(), view_text::CoordinateText(f.cursor->X(), s.Fmt) + " ; " +
                                   view_text::CoordinateText(f.cursor->Y(), s.Fmt));
    QVERIFY(f.canvas->hasFocus());
  }

  // The cursor's arithmetic alone: a move inside the view, a pan by the
  // excess at an edge, and the moves refused because the panned view would
  // leave the singles or could not be drawn.
  void cursorArithmetic_data() {
    QTest::addColumn<float>("centre");
    QTest::addColumn<float>("mas");
    QTest::addColumn<float>("dx");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<float>("xmin");
    QTest::addColumn<float>("x");
    QTest::newRow("inside") << 0.f << 10.f << 2.f << true << -5.f << 2.f;
    QTest::newRow("past the edge") << 0.f << 10.f << 7.f << true << -3.f << 7.f;
    QTest::newRow("beyond the singles")
        << 3.3e38f << 1e37f << 2e37f << false << 3.25e38f << 3.3e38f;
    QTest::newRow("a view too far out to draw")
        << 1e20f << 10.f << 20.f << false << 1e20f - 5.f << 1e20f;
  }
  void cursorArithmetic() {
    QFETCH(float, centre);
    QFETCH(float, mas);
    QFETCH(float, dx);
    QFETCH(bool, moved);
    QFETCH(float, xmin);
    QFETCH(float, x);
    ViewState s;
    s.Mas = mas;
    s.Shag = mas / 100.0f;
    s.Xmin = centre - mas / 2.0f;
    s.Xmax = centre + mas / 2.0f;
    s.Ymin = -mas / 2.0f;
    s.Ymax = mas / 2.0f;
    cursor_ops::Point cursor = cursor_ops::Centre(s);
    QCOMPARE(cursor_ops::Move(s, cursor, dx, 0.0f), moved);
    QCOMPARE(s.Xmin, xmin);
    QCOMPARE(cursor.x, x);
    QVERIFY(cursor_ops::Inside(s, cursor));
  }

  // The keys' zooms are the clicks': a zoom the single range cannot hold is
  // refused with a beep, and a pending edit is translated without one.
  void zoomRefusal() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.scale, "1E+38");
    PressEnter(f.scale);
    QCOMPARE(f.State().Mas, 1e38f);
    QVERIFY(f.FocusPlot());
    BeepCounter beeps;
    QVERIFY(SendKeys(f.canvas, "- -"));
    QCOMPARE(f.State().Mas, 2e38f);
    QCOMPARE(beeps.Count(), 1);
  }
  // At a scale of 1E+30 the readout's whole numbers would run to 29 digits:
  // the general form instead, as for the scale field.
  void readoutAtAnExtremeScale() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.scale, "1E+30");
    PressEnter(f.scale);
    QCOMPARE(f.scale->text(), QString("1E+30"));
    QVERIFY(f.FocusPlot());
    QVERIFY(SendKeys(f.canvas, "Right"));
    QCOMPARE(f.kursor->text(), QString("5E+28 ; 0"));
  }

  void zoomTranslatesAPendingEdit() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "2x");  // no implicit multiplication
    QVERIFY(f.State().FEdited);
    QVERIFY(f.FocusPlot());
    BeepCounter beeps;
    QVERIFY(SendKeys(f.canvas, "+"));
    QVERIFY(!f.State().FEdited);
    QVERIFY2(f.status->text().startsWith("Ошибка: "), qPrintable(f.status->text()));
    QCOMPARE(f.State().Mas, 5.0f);
    QCOMPARE(beeps.Count(), 0);
  }

  // The Menu key and Shift+F10 open the right drag's menu at the cursor; its
  // commands search the marked interval, as dragged.
  void menuOnTheMarkedInterval_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("maximum on 0..3, Menu") << "Shift Shift+Right*6 Menu" << QStringList{"maxF_mnu"}
                                           << "Максимум: X = 1.57080; Y = 1.00000";
    QTest::newRow("minimum on 0..-3, Shift+F10")
        << "Shift Shift+Left*6 Shift+F10" << QStringList{"minF_mnu"}
        << "Минимум: X = -1.57080; Y = -1.00000";
    QTest::newRow("crossing on 3..4")
        << "Right*6 Shift Shift+Right*2 Menu" << QStringList{"Peresechenie_mnu", "Other1_mnu_0"}
        << "Пересечение с Осью  X: X = 3.14159; Y = 0.00000";
    QTest::newRow("dismissed") << "Shift Shift+Right*2 Menu" << QStringList{} << kHelpHint;
    QTest::newRow("picture copied")
        << "Shift Shift+Right*2 Menu" << QStringList{"CopyPicture_mnu"} << kHelpHint;
  }
  void menuOnTheMarkedInterval() {
    QFETCH(QString, keys);
    QFETCH(QStringList, path);
    QFETCH(QString, result);
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.FocusPlot());
    QGuiApplication::clipboard()->clear();
    PopupAnswer answer(*f.window, path);
    QVERIFY(SendKeys(f.canvas, keys));
    QCOMPARE(answer.Popups(), path.isEmpty() ? 1 : static_cast<int>(path.size()));
    QVERIFY(!answer.GaveUp());
    // The same menu as a right drag's, with the markers shown while it is open.
    QVERIFY(answer.WhenShown().status.startsWith("Выделен интервал: от "));
    QVERIFY(answer.WhenShown().line1Visible && answer.WhenShown().line2Visible);
    QCOMPARE(answer.WhenShown().titles.front(), "[ Sin(x) ]");
    const QPoint cursorAt =
        f.canvas->mapToGlobal(f.canvas->LogicalAt(f.cursor->X(), f.cursor->Y()).toPoint());
    // At the cursor, unless the screen's edge pushed it (the picture commands
    // make the menu wide and tall).
    const QPoint menuAt = answer.WhenShown().menuPos;
    QVERIFY((menuAt - cursorAt).manhattanLength() <= 2 || menuAt.x() < cursorAt.x() ||
            menuAt.y() < cursorAt.y());
    QCOMPARE(f.status->text(), result);
    QVERIFY(!f.line1->isVisible() && !f.line2->isVisible());
    if (path == QStringList{"CopyPicture_mnu"}) {
      const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
      QVERIFY(copied && copied->hasImage());
    }
  }

  // Marking starts as a right drag's press does: a pending edit is
  // translated first, so the menu searches the formula as typed.
  void markingTranslatesAPendingEdit() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.field, "x^2-1");
    QVERIFY(f.State().FEdited);
    QVERIFY(f.FocusPlot());
    PopupAnswer answer(*f.window, {"Peresechenie_mnu", "Other1_mnu_0"});
    QVERIFY(SendKeys(f.canvas, "Shift Shift+Right*4 Menu"));
    QVERIFY(!f.State().FEdited);
    QCOMPARE(answer.WhenShown().titles.front(), "[ x^2-1 ]");
    QVERIFY2(f.status->text().startsWith("Пересечение с Осью  X: X = 1.00000; Y = "),
             qPrintable(f.status->text()));
  }

  // Without a marked interval the Menu key only beeps; marking a formula
  // that is not shown beeps once, like a right drag, and marks nothing.
  void refusedMarking() {
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.FocusPlot());
    BeepCounter beeps;
    PopupAnswer answer(*f.window, {});
    QVERIFY(SendKeys(f.canvas, "Menu"));
    QCOMPARE(beeps.Count(), 1);
    QCOMPARE(answer.Popups(), 0);

    ClickCheckBox(f.list, 0);
    QCOMPARE(f.list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(f.FocusPlot());
    QVERIFY(SendKeys(f.canvas, "Shift Shift+Right*3"));
    QCOMPARE(beeps.Count(), 2);
    QVERIFY(!f.line1->isVisible());
    QCOMPARE(f.cursor->X(), 0.0f);
  }

  // Tab reaches the plot after the last control and before the first button;
  // the focus shows as a frame over the plot, never in its image.
  void tabReachesAndFramesThePlot() {
    Fixture f;
    QVERIFY(f.Ready());
    f.bestVid->setFocus(Qt::TabFocusReason);
    const QImage before = f.canvas->RetainedImage();
    QTest::keyClick(f.bestVid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.canvas);
    QVERIFY(f.cursor->MarkShown());
    QCOMPARE(f.cursor->X(), 0.0f);
    QCOMPARE(f.canvas->RetainedImage(), before);
    const QRgb highlight = f.canvas->palette().color(QPalette::Highlight).rgb();
    QCOMPARE(f.window->grab().toImage().pixel(f.canvas->mapTo(f.window.get(), QPoint(0, 0))),
             highlight);
    QTest::keyClick(f.canvas, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.run);
    QVERIFY(!f.cursor->MarkShown());
    QVERIFY(f.window->grab().toImage().pixel(f.canvas->mapTo(f.window.get(), QPoint(0, 0))) !=
            highlight);
    QTest::keyClick(f.run, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.canvas);
  }

  // Enter on the plot still presses the default button; it and the mouse on
  // the plot drop a marked interval, and the mouse hides the cursor.
  void enterAndTheMouse() {
    Fixture f;
    QVERIFY(f.Ready());
    RetypeField(f.scale, "20");
    QVERIFY(f.FocusPlot());
    QVERIFY(SendKeys(f.canvas, "Shift Shift+Right"));
    QTest::keyClick(f.canvas, Qt::Key_Return);
    QCOMPARE(f.State().Mas, 20.0f);
    // The view changed under the markers: the interval is gone.
    QVERIFY(!f.line1->isVisible());
    QVERIFY(SendKeys(f.canvas, "Shift Shift+Right"));
    QVERIFY(f.line1->isVisible());

    f.mouse.Press(Qt::LeftButton, f.mouse.At(1.0f, 1.0f));
    QVERIFY(!f.cursor->MarkShown());
    QVERIFY(!f.line1->isVisible());
    f.mouse.Release(Qt::LeftButton, f.mouse.At(1.0f, 1.0f));
    QCOMPARE(f.State().Mas, 10.0f);
    // The next key starts from the centre of the new view.
    QVERIFY(SendKeys(f.canvas, "Right"));
    QCOMPARE(f.cursor->X(), 1.5f);
    QCOMPARE(f.cursor->Y(), 1.0f);
  }
};

QTEST_MAIN(MainCursorTest)
#include "main_cursor_test.moc"
