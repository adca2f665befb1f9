// The stress actions on the plot: clicks, zoom runs, drags and moves.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "formula/F_mdl.h"
#include "tests/StressRunner.h"
#include "tests/StressSupport.h"
#include "ui/common/NumberText.h"
#include "ui/help/Help_frm.h"
#include "ui/main/PlotPoints.h"
#include "ui/main/ScaleFieldText.h"
#include "ui/main/ViewText.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PointMarks.h"
#include "ui/plot/WorldFrame.h"
#include "ui/point/Chastnoe_frm.h"

using namespace stress;

// Clicks and zoom runs ------------------------------------------------------------

QString StressRunner::ExpectClickZoom(const ViewState& before, Qt::MouseButton button,
                                      QPointF world, int beeps) const {
  const float x = SaturateToSingle(world.x());
  const float y = SaturateToSingle(world.y());
  ViewState e = before;
  bool possible = true;
  if (button == Qt::LeftButton) {
    const float quarter = before.Mas / 4.0f;
    e.Xmin = x - quarter;
    e.Xmax = x + quarter;
    e.Ymin = y - quarter;
    e.Ymax = y + quarter;
    e.Mas = quarter * 2.0f;
    possible = quarter > 0.0f;
  } else {
    const float half = before.Mas / 2.0f;
    e.Xmin -= half;
    e.Xmax += half;
    e.Ymin -= half;
    e.Ymax += half;
    e.Mas = half * 4.0f;
  }
  possible = possible && EdgesFinite(e.Xmin, e.Xmax, e.Ymin, e.Ymax, e.Mas) &&
             Drawable(e, PictureTwips().width(), PictureTwips().height());
  const ViewState& s = window_.State();
  // A zoom that would leave the single range, shrink the scale to nothing
  // or give a view the plot cannot draw is refused with a beep and the
  // view stays.
  if (beeps != (possible ? 0 : 1)) {
    return QString("a %1 zoom beeped %2 times").arg(possible ? "done" : "refused").arg(beeps);
  }
  if (!possible) {
    return SameView(s, before) ? QString() : "a refused zoom moved the view to " + ViewText(s);
  }
  if (!SameView(s, e)) {
    return QString("a %1 click at (%2, %3) gave %4, not %5")
        .arg(button == Qt::LeftButton ? "left" : "right", Num(x), Num(y), ViewText(s), ViewText(e));
  }
  if (scale_->text() != scale_field::TextFor(*scale_, s.Mas)) {
    return "the scale field shows " + scale_->text() + " for Mas " + Num(s.Mas);
  }
  return {};
}

QString StressRunner::ClickAt(Qt::MouseButton button, QPoint inPicture) {
  const Target t = Under(inPicture);
  const ViewState before = window_.State();
  const QPointF world = picture_->WorldAt(QPointF(inPicture));
  const int beepsBefore = beeps_.Count();
  QTest::mouseClick(t.widget, button, {}, t.local);
  // A click on the readout is the label's own, not the plot's.
  if (t.widget != picture_) return {};
  // A left click on a point of interest marks it instead of zooming.
  const auto* points = window_.findChild<PointMarksView*>(QStringLiteral("OsobyeTochki"));
  if (button == Qt::LeftButton && points && points->isVisible() &&
      SameView(window_.State(), before) &&
      points->MarkNear(QPointF(inPicture), PlotPoints::kPickReach) >= 0) {
    return {};
  }
  return ExpectClickZoom(before, button, world, beeps_.Count() - beepsBefore);
}

QString StressRunner::ClickOnPlot(Qt::MouseButton button) {
  const QPoint at = RandomPoint();
  const QString what =
      QString("%1 click at %2").arg(button == Qt::LeftButton ? "left" : "right", PointText(at));
  return Step(what, 1, [&] { return ClickAt(button, at); });
}

QString StressRunner::ZoomRun() {
  // Either way round, so that the scale wanders to both ends of the singles.
  const bool inFirst = Chance(0.5);
  const int first = Uniform(kShortestZoomRun, kLongestZoomRun);
  const int second = Uniform(kShortestZoomRun, kLongestZoomRun);
  const bool centred = Chance(0.5);
  // Only around the origin do the singles lie close enough for the
  // smallest scales: a run aimed at the origin can zoom in that far, a run
  // elsewhere meets the refusals.
  const bool atOrigin = centred && Chance(0.5);
  const QPoint centre(picture_->width() / 2, picture_->height() / 2);
  if (atOrigin && !picture_->rect().contains(picture_->LogicalAt(0.0f, 0.0f).toPoint())) {
    const QString fault = Centre();
    if (!fault.isEmpty()) return fault;
  }
  for (int i = 0; i < first + second; ++i) {
    const bool inRun = (i < first) == inFirst;
    const int number = i < first ? i + 1 : i - first + 1;
    QPoint at = centred ? centre : RandomPoint();
    if (atOrigin) {
      const QPoint origin = picture_->LogicalAt(0.0f, 0.0f).toPoint();
      if (picture_->rect().contains(origin)) at = origin;
    }
    const QString what = QString("zoom run: %1 click %2 of %3 at %4")
                             .arg(inRun ? "left" : "right")
                             .arg(number)
                             .arg(i < first ? first : second)
                             .arg(PointText(at));
    const QString fault =
        Step(what, 1, [&] { return ClickAt(inRun ? Qt::LeftButton : Qt::RightButton, at); });
    if (!fault.isEmpty()) return fault;
  }
  return {};
}

// Whole notches only: a part of a notch would stay pending in the window.
QString StressRunner::Wheel() {
  const QPoint at = RandomPoint();
  const int notches = (Chance(0.5) ? 1 : -1) * Uniform(1, 2);
  const QString what = QString("wheel %1 notches at %2").arg(notches).arg(PointText(at));
  return Step(what, std::abs(notches), [&] {
    const Target t = Under(at);
    const ViewState before = window_.State();
    const QPointF world = picture_->WorldAt(QPointF(at));
    const int beepsBefore = beeps_.Count();
    QWheelEvent turn(QPointF(t.local), t.widget->mapToGlobal(QPointF(t.local)), QPoint(),
                     QPoint(0, notches * kWheelNotch), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // Spontaneous, as the window system's: only such wheel events go on to
    // the window when the control under the pointer leaves them.
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(t.widget, &turn);

    // Every notch halves (away from the user) or doubles the distances from
    // the point under the pointer; one that would leave a view the plot
    // cannot draw, or the single range, is refused with a beep and ends the
    // turn.
    const double x = SaturateToSingle(world.x());
    const double y = SaturateToSingle(world.y());
    const double factor = notches > 0 ? 0.5 : 2.0;
    ViewState e = before;
    bool refused = false;
    for (int n = 0; n < std::abs(notches) && !refused; ++n) {
      const double mas = double(e.Mas) * factor;
      const double cx = x + ((double(e.Xmin) + double(e.Xmax)) / 2.0 - x) * factor;
      const double cy = y + ((double(e.Ymin) + double(e.Ymax)) / 2.0 - y) * factor;
      ViewState next = e;
      next.Mas = static_cast<float>(mas);
      next.Xmin = static_cast<float>(cx - mas / 2.0);
      next.Xmax = static_cast<float>(cx + mas / 2.0);
      next.Ymin = static_cast<float>(cy - mas / 2.0);
      next.Ymax = static_cast<float>(cy + mas / 2.0);
      refused = !EdgesFinite(next.Xmin, next.Xmax, next.Ymin, next.Ymax, next.Mas) ||
                !Drawable(next, PictureTwips().width(), PictureTwips().height());
      if (!refused) e = next;
    }
    const ViewState& s = window_.State();
    const int beeps = beeps_.Count() - beepsBefore;
    if (beeps != (refused ? 1 : 0)) return QString("the turn beeped %1 times").arg(beeps);
    if (!SameView(s, e)) return QString("the turn gave %1, not %2").arg(ViewText(s), ViewText(e));
    if (scale_->text() != scale_field::TextFor(*scale_, s.Mas)) {
      return "the scale field shows " + scale_->text() + " for Mas " + Num(s.Mas);
    }
    return QString();
  });
}

// Drags ---------------------------------------------------------------------------

QString StressRunner::Pan() {
  const QPoint from = RandomPoint();
  std::vector<QPoint> path(static_cast<std::size_t>(Uniform(1, kMostDragMoves)));
  for (QPoint& p : path) p = RandomPoint();
  const QString what = QString("left drag from %1 over %2 moves to %3")
                           .arg(PointText(from))
                           .arg(path.size())
                           .arg(PointText(path.back()));
  return Step(what, static_cast<int>(path.size()) + 1, [&] {
    const Target t = Under(from);
    const ViewState before = window_.State();
    const QPointF grabbed = picture_->WorldAt(QPointF(from));
    const QString readout = kursor_->text();
    QTest::mousePress(t.widget, Qt::LeftButton, {}, t.local);
    for (const QPoint& p : path) QTest::mouseMove(t.widget, Within(t, p));
    QTest::mouseRelease(t.widget, Qt::LeftButton, {}, Within(t, path.back()));
    if (t.widget != picture_) return QString();
    if (kursor_->text() != readout) {
      return QString("the readout changed from \"%1\" to \"%2\" during a drag")
          .arg(readout, kursor_->text());
    }
    if (kursor_->isHidden()) return QStringLiteral("the readout is hidden after a drag");
    const ViewState& s = window_.State();
    if (!Resolvable(before) || !Resolvable(s)) return QString();
    // The grabbed world point has followed the pointer.
    const QPointF now = picture_->WorldAt(QPointF(path.back()));
    const double tolerance = (static_cast<double>(path.size()) + 2.0) * 4.0 *
                             checks::SingleSpacing(std::max(Magnitude(before), Magnitude(s)));
    if (std::fabs(now.x() - double(SaturateToSingle(grabbed.x()))) > tolerance ||
        std::fabs(now.y() - double(SaturateToSingle(grabbed.y()))) > tolerance) {
      return QString(
                 "the grabbed point (%1, %2) lies at (%3, %4) after the drag, not under the "
                 "pointer")
          .arg(Num(grabbed.x()), Num(grabbed.y()), Num(now.x()), Num(now.y()));
    }
    return QString();
  });
}

QString StressRunner::Select() {
  const QPoint from = RandomPoint();
  std::vector<QPoint> path(static_cast<std::size_t>(Uniform(1, kMostDragMoves)));
  for (QPoint& p : path) p = RandomPoint();
  const QString what = QString("right drag from %1 over %2 moves to %3")
                           .arg(PointText(from))
                           .arg(path.size())
                           .arg(PointText(path.back()));
  return Step(what, 0, [&] {
    const Target t = Under(from);
    const float x0 = SaturateToSingle(picture_->WorldAt(QPointF(from)).x());
    const float x1 = SaturateToSingle(picture_->WorldAt(QPointF(path.back())).x());
    QTest::mousePress(t.widget, Qt::RightButton, {}, t.local);
    // The press commits a pending edit, which may untick the formula.
    const bool ticked = Ticked(list_, list_->currentRow());
    const int beepsAtPress = beeps_.Count();
    for (const QPoint& p : path) QTest::mouseMove(t.widget, Within(t, p));

    QString during;
    if (t.widget == picture_) {
      const auto* line1 = driver::Control<LineMarker>(window_, "Line1");
      const auto* line2 = driver::Control<LineMarker>(window_, "Line2");
      const QString& fmt = window_.State().Fmt;
      const QString expected =
          kSelecting + ui::FormatPicture(x0, fmt) + kUntil + ui::FormatPicture(x1, fmt);
      if (!ticked) {
        if (beeps_.Count() - beepsAtPress != 1)
          during = "selecting on an unticked formula did not beep once";
        else if (!line1->isHidden())
          during = "markers shown for an unticked formula";
      } else if (line1->isHidden() || line2->isHidden()) {
        during = QStringLiteral("the markers are hidden during a selection");
      } else if (line1->X() != x0 || line2->X() != x1) {
        during = QString("the markers stand at %1 and %2, not at %3 and %4")
                     .arg(Num(line1->X()), Num(line2->X()), Num(x0), Num(x1));
      } else if (status_->text() != expected) {
        during = QString("the status line reads \"%1\", not \"%2\"").arg(status_->text(), expected);
      }
    }

    picker_.Arm();
    QTest::mouseRelease(t.widget, Qt::RightButton, {}, Within(t, path.back()));
    picker_.Disarm();
    if (!during.isEmpty()) return during;
    if (t.widget != picture_) return QString();
    if (!ticked && picker_.PopupsSinceArm() > 0) {
      return QStringLiteral("a context menu opened for an unticked formula");
    }
    if (ticked && picker_.PopupsSinceArm() == 0) return QStringLiteral("no context menu opened");
    if (!ticked) return QString();
    // A chosen command says so; a dismissed menu, or a picture command, gives
    // the status line back.
    const bool commandRan = picker_.ChosenSinceArm() > picker_.PicturesChosenSinceArm();
    if (window_.State().MenuDone != commandRan) {
      return QString("MenuDone is %1 after a menu that was %2")
          .arg(window_.State().MenuDone ? "set" : "clear", commandRan ? "used" : "dismissed");
    }
    if (!commandRan) {
      const int current = list_->currentRow();
      const QString expected =
          F_mdl::GetFErr(current)
              ? kErrorPrefix + QString::fromStdString(F_mdl::GetFErrText(current))
              : kHelpHint;
      if (status_->text() != expected) {
        return QString("the status line reads \"%1\" after a dismissed menu").arg(status_->text());
      }
    }
    return QString();
  });
}

QString StressRunner::ButtonChord() {
  const QPoint from = RandomPoint();
  const QPoint via = RandomPoint();
  const QPoint to = RandomPoint();
  const QString what = QString(
                           "left drag from %1 to %2, right button pressed and released, "
                           "then to %3")
                           .arg(PointText(from), PointText(via), PointText(to));
  return Step(what, 2, [&] {
    const Target t = Under(from);
    QTest::mousePress(t.widget, Qt::LeftButton, {}, t.local);
    QTest::mouseMove(t.widget, Within(t, via));
    QTest::mousePress(t.widget, Qt::RightButton, {}, Within(t, via));
    // Releasing either button ends the gesture; what follows is no drag.
    QTest::mouseRelease(t.widget, Qt::RightButton, {}, Within(t, via));
    if (window_.State().MouseIsDown) return QStringLiteral("the right release did not end the pan");
    QTest::mouseMove(t.widget, Within(t, to));
    QTest::mouseRelease(t.widget, Qt::LeftButton, {}, Within(t, to));
    return QString();
  });
}

QString StressRunner::Hover() {
  const int moves = Uniform(1, kMostHoverMoves);
  return Step(QString("%1 pointer moves without a button").arg(moves), 0, [&] {
    for (int i = 0; i < moves; ++i) {
      const QPoint at = RandomPoint();
      const bool overPlot = Under(at).widget == picture_;
      const QPointF world = picture_->WorldAt(QPointF(at));
      MoveWithoutButton(at);
      if (!overPlot) continue;
      const QString& fmt = window_.State().Fmt;
      const QString expected = view_text::CoordinateText(SaturateToSingle(world.x()), fmt) + " ; " +
                               view_text::CoordinateText(SaturateToSingle(world.y()), fmt);
      if (kursor_->text() != expected) {
        return QString("the readout at %1 reads \"%2\", not \"%3\"")
            .arg(PointText(at), kursor_->text(), expected);
      }
    }
    return QString();
  });
}
