// What the stress actions share: their limits and texts, and small helpers
// that type, close, read back and compare.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "search/Functions_Mdl.h"
#include "tests/WindowChecks.h"
#include "ui/common/NumberText.h"
#include "ui/main/ViewState.h"

namespace stress {

inline constexpr int kMaxEntries = 256;
inline constexpr int kFormulaMaxLength = 150;
inline constexpr std::size_t kRecentKept = 25;
inline constexpr int kShortestZoomRun = 40;
inline constexpr int kLongestZoomRun = 130;
inline constexpr int kMostDragMoves = 8;
inline constexpr int kMostHoverMoves = 5;
inline constexpr int kMostRefusals = 3;
// The watchdog ends the process only for a step that takes this many
// times the bound of a slow step: that one is hanging, not slow.
inline constexpr int kWatchdogFactor = 4;
inline constexpr double kEnterChance = 0.6;
inline constexpr float kDefaultMas = 10.0f;
inline constexpr int kWheelNotch = 120;  // angle delta of one notch
// Pan and grab-point checks need edges that can resolve the view: far from
// the single range's end, and a span well above their spacing.
inline constexpr double kLargestCheckedEdge = 1e30;
inline constexpr double kResolvedSpacings = 1e5;
// Main window sizes the resize action picks from, in pixels.
inline constexpr int kMostWidth = 760;
inline constexpr int kMostHeight = 620;
// A value read back from the dialog agrees with CalcF to this relative
// precision (15 significant digits shown), or to the 15 decimals of the
// fixed form.
inline constexpr double kShownRelative = 1e-14;
inline constexpr double kShownAbsolute = 1e-15;

inline const QString kHelpHint = QStringLiteral("Помощь - [F1]");
inline const QString kErrorPrefix = QStringLiteral("Ошибка: ");
inline const QString kDrawFailed = QStringLiteral("Ошибка при прорисовке графиков");
inline const QString kNewEntryText = QStringLiteral(" ");
inline const QString kSelecting = QStringLiteral("Выделение интервала: от ");
inline const QString kUntil = QStringLiteral(" до ");
inline const QString kFailureText = QStringLiteral("Ошибка");

inline QString Num(double value) { return QString::number(value, 'g', 9); }

inline QString PointText(QPoint p) { return QString("(%1, %2)").arg(p.x()).arg(p.y()); }

inline bool EdgesFinite(float xmin, float xmax, float ymin, float ymax, float mas) {
  return std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax) &&
         std::isfinite(mas) && mas > 0.0f;
}

// Whether the plot can draw the view in a picture of w by h twips: with the
// XDop that size gives, its edges differ in single precision on both axes,
// and a step of Mas / 100 still moves x at the edge farthest from zero.
inline bool Drawable(const ViewState& v, double w, double h) {
  float xdop = v.XDop;
  if (h > 0.0) {
    const double wanted = (w * double(v.Mas) / h - double(v.Mas)) / 2.0;
    if (std::fabs(wanted) <= static_cast<double>(FLT_MAX)) xdop = static_cast<float>(wanted);
  }
  const float left = v.Xmin - xdop;
  const float right = v.Xmax + xdop;
  if (!std::isfinite(left) || !std::isfinite(right) || left == right || v.Ymin == v.Ymax) {
    return false;
  }
  const float shag = v.Mas / 100.0f;
  const float edge = std::max(std::fabs(left), std::fabs(right));
  return edge + shag != edge;
}

inline bool SameView(const ViewState& a, const ViewState& b) {
  return a.Xmin == b.Xmin && a.Xmax == b.Xmax && a.Ymin == b.Ymin && a.Ymax == b.Ymax &&
         a.Mas == b.Mas;
}

inline QString ViewText(const ViewState& s) {
  return QString("x %1 .. %2, y %3 .. %4, Mas %5")
      .arg(Num(s.Xmin), Num(s.Xmax), Num(s.Ymin), Num(s.Ymax), Num(s.Mas));
}

inline double Magnitude(const ViewState& s) {
  return std::max({std::fabs(double(s.Xmin)), std::fabs(double(s.Xmax)), std::fabs(double(s.Ymin)),
                   std::fabs(double(s.Ymax))}) +
         std::fabs(double(s.XDop)) + double(s.Mas);
}

// The view can be resolved to a fraction of a pixel.
inline bool Resolvable(const ViewState& s) {
  const double m = Magnitude(s);
  return m < kLargestCheckedEdge && s.Mas > kResolvedSpacings * checks::SingleSpacing(m);
}

// Characters go one key each: ASCII as their keys, everything else (a
// surrogate pair as one) as a key that carries only its text.
inline void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 128 && c.isPrint()) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
      continue;
    }
    QString unit(c);
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      unit += text[++i];
    }
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, unit, Qt::NoModifier);
  }
}

inline void Retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  TypeText(field, text);
}

// What the window system delivers for a close box.
inline void PressCloseBox(QWidget* window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Deferred deletions and posted events (repaints among them) run, as they
// would between two user actions.
inline void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

inline double Read(const QString& text, bool* overflow) {
  return ui::LeadingNumber(QString::fromStdString(Functions_Mdl::CommaToDot(text.toStdString())),
                           overflow);
}

inline bool Ticked(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item && item->checkState() == Qt::Checked;
}

inline QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

inline QList<bool> Ticks(const QListWidget* list) {
  QList<bool> ticks;
  for (int i = 0; i < list->count(); ++i) ticks << Ticked(list, i);
  return ticks;
}

}  // namespace stress
