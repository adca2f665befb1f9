/*
 * Works out how many rows a range gives, proposes a step, and serves the table as a Qt model. The
 * model stores the start, the step, the row count and a copy of each ticked entry; a cell is
 * computed through F_mdl each time its text is asked for. SetRange and SetColumns change rows and
 * columns independently, each under a model reset. The clipboard and CSV texts are built from the
 * same HeaderText and CellText that the view shows.
 */
#include "ui/table/ValueTable.h"

#include <QBrush>
#include <QLocale>
#include <QStringList>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/common/NumberText.h"
#include "ui/table/TableHost.h"

namespace table {
namespace {

const QString kResultPicture = QStringLiteral("0.00000");
const QString kXHeader = QStringLiteral("x");
// A step that divides the range up to rounding still reaches its end.
constexpr double kEndSlack = 1e-9;

// Whether a text is quoted depends on the separator: x*1,5 is quoted between commas and left bare
// between semicolons.
QString CsvField(const QString& text, QChar separator) {
  if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') &&
      !text.contains(u'\r')) {
    return text;
  }
  QString quoted = text;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

// The line end follows the last row too, so splitting the result on it yields an empty last part.
// Every cell is computed during the call.
QString Joined(const ValueTable& table, QChar separator, const QString& lineEnd, bool quote) {
  const int columns = table.columnCount();
  QString text;
  auto line = [&](auto cell) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) text += separator;
      text += quote ? CsvField(cell(c), separator) : cell(c);
    }
    text += lineEnd;
  };
  line([&](int c) { return table.HeaderText(c); });
  for (int r = 0; r < table.rowCount(); ++r) line([&](int c) { return table.CellText(r, c); });
  return text;
}

}  // namespace

// On refusal rows is left untouched. A zero step is refused even for equal ends, while equal ends
// with any other step give one row, whatever its sign.
Refusal CountRows(double from, double to, double step, int& rows) {
  if (step == 0.0) return Refusal::ZeroStep;
  if (from == to) {
    rows = 1;
    return Refusal::None;
  }
  if ((to - from < 0.0) != (step < 0.0)) return Refusal::WrongSign;
  const double steps = (to - from) / step;
  // NaN and infinities fail this test as well.
  if (!(steps < kMaxRows - 1 + kEndSlack + 1.0)) return Refusal::TooManyRows;
  // The test above has to come first, as converting a double beyond the range of int is undefined.
  // From 0 to 0.3 by 0.1 the quotient is 2.9999999999999996; the slack lifts it over 3, which
  // gives 4 rows instead of 3.
  const int count = static_cast<int>(std::floor(steps * (1.0 + kEndSlack) + kEndSlack)) + 1;
  // Still needed: exactly 10000 steps pass the test above and make 10001 rows.
  if (count > kMaxRows) return Refusal::TooManyRows;
  rows = count;
  return Refusal::None;
}

// Candidates are tried on the range 0 to span, and the sign is put on at the end. For -1 to 1 the
// span is 2 and the first candidate 0.001; 0.02 gives 101 rows and 0.05 gives 41, so 0.05 is
// returned.
double DefaultStep(double from, double to) {
  const double span = std::fabs(to - from);
  if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
  // The smallest step of the series that gives at most 50 rows gives more
  // than 20, as the next smaller one gave over 50.
  const double sign = to < from ? -1.0 : 1.0;
  // Starts a decade below span / 50, where even the mantissa 5 gives over 50 rows, so no fitting
  // smaller step is missed.
  double decade = std::pow(10.0, std::floor(std::log10(span / 50.0)) - 1.0);
  for (int i = 0; i < 8; ++i, decade *= 10.0) {
    for (const double mantissa : {1.0, 2.0, 5.0}) {
      const double step = mantissa * decade;
      int rows = 0;
      if (CountRows(0.0, span, step, rows) == Refusal::None && rows <= 50) return sign * step;
    }
  }
  // Taken when no candidate was accepted: a tenth of the span.
  return sign * span / 10.0;
}

void ValueTable::SetRange(double from, double step, int rows) {
  beginResetModel();
  from_ = from;
  step_ = step;
  rows_ = rows;
  endResetModel();
}

// With entries 0 and 2 ticked, table columns 1 and 2 get slots 0 and 2. The list is read in full
// before the reset begins.
void ValueTable::SetColumns(const TableHost& host) {
  QVector<Column> columns;
  for (int entry = 0; entry < host.EntryCount(); ++entry) {
    if (host.EntryTicked(entry)) {
      columns.push_back({entry, host.EntryText(entry), host.EntryColour(entry)});
    }
  }
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

int ValueTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ValueTable::columnCount(const QModelIndex& parent) const {
  // The 1 is the x column, which stays when nothing is ticked.
  return parent.isValid() ? 0 : 1 + static_cast<int>(columns_.size());
}

// Indices are not checked here, so callers must stay within rowCount and columnCount, as data
// does. Column c shows columns_[c - 1], since x takes column 0.
QString ValueTable::CellText(int row, int column) const {
  const double x = X(row);
  if (column == 0) return ui::FormatPicture(x, kResultPicture);
  double y = 0.0;
  if (!F_mdl::CalcF(columns_[column - 1].slot, x, y)) return kNoValue;
  return ui::FormatPicture(y, kResultPicture);
}

QString ValueTable::HeaderText(int column) const {
  return column == 0 ? kXHeader : columns_[column - 1].header;
}

QVariant ValueTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return CellText(index.row(), index.column());
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant ValueTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return HeaderText(section);
  if (role == Qt::ForegroundRole && section > 0) return QBrush(columns_[section - 1].colour);
  return {};
}

QString TabSeparated(const ValueTable& table) {
  return Joined(table, u'\t', QStringLiteral("\n"), false);
}

QString CommaSeparated(const ValueTable& table) {
  // The default locale is asked on each call, so a changed default counts from the next text.
  const QChar separator = QLocale().decimalPoint() == QStringLiteral(",") ? u';' : u',';
  return Joined(table, separator, QStringLiteral("\r\n"), true);
}

}  // namespace table
