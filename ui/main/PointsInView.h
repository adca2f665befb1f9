// The points of interest of the current formula in a drawn view, as the
// plot shows them: the search's points joined where they share a place, with
// the label of each ring and the status line's text for a click on it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

struct PlotView;

// A ticked formula other than the current one: its slot and its text.
struct PointsPartner {
  std::int32_t slot;
  QString text;
};

struct PointInView {
  double x;
  double y;
  QString label;   // "(X; Y) " and the kinds, "ноль, минимум" for instance
  QString status;  // "Максимум: X = …; Y = …" and the like
};

struct PointsInView {
  std::vector<PointInView> points;  // in x order
  QStringList tooMany;  // the kinds not shown: "нули", "пересечения с x", ...
};

// The points of slot's formula in the view drawn on `columns` pixel columns,
// its crossings with the partners among them.
PointsInView FindPointsInView(const PlotView& view, int columns, std::int32_t slot,
                              std::span<const PointsPartner> partners);

// "Больше 100 точек одного вида, не показаны: " and the kinds.
QString TooManyText(const QStringList& kinds);
