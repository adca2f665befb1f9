/*
 * Searches the current formula for its own points and for crossings with each partner, then turns
 * the results into rings with their texts. The results are flattened into Items, sorted by x and
 * cut into groups lying within a fraction of a pixel column. Each group becomes one PointInView,
 * led by its item of lowest order. The rings come out in x order, which PlotPoints needs for
 * stepping from one to the next.
 */
#include "ui/main/PointsInView.h"

#include <algorithm>
#include <cstddef>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "search/PointsOfInterest.h"
#include "ui/common/NumberText.h"
#include "ui/main/ContextMenu.h"
#include "ui/plot/PlotRequest.h"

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
    return F_mdl::EncloseF(slot_, x0, x1);
  }
  F_mdl::FSlope EncloseSlope(double x0, double x1) const override {
    return F_mdl::EncloseDF(slot_, x0, x1);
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

PointsInView FindPointsInView(const PlotView& view, int columns, std::int32_t slot,
                              std::span<const PointsPartner> partners) {
  // The window reaches XDop beyond both x edges, as the drawn area does. The edges are widened
  // before XDop is applied, so the sum is made in double, and the floor of one column keeps the
  // later division by columns defined.
  const poi::SearchWindow window{
      static_cast<double>(view.Xmin) - view.XDop, static_cast<double>(view.Xmax) + view.XDop,
      static_cast<double>(view.Ymin), static_cast<double>(view.Ymax), std::max(1, columns)};
  const SlotFunction f(slot);
  const poi::OwnPoints own = poi::FindOwnPoints(f, window);
  std::vector<Item> items;
  PointsInView found;
  // A zero is labelled as a zero on its ring, but its status text calls it a crossing with the
  // axis.
  const QString axis = kCrossingCaption + ContextMenu::kAxisText;
  AddItems(items, own.zeros, 0, kZeroKind, axis);
  AddItems(items, own.maxima, 1, kMaximumKind, kMaximumCaption);
  AddItems(items, own.minima, 2, kMinimumKind, kMinimumCaption);
  if (own.zeros.tooMany) found.tooMany << kZeros;
  if (own.maxima.tooMany) found.tooMany << kMaxima;
  if (own.minima.tooMany) found.tooMany << kMinima;
  // Each partner takes one order number whether or not it has crossings: two partners get 3 and 4.
  // The kinds in tooMany follow the same sequence, and PlotPoints compares that list as a whole.
  int order = 3;
  for (const PointsPartner& partner : partners) {
    const SlotFunction g(partner.slot);
    const poi::Crossings crossings = poi::FindCrossings(f, g, window);
    AddItems(items, crossings.crossings, order++, kCrossingKind + partner.text,
             kCrossingCaption + partner.text);
    if (crossings.crossings.tooMany) found.tooMany << kCrossings + partner.text;
  }

  // The points at one place (as near as the search tells points apart) share
  // one ring, whose label names them all and whose click reports the first.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.x < b.x || (a.x == b.x && a.order < b.order);
  });
  // A window 10 wide on 500 columns has columns of 0.02, and this is that width divided by
  // kPartsOfColumn.
  const double apart = (window.right - window.left) / window.columns / poi::kPartsOfColumn;
  for (std::size_t i = 0; i < items.size();) {
    // The distance is measured from the group's leftmost item, not from the previous one, so a
    // chain of close points cannot grow without end. If apart were 0.01, items at 0, 0.008 and
    // 0.016 would give two rings: the first two together, the third alone.
    std::size_t end = i + 1;
    while (end < items.size() && items[end].x - items[i].x <= apart) ++end;
    // Must wait until the group's end is known, since items[i] may no longer be the leftmost
    // afterwards. A minimum just left of a zero in the same group comes first by x; this puts the
    // zero first, so the label reads "ноль, минимум" and the click reports the zero.
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(i),
              items.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Item& a, const Item& b) { return a.order < b.order; });
    const Item& first = items[i];
    const QString x = ui::FormatPicture(first.x, kPicture);
    const QString y = ui::FormatPicture(first.y, kPicture);
    QStringList kinds;
    for (std::size_t k = i; k < end; ++k) kinds << items[k].kind;
    // Position and status come from the leading item alone, the other items adding only their
    // kinds. Label and status share the formatted x and y, so both show the same digits.
    found.points.push_back(PointInView{first.x, first.y,
                                       QStringLiteral("(") + x + QStringLiteral("; ") + y +
                                           QStringLiteral(") ") + kinds.join(kKindSeparator),
                                       first.caption + kXPart + x + kYPart + y});
    i = end;
  }
  return found;
}

QString TooManyText(const QStringList& kinds) { return kTooMany + kinds.join(kKindSeparator); }
