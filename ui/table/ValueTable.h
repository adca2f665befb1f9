// The rows of the table of values: x from a start by a step up to an end,
// and the value of every ticked formula at it. Values are computed when a
// view or a copy asks for them, so that 10,000 rows cost nothing to open.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>
#include <cstdint>

class TableHost;

namespace table {

// More rows than this are refused.
inline constexpr int kMaxRows = 10'000;

// Shown where the formula has no value.
inline const QString kNoValue = QStringLiteral("—");

struct Column {
  std::int32_t slot;
  QString header;
  QColor colour;
};

// Why a range is refused; None when it is taken.
enum class Refusal : std::uint8_t { None, ZeroStep, WrongSign, TooManyRows };

// The number of rows from..to by step, or the refusal.
Refusal CountRows(double from, double to, double step, int& rows);

// A step of the 1-2-5 series that gives 10 to 50 rows from..to, signed
// from `from` towards `to` (1 when they are equal).
double DefaultStep(double from, double to);

class ValueTable final : public QAbstractTableModel {
 public:
  explicit ValueTable(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Takes a range that CountRows accepted.
  void SetRange(double from, double step, int rows);
  // The ticked entries of the host's list, in list order.
  void SetColumns(const TableHost& host);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  double X(int row) const { return from_ + row * step_; }
  // The text of a cell as the view shows it.
  QString CellText(int row, int column) const;
  QString HeaderText(int column) const;

 private:
  double from_ = 0.0;
  double step_ = 1.0;
  int rows_ = 0;
  QVector<Column> columns_;
};

// The whole table with a header line: fields separated by tabs, lines by
// "\n", numbers with the regional decimal sign.
QString TabSeparated(const ValueTable& table);

// The whole table as CSV (RFC 4180: CRLF lines, fields quoted where they
// hold the separator, a quote or a line break): ';' between fields where
// the decimal sign is a comma, ',' elsewhere.
QString CommaSeparated(const ValueTable& table);

}  // namespace table
