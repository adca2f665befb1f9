// The readout Kursor_lbl and the keyboard cursor's square: what they show
// after the view changes under them, where the pointer leaves the plot, at
// the plot's four edges, and beside the found mark's label.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <optional>

#include "ui/common/NumberText.h"
#include "ui/main/CursorOps.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;
using pointer::Mouse;

namespace {

enum class Change { Centre, TypedScale, PointDialog, Resize };

struct Fixture : MainWindow {
  Mouse mouse{canvas};
  KeyboardCursor* cursor = canvas ? canvas->findChild<KeyboardCursor*>() : nullptr;

  QString Readout(double x, double y) const {
    return ui::FormatPicture(x, State().Fmt) + " ; " + ui::FormatPicture(y, State().Fmt);
  }
  bool FocusPlot() const {
    canvas->setFocus(Qt::TabFocusReason);
    return canvas->hasFocus() && cursor && cursor->MarkShown();
  }
  void Keys(Qt::Key key, int times) const {
    for (int i = 0; i < times; ++i) QTest::keyClick(canvas, key);
  }
  // The readout wholly inside the plot, clear of the focus frame.
  bool ReadoutInside() const {
    const int frame = KeyboardCursor::kFrameWidth;
    return canvas->rect().adjusted(frame, frame, -frame, -frame).contains(kursor->geometry());
  }
  // Sits centred above the point, its bottom edge on it or `clearance` above.
  bool ReadoutAbove(QPointF at, double clearance = 0.0) const {
    const QRect g = kursor->geometry();
    return std::abs(g.center().x() + 0.5 - at.x()) <= 1.0 &&
           std::abs(g.bottom() + 1 - (at.y() - clearance)) <= 1.0;
  }
  // Where the keyboard cursor's square with its halo lies.
  QRectF Square() const {
    const QPointF middle = KeyboardCursor::SquareCentre(
        QSizeF(canvas->size()), canvas->LogicalAt(cursor->X(), cursor->Y()));
    const double reach = KeyboardCursor::kSquareReach;
    return QRectF(middle - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
  }

  // Changes the view as the user does; the keyboard's changes leave the
  // focus on the plot.
  bool ChangeView(Change change, bool keyboard) {
    switch (change) {
      case Change::Centre:
        QTest::mouseClick(centre, Qt::LeftButton);
        return true;
      case Change::TypedScale:
        RetypeField(scale, "4");
        if (keyboard) {
          if (!FocusPlot()) return false;
          QTest::keyClick(canvas, Qt::Key_Return);
        } else {
          PressEnter(scale);
        }
        return State().Mas == 4.0f;
      case Change::PointDialog: {
        QTest::mouseClick(chastnoe, Qt::LeftButton);
        auto* dialog = window->findChild<Chastnoe_frm*>();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) return false;
        auto* x = dialog->findChild<QLineEdit*>("Text1");
        QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(x, "3");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        return State().Xmin == 0.5f;
      }
      case Change::Resize: {
        const QSize larger = window->size() + QSize(120, 60);
        window->resize(larger);
        return QTest::qWaitFor([&] { return window->size() == larger; });
      }
    }
    return false;
  }
};

}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(std::optional<QRectF>)

class MainReadoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }
  void cleanup() { QTestPrivate::qtestMouseButtons = Qt::NoButton; }

  // After a zoom in at (2, 2) the view is -0.5..4.5 on both axes; the pointer
  // stands at (1, 1). A change that is not the pointer's own leaves the
  // readout's text wrong at its place: it hides until the next move.
  void pointerReadoutAfterAViewChange_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("Центр осей") << Change::Centre;
    QTest::newRow("a typed scale") << Change::TypedScale;
    QTest::newRow("Показать на графике") << Change::PointDialog;
    QTest::newRow("a resize") << Change::Resize;
  }
  void pointerReadoutAfterAViewChange() {
    QFETCH(Change, change);
    Fixture f;
    QVERIFY(f.Ready());
    f.mouse.Click(Qt::LeftButton, f.mouse.At(2.0f, 2.0f));
    QCOMPARE(f.State().Xmin, -0.5f);
    f.mouse.Move(f.mouse.At(1.0f, 1.0f));
    QVERIFY(f.kursor->isVisible());
    QCOMPARE(f.kursor->text(), QStringLiteral("1.0 ; 1.0"));

    QVERIFY(f.ChangeView(change, false));
    QVERIFY(!f.kursor->isVisible());

    // The next move shows the point now under the pointer.
    const QPointF at(f.canvas->width() / 3.0, f.canvas->height() / 3.0);
    f.mouse.Move(at);
    QVERIFY(f.kursor->isVisible());
    const QPointF world = f.canvas->WorldAt(at);
    QCOMPARE(f.kursor->text(), f.Readout(world.x(), world.y()));
    QVERIFY(f.ReadoutAbove(at));
  }

  // The pointer's own gestures keep the readout: a pan carries it along, and
  // a click zoom or a wheel turn leaves it where the pointer is.
  void pointerReadoutAfterItsOwnGesture() {
    Fixture f;
    QVERIFY(f.Ready());
    const QPointF at = f.mouse.At(1.0f, 1.0f);
    f.mouse.Move(at);
    f.mouse.Click(Qt::LeftButton, at);
    QVERIFY(f.kursor->isVisible());
    f.mouse.Wheel(at, 120);
    QVERIFY(f.kursor->isVisible());
    f.mouse.Drag(Qt::LeftButton, at, at + QPointF(30.0, 20.0), 3);
    QVERIFY(f.kursor->isVisible());
    // Its text stays the one the last move gave it.
    QCOMPARE(f.kursor->text(), QStringLiteral("1.0 ; 1.0"));
  }

  // The keyboard cursor at (1, 0): its readout is worked out again for its
  // point in the new view.
  void cursorReadoutAfterAViewChange_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("text");
    QTest::newRow("a typed scale, Enter on the plot") << Change::TypedScale << "1.000 ; 0.000";
    QTest::newRow("a resize") << Change::Resize << "1.0 ; 0.0";
  }
  void cursorReadoutAfterAViewChange() {
    QFETCH(Change, change);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.Ready());
    QVERIFY(f.FocusPlot());
    f.Keys(Qt::Key_Right, 2);
    QCOMPARE(f.kursor->text(), QStringLiteral("1.0 ; 0.0"));
    const QRect before = f.kursor->geometry();

    QVERIFY(f.ChangeView(change, true));
    QVERIFY(f.canvas->hasFocus());
    QVERIFY(f.kursor->isVisible());
    QCOMPARE(f.kursor->text(), text);
    // Above the square, which it does not cover.
    QVERIFY(f.ReadoutAbove(f.canvas->LogicalAt(1.0f, 0.0f), KeyboardCursor::kSquareReach));
    QVERIFY(f.kursor->geometry() != before);
  }

  // Away from the plot the readout has nothing to tell.
  void pointerLeavesThePlot() {
    Fixture f;
    QVERIFY(f.Ready());
    f.mouse.Move(f.mouse.At(1.0f, 1.0f));
    QVERIFY(f.kursor->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.canvas, &leave);
    QVERIFY(!f.kursor->isVisible());
    f.mouse.Move(f.mouse.At(2.0f, 1.0f));
    QVERIFY(f.kursor->isVisible());
    QCOMPARE(f.kursor->text(), QStringLiteral("2.0 ; 1.0"));
  }

  // Points one pixel inside each edge of the plot.
  void pointerReadoutAtTheEdges_data() {
    QTest::addColumn<double>("fx");  // share of the width
    QTest::addColumn<double>("fy");  // share of the height
    QTest::newRow("left") << 0.0 << 0.5;
    QTest::newRow("right") << 1.0 << 0.5;
    QTest::newRow("top") << 0.5 << 0.0;
    QTest::newRow("bottom") << 0.5 << 1.0;
    QTest::newRow("top right corner") << 1.0 << 0.0;
    QTest::newRow("bottom left corner") << 0.0 << 1.0;
  }
  void pointerReadoutAtTheEdges() {
    QFETCH(double, fx);
    QFETCH(double, fy);
    Fixture f;
    QVERIFY(f.Ready());
    const QPointF at(1.0 + fx * (f.canvas->width() - 2.0), 1.0 + fy * (f.canvas->height() - 2.0));
    f.mouse.Move(at);
    QVERIFY(f.kursor->isVisible());
    QVERIFY2(f.ReadoutInside(), qPrintable(QString("%1,%2 %3x%4")
                                               .arg(f.kursor->x())
                                               .arg(f.kursor->y())
                                               .arg(f.kursor->width())
                                               .arg(f.kursor->height())));
    // Whole: the text it was given fits the label.
    QCOMPARE(f.kursor->size(), f.kursor->sizeHint());
    const QRect g = f.kursor->geometry();
    if (fy == 0.0) {
      // No room above: below the point.
      QVERIFY(g.top() >= at.y() - 1.0);
    } else {
      QVERIFY(g.bottom() <= at.y());
    }
  }

  // The keyboard cursor on each edge, the last one after a pan as well: the
  // readout is inside, and the square is whole.
  void cursorAtTheEdges_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("text");
    QTest::newRow("left") << int(Qt::Key_Left) << 10 << "-5.0 ; 0.0";
    QTest::newRow("right") << int(Qt::Key_Right) << 10 << "5.0 ; 0.0";
    QTest::newRow("right, panned") << int(Qt::Key_Right) << 14 << "7.0 ; 0.0";
    QTest::newRow("top") << int(Qt::Key_Up) << 10 << "0.0 ; 5.0";
    QTest::newRow("bottom") << int(Qt::Key_Down) << 10 << "0.0 ; -5.0";
  }
  void cursorAtTheEdges() {
    QFETCH(int, key);
    QFETCH(int, times);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.Ready());
    // Nothing of the curve or the grid under the square's colour.
    QVERIFY(f.FocusPlot());
    const int whole = SquarePixels(f);
    QVERIFY(whole > 0);
    f.Keys(static_cast<Qt::Key>(key), times);
    QCOMPARE(f.kursor->text(), text);
    QVERIFY(f.ReadoutInside());
    QVERIFY(!f.Square().intersects(QRectF(f.kursor->geometry())));
    QCOMPARE(f.kursor->size(), f.kursor->sizeHint());
    QVERIFY2(SquarePixels(f) >= whole * 9 / 10,
             qPrintable(QString("%1 of %2").arg(SquarePixels(f)).arg(whole)));
  }

  // The square with its halo reaches 8 pixels from its centre.
  void squareStaysInside_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("inside") << QPointF(50, 60) << QPointF(50, 60);
    QTest::newRow("left edge") << QPointF(0, 60) << QPointF(8, 60);
    QTest::newRow("right edge") << QPointF(200, 60) << QPointF(192, 60);
    QTest::newRow("top edge") << QPointF(50, 0) << QPointF(50, 8);
    QTest::newRow("bottom edge") << QPointF(50, 100) << QPointF(50, 92);
    QTest::newRow("area smaller than the square") << QPointF(3, 3) << QPointF(8, 5);
  }
  void squareStaysInside() {
    QFETCH(QPointF, at);
    QFETCH(QPointF, centre);
    const QSizeF area = centre == QPointF(8, 5) ? QSizeF(200, 10) : QSizeF(200, 100);
    QCOMPARE(KeyboardCursor::SquareCentre(area, at), centre);
  }

  // The readout's place for a 40 by 10 text in a 200 by 100 area.
  void readoutBox_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<std::optional<QRectF>>("avoid");
    QTest::addColumn<QPointF>("topLeft");
    const std::optional<QRectF> none;
    QTest::newRow("centred above") << QPointF(100, 50) << none << QPointF(80, 40);
    QTest::newRow("moved in from the left") << QPointF(5, 50) << none << QPointF(0, 40);
    QTest::newRow("moved in from the right") << QPointF(195, 50) << none << QPointF(160, 40);
    QTest::newRow("below at the top") << QPointF(100, 4) << none << QPointF(80, 4);
    QTest::newRow("above at the bottom") << QPointF(100, 100) << none << QPointF(80, 90);
    QTest::newRow("below a label above")
        << QPointF(100, 50) << std::optional<QRectF>(QRectF(90, 35, 50, 12)) << QPointF(80, 50);
    QTest::newRow("above a label below")
        << QPointF(100, 4) << std::optional<QRectF>(QRectF(90, 12, 50, 12)) << QPointF(80, 0);
    QTest::newRow("beside a label on both sides")
        << QPointF(100, 50) << std::optional<QRectF>(QRectF(90, 30, 50, 40)) << QPointF(50, 40);
    QTest::newRow("right of a label at the left edge")
        << QPointF(20, 50) << std::optional<QRectF>(QRectF(0, 30, 50, 40)) << QPointF(50, 40);
  }
  void readoutBox() {
    QFETCH(QPointF, at);
    QFETCH(std::optional<QRectF>, avoid);
    QFETCH(QPointF, topLeft);
    const QRectF box = cursor_ops::ReadoutBox(QSizeF(200, 100), at, QSizeF(40, 10), avoid);
    QCOMPARE(box.topLeft(), topLeft);
    QCOMPARE(box.size(), QSizeF(40, 10));
  }

  // The found mark at (1, 1) with its label above and to the right: neither
  // readout covers the label, wherever the point is.
  void readoutsClearOfTheMarkLabel_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QPointF>("offset");    // logical pixels from the mark
    QTest::addColumn<bool>("markedLater");  // the mark set while the readout shows
    QTest::newRow("pointer on the mark") << false << QPointF(0, 0) << false;
    QTest::newRow("pointer under the label") << false << QPointF(30, -6) << false;
    QTest::newRow("pointer left of the label") << false << QPointF(4, -12) << false;
    QTest::newRow("pointer, marked later") << false << QPointF(0, 0) << true;
    QTest::newRow("cursor on the mark") << true << QPointF(0, 0) << false;
    QTest::newRow("cursor, marked later") << true << QPointF(0, 0) << true;
  }
  void readoutsClearOfTheMarkLabel() {
    QFETCH(bool, keyboard);
    QFETCH(QPointF, offset);
    QFETCH(bool, markedLater);
    Fixture f;
    QVERIFY(f.Ready());
    if (!markedLater) f.window->MarkPoint(1.0f, 1.0f);
    if (keyboard) {
      QVERIFY(f.FocusPlot());
      f.Keys(Qt::Key_Right, 2);
      f.Keys(Qt::Key_Up, 2);
      QCOMPARE(f.kursor->text(), QStringLiteral("1.0 ; 1.0"));
    } else {
      f.mouse.Move(f.mouse.At(1.0f, 1.0f) + offset);
    }
    if (markedLater) f.window->MarkPoint(1.0f, 1.0f);
    const QRect label = LabelPixels(f);
    QVERIFY(!label.isEmpty());
    QVERIFY(f.kursor->isVisible());
    QVERIFY2(!f.kursor->geometry().intersects(label),
             qPrintable(QString("readout %1,%2 %3x%4, label %5,%6 %7x%8")
                            .arg(f.kursor->x())
                            .arg(f.kursor->y())
                            .arg(f.kursor->width())
                            .arg(f.kursor->height())
                            .arg(label.x())
                            .arg(label.y())
                            .arg(label.width())
                            .arg(label.height())));
    QVERIFY(f.ReadoutInside());
  }

 private:
  // Pixels of the square's colour away from the focus frame, the readout
  // taken away.
  static int SquarePixels(const Fixture& f) {
    const bool readout = f.kursor->isVisible();
    f.kursor->hide();
    const QImage shown = f.canvas->grab().toImage();
    f.kursor->setVisible(readout);
    const QRgb highlight = f.canvas->palette().color(QPalette::Highlight).rgb() | 0xff000000u;
    const int frame = KeyboardCursor::kFrameWidth;
    int count = 0;
    for (int r = frame; r < shown.height() - frame; ++r) {
      for (int c = frame; c < shown.width() - frame; ++c) {
        count += (shown.pixel(c, r) | 0xff000000u) == highlight ? 1 : 0;
      }
    }
    return count;
  }

  // The bounds of what the mark adds to the plot beyond its ring: its label.
  // The readout and the keyboard's marks are taken away for the picture.
  static QRect LabelPixels(const Fixture& f) {
    const bool readout = f.kursor->isVisible();
    f.kursor->hide();
    f.cursor->hide();
    const QImage shown = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.cursor->show();
    f.kursor->setVisible(readout);
    const QImage plot = f.canvas->ShownImage().convertToFormat(QImage::Format_RGB32);
    const QPointF centre = f.canvas->LogicalAt(1.0f, 1.0f);
    const double ring = kFoundMarkRadius + 3.0;
    QRect label;
    for (int r = 0; r < std::min(shown.height(), plot.height()); ++r) {
      for (int c = 0; c < std::min(shown.width(), plot.width()); ++c) {
        if (shown.pixel(c, r) == plot.pixel(c, r)) continue;
        if (std::hypot(c + 0.5 - centre.x(), r + 0.5 - centre.y()) <= ring) continue;
        label |= QRect(c, r, 1, 1);
      }
    }
    return label;
  }
};

QTEST_MAIN(MainReadoutTest)
#include "main_readout_test.moc"
