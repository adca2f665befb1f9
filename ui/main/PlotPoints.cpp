#include "ui/main/PlotPoints.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formula/F_mdl.h"
#include "search/PointsOfInterest.h"
#include "ui/common/NumberText.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/PointsEnclosure.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRequest.h"
#include "ui/plot/PointMarks.h"

namespace {

namespace poi = points_of_interest;

const QString kPicture = QStringLiteral("0.00000");
const QString kZeroKind = QStringLiteral("ноль");
const QString kMaximumKind = QStringLiteral("максимум");
const QString kMinimumKind = QStringLiteral("минимум");
const QString kCrossingKind = QStringLiteral("пересечение с ");
const QString kZeros = QStringLiteral("нули");
const QString kMaxima = QStringLiteral("максимумы");
const QString kMinima = QStringLiteral("минимумы");
const QString kCrossings = QStringLiteral("пересечения с ");
const QString kTooMany = QStringLiteral("Больше 100 точек одного вида, не показаны: ");
const QString kKindSeparator = QStringLiteral(", ");
// The status line's results, as the analysis commands write them.
const QString kMaximumCaption = QStringLiteral("Максимум");
const QString kMinimumCaption = QStringLiteral("Минимум");
const QString kCrossingCaption = QStringLiteral("Пересечение с ");
const QString kXPart = QStringLiteral(": X = ");
const QString kYPart = QStringLiteral("; Y = ");

// One point found, before the points at one place are joined.
struct Item {
  double x;
  double y;
  int order;  // zeros first, then maxima, minima, crossings in list order
  QString kind;
  QString caption;
};

// The current formula's slot as the searches take it.
class SlotFunction final : public poi::PieceFunction {
 public:
  explicit SlotFunction(std::int32_t slot) : slot_(slot) {}
  F_mdl::FEnclosure Enclose(double x0, double x1) const override {
    return PointsEnclosure(slot_, x0, x1);
  }
  bool Value(double x, double& y) const override { return F_mdl::CalcF(slot_, x, y); }

 private:
  std::int32_t slot_;
};

void AddItems(std::vector<Item>& items, const poi::PointList& list, int order, const QString& kind,
              const QString& caption) {
  for (const poi::PointOfInterest& p : list.points) {
    items.push_back(Item{p.x, p.y, order, kind, caption});
  }
}

}  // namespace

PlotPoints::PlotPoints(PlotCanvas& canvas, QAction& option, PointsHost& host, QObject* parent)
    : QObject(parent),
      canvas_(canvas),
      option_(option),
      host_(host),
      marks_(new PointMarksView(canvas)) {
  canvas.installEventFilter(this);
  connect(&option, &QAction::toggled, this, [this](bool on) { OptionToggled(on); });
  connect(&canvas, &PlotCanvas::Moved, this, [this](Qt::MouseButtons buttons, float X, float Y) {
    if (buttons == Qt::NoButton) PointerMoved(X, Y);
  });
}

void PlotPoints::ViewDrawn() {
  if (!option_.isChecked()) return;
  due_ = true;
  if (scheduled_) return;
  scheduled_ = true;
  // After the events queued now, among them the repaint that shows the plot.
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    FindNow();
  });
}

void PlotPoints::FindNow() {
  if (!due_) return;
  due_ = false;
  Find();
}

void PlotPoints::OptionToggled(bool on) {
  if (on) {
    // After the menu that may have been chosen from is gone, and with it the
    // status line it gives back.
    ViewDrawn();
    return;
  }
  due_ = false;
  Unpick();
  shown_.clear();
  marks_->Clear();
  saidTooMany_.clear();
}

void PlotPoints::Find() {
  Unpick();
  shown_.clear();
  const int slot = host_.CurrentSlot();
  if (!option_.isChecked() || slot < 0 || !host_.EntryTicked(slot)) {
    marks_->Clear();
    return;
  }
  const PlotView view = host_.DrawnView();
  const poi::SearchWindow window{static_cast<double>(view.Xmin) - view.XDop,
                                 static_cast<double>(view.Xmax) + view.XDop,
                                 static_cast<double>(view.Ymin), static_cast<double>(view.Ymax),
                                 std::max(1, canvas_.World().PixelWidth())};
  const SlotFunction f(slot);
  const poi::OwnPoints own = poi::FindOwnPoints(f, window);
  std::vector<Item> items;
  QStringList tooMany;
  const QString axis = kCrossingCaption + ContextMenu::kAxisText;
  AddItems(items, own.zeros, 0, kZeroKind, axis);
  AddItems(items, own.maxima, 1, kMaximumKind, kMaximumCaption);
  AddItems(items, own.minima, 2, kMinimumKind, kMinimumCaption);
  if (own.zeros.tooMany) tooMany << kZeros;
  if (own.maxima.tooMany) tooMany << kMaxima;
  if (own.minima.tooMany) tooMany << kMinima;
  for (int entry = 0; entry < host_.EntryCount(); ++entry) {
    if (entry == slot || !host_.EntryTicked(entry)) continue;
    const SlotFunction g(entry);
    const poi::Crossings crossings = poi::FindCrossings(f, g, window);
    const QString other = host_.EntryText(entry);
    AddItems(items, crossings.crossings, 3 + entry, kCrossingKind + other,
             kCrossingCaption + other);
    if (crossings.crossings.tooMany) tooMany << kCrossings + other;
  }

  // The points at one place (as near as the search tells points apart) share
  // one ring, whose label names them all and whose click reports the first.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.x < b.x || (a.x == b.x && a.order < b.order);
  });
  const double apart = (window.right - window.left) / window.columns / poi::kPartsOfColumn;
  std::vector<PointMark> marks;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t end = i + 1;
    while (end < items.size() && items[end].x - items[i].x <= apart) ++end;
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(i),
              items.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Item& a, const Item& b) { return a.order < b.order; });
    const Item& first = items[i];
    const QString x = ui::FormatPicture(first.x, kPicture);
    const QString y = ui::FormatPicture(first.y, kPicture);
    QStringList kinds;
    for (std::size_t k = i; k < end; ++k) kinds << items[k].kind;
    marks.push_back(PointMark{first.x, first.y,
                              QStringLiteral("(") + x + QStringLiteral("; ") + y +
                                  QStringLiteral(") ") + kinds.join(kKindSeparator)});
    shown_.push_back(Shown{first.x, first.y, first.caption + kXPart + x + kYPart + y});
    i = end;
  }
  marks_->SetMarks(std::move(marks));

  // Told once, until the kinds beyond the limit change.
  if (!tooMany.isEmpty() && tooMany != saidTooMany_) {
    host_.ShowStatus(kTooMany + tooMany.join(kKindSeparator));
  }
  saidTooMany_ = tooMany;
}

void PlotPoints::PickMark(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= marks_->Marks().size()) return;
  if (!picked_) description_ = canvas_.accessibleDescription();
  picked_ = true;
  marks_->Pick(index);
  canvas_.setAccessibleDescription(marks_->Marks()[static_cast<std::size_t>(index)].label);
}

void PlotPoints::Unpick() {
  if (!picked_) return;
  picked_ = false;
  marks_->Pick(-1);
  canvas_.setAccessibleDescription(description_);
}

void PlotPoints::PointerMoved(float X, float Y) {
  if (!option_.isChecked()) return;
  FindNow();
  const int near = marks_->MarkNear(canvas_.LogicalAt(X, Y), kPickReach);
  if (near >= 0) {
    PickMark(near);
  } else {
    Unpick();
  }
}

bool PlotPoints::Clicked(float X, float Y) {
  if (!option_.isChecked()) return false;
  FindNow();
  const int near = marks_->MarkNear(canvas_.LogicalAt(X, Y), kPickReach);
  if (near < 0) return false;
  const Shown& point = shown_[static_cast<std::size_t>(near)];
  host_.MarkPointOfInterest(point.x, point.y);
  host_.ShowStatus(point.status);
  return true;
}

// Page Down and Page Up: the next point right or left of the keyboard
// cursor, or the first or the last one while the cursor is not shown.
bool PlotPoints::StepKey(bool forward) {
  FindNow();
  const std::vector<PointMark>& marks = marks_->Marks();
  if (marks.empty()) return true;
  int target = forward ? 0 : static_cast<int>(marks.size()) - 1;
  float cx = 0.0f;
  float cy = 0.0f;
  if (host_.CursorShownAt(cx, cy)) {
    const int picked = marks_->Picked();
    const bool onPicked = picked >= 0 && SaturateToSingle(marks[picked].x) == cx &&
                          SaturateToSingle(marks[picked].y) == cy;
    if (onPicked) {
      target = picked + (forward ? 1 : -1);
    } else {
      target = -1;
      for (std::size_t i = 0; i < marks.size(); ++i) {
        const float x = SaturateToSingle(marks[i].x);
        if (forward && x > cx) {
          target = static_cast<int>(i);
          break;
        }
        if (!forward && x < cx) target = static_cast<int>(i);
      }
    }
  }
  if (target < 0 || static_cast<std::size_t>(target) >= marks.size()) return true;
  const PointMark& mark = marks[static_cast<std::size_t>(target)];
  host_.MoveCursorTo(SaturateToSingle(mark.x), SaturateToSingle(mark.y));
  // The cursor's own description gives way to the point's.
  picked_ = false;
  PickMark(target);
  return true;
}

bool PlotPoints::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_ && option_.isChecked()) {
    if (event->type() == QEvent::KeyPress) {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
      if (plain && key.key() == Qt::Key_PageDown) return StepKey(true);
      if (plain && key.key() == Qt::Key_PageUp) return StepKey(false);
      // Any other key moves the cursor off the point, or leaves it.
      Unpick();
    } else if (event->type() == QEvent::Leave) {
      Unpick();
    }
  }
  return QObject::eventFilter(watched, event);
}
