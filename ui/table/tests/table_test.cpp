// The table of values against a stand-in for the main window: its rows and
// columns, the refusals, the clipboard text and the CSV file in both decimal
// conventions, following the list, and its keyboard and accessible names.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/table/TableDialogs.h"
#include "ui/table/TableHost.h"
#include "ui/table/Tablica_frm.h"

namespace {

// The tests set one of these as the default, so the results do not depend on the regional settings
// of the machine.
const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

// Tests edit the entries directly. After a change of text or order, Translate has to run before
// cells are read, because the model computes them from the slots of F_mdl and not from these
// texts.
class FakeHost : public TableHost {
 public:
  struct Entry {
    QString text;
    bool ticked;
    QColor colour;
  };
  std::vector<Entry> entries;

  // For three entries InitF gets 2 and SetF then fills slots 0 to 2, so that entry i and slot i
  // hold the same formula.
  void Translate() const {
    F_mdl::InitF(static_cast<std::int32_t>(entries.size()) - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      F_mdl::SetF(static_cast<std::int32_t>(i), entries[i].text.toStdString());
    }
  }

  int EntryCount() const override { return static_cast<int>(entries.size()); }
  QString EntryText(int entry) const override { return At(entry).text; }
  bool EntryTicked(int entry) const override { return At(entry).ticked; }
  QColor EntryColour(int entry) const override { return At(entry).colour; }
  // Without a host window the dialogs have no parent: each lives on the stack of its test, and
  // showEvent skips the centring.
  QWidget* HostWindow() override { return nullptr; }

 private:
  // An entry number out of range throws here instead of reading past the vector.
  const Entry& At(int entry) const { return entries.at(static_cast<std::size_t>(entry)); }
};

// The answer starts empty, which the dialog takes as a cancel; a test that wants a file sets it
// first.
class FakeDialogs : public TableDialogs {
 public:
  QString answer;
  int asked = 0;
  QString SaveFileName(QWidget* /*parent*/, const QString& /*suggested*/) override {
    ++asked;
    return answer;
  }
};

// One CSV line split by RFC 4180: quoted fields may hold the separator and
// doubled quotes.
QStringList CsvFields(const QString& line, QChar separator) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      // In "Sin(x)+""" the first two of the three closing quotes stand for one quote in the text,
      // and the third ends the field. The extra step of i keeps the second of the pair from being
      // read as that end.
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == separator) {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no separator after it, so it is added here; an empty line therefore gives
  // one empty field.
  fields << field;
  return fields;
}

// Finds the field by its object name and gives null when no such field exists.
QLineEdit* Field(Tablica_frm& dialog, const char* name) {
  return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Selecting everything first makes the typed text replace the old one. The Return at the end
// triggers Recompute; a plain setText changes the field and leaves the table alone.
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

// Qt Test runs init before and cleanup after each test function, and once per row where a matching
// _data function supplies rows.
class TableTest : public QObject {
  Q_OBJECT

 private:
  FakeHost host_;

 private slots:
  // The middle entry is unticked, so that table columns and slots differ: Sqr(x) is column 2 of
  // the table but slot 2 of the list, where a plain count of columns would give slot 1. The
  // formulas are loaded anew because F_mdl keeps them between tests.
  void init() {
    QLocale::setDefault(kPointLocale);
    host_.entries = {{QStringLiteral("x^2"), true, Qt::red},
                     {QStringLiteral("Cos(x)"), false, Qt::blue},
                     {QStringLiteral("Sqr(x)"), true, QColor(128, 0, 128)}};
    host_.Translate();
  }
  // A failed QCOMPARE returns from the test at once, so the locale is put back here and not at the
  // end of the tests that change it.
  void cleanup() { QLocale::setDefault(kPointLocale); }

  // The span of 2 by 0.05 makes 40 steps and 41 rows. Row r lies at -1 + 0.05 r: row 20 is zero,
  // and row 30 is 0.5, whose square is 0.25.
  void rowsAndValuesOfTheTickedFormulas() {
    Tablica_frm dialog(host_);
    dialog.ShowFor(-1, 1);
    const table::ValueTable& model = dialog.Model();
    QCOMPARE(Field(dialog, "Ot_txt")->text(), QStringLiteral("-1"));
    QCOMPARE(Field(dialog, "Do_txt")->text(), QStringLiteral("1"));
    QCOMPARE(Field(dialog, "Shag_txt")->text(), QStringLiteral("0.05"));
    QCOMPARE(model.rowCount(), 41);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.HeaderText(0), QStringLiteral("x"));
    QCOMPARE(model.HeaderText(1), QStringLiteral("x^2"));
    QCOMPARE(model.HeaderText(2), QStringLiteral("Sqr(x)"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(128, 0, 128));
    QCOMPARE(model.CellText(0, 0), QStringLiteral("-1.00000"));
    QCOMPARE(model.CellText(0, 1), QStringLiteral("1.00000"));
    // At x = -1 the square root has no value, so the cell shows the dash.
    QCOMPARE(model.CellText(0, 2), table::kNoValue);
    QCOMPARE(model.CellText(20, 0), QStringLiteral("0.00000"));  // never -0.00000
    QCOMPARE(model.CellText(40, 0), QStringLiteral("1.00000"));
    QCOMPARE(model.CellText(40, 2), QStringLiteral("1.00000"));
    QCOMPARE(model.CellText(30, 1), QStringLiteral("0.25000"));
  }

  // The span is 5. A step of 0.1 would give 51 rows, one over the limit of DefaultStep, so 0.2 is
  // taken with 26 rows and then made negative.
  void endsGivenBackwardsStepDownwards() {
    Tablica_frm dialog(host_);
    dialog.ShowFor(3, -2);
    QCOMPARE(Field(dialog, "Shag_txt")->text(), QStringLiteral("-0.2"));
    QCOMPARE(dialog.Model().rowCount(), 26);
    QCOMPARE(dialog.Model().CellText(0, 0), QStringLiteral("3.00000"));
    QCOMPARE(dialog.Model().CellText(25, 0), QStringLiteral("-2.00000"));
  }

  // The unit range sits on the limit: 0.02 would give 51 rows, so 0.05 is chosen with 21. The odd
  // span is no multiple of its step: 0.2 gives 37 rows, and the last x is 7.2, short of 7.3.
  void defaultStepGivesTenToFiftyRows_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("unit") << 0.0 << 1.0;
    QTest::newRow("plot width") << -5.0 << 5.0;
    QTest::newRow("narrow") << 0.1234 << 0.1236;
    QTest::newRow("wide") << -3e6 << 7e6;
    QTest::newRow("odd span") << 0.0 << 7.3;
  }
  void defaultStepGivesTenToFiftyRows() {
    QFETCH(double, from);
    QFETCH(double, to);
    const double step = table::DefaultStep(from, to);
    int rows = 0;
    QCOMPARE(table::CountRows(from, to, step, rows), table::Refusal::None);
    QVERIFY2(rows >= 10 && rows <= 50, qPrintable(QString::number(rows)));
    // Dividing by the power of ten at or below the step leaves its leading factor: 0.2 / 0.1 is 2.
    // The logarithm needs a positive step, so the rows above all run upwards. The comparison
    // allows for rounding.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    QVERIFY(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
            std::fabs(mantissa - 5) < 1e-9);
  }

  void refusedRangesChangeNothing_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero step") << "0"
                               << "1"
                               << "0"
                               << "Шаг не может быть равен нулю.";
    QTest::newRow("step upwards, ends downwards")
        << "1"
        << "0"
        << "0.1"
        << "Шагом с таким знаком от «От» до «До» не дойти.";
    QTest::newRow("step downwards, ends upwards")
        << "0"
        << "1"
        << "-0.1"
        << "Шагом с таким знаком от «От» до «До» не дойти.";
    // The smallest whole count over the limit: 10000 steps of 1 make 10001 rows.
    QTest::newRow("10001 rows") << "0"
                                << "10000"
                                << "1"
                                << "Больше 10000 строк: возьмите шаг крупнее.";
    // The quotient overflows to infinity, which CountRows has to refuse before it converts the
    // number to int.
    QTest::newRow("step too fine for the double range")
        << "-1E300"
        << "1E300"
        << "1E-300"
        << "Больше 10000 строк: возьмите шаг крупнее.";
  }
  // Starts from an accepted range of 41 rows, so that a refused one can be seen to leave the table
  // alone. The first two fields are set without Enter; only the Return typed into the step field
  // recomputes, with all three values in place.
  void refusedRangesChangeNothing() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, step);
    QFETCH(QString, message);
    Tablica_frm dialog(host_);
    dialog.ShowFor(-1, 1);
    QCOMPARE(dialog.Model().rowCount(), 41);
    Field(dialog, "Ot_txt")->setText(from);
    Field(dialog, "Do_txt")->setText(to);
    Type(Field(dialog, "Shag_txt"), step);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("Soobshchenie_lbl"));
    QCOMPARE(label->text(), message);
    // A child widget counts as visible only while its window is shown, which ShowFor has done.
    QVERIFY(label->isVisible());
    QCOMPARE(dialog.Model().rowCount(), 41);
    QCOMPARE(dialog.Model().CellText(0, 0), QStringLiteral("-1.00000"));
    QCOMPARE(Field(dialog, "Shag_txt")->text(), step);
    // A good step afterwards takes the range and clears the message.
    Field(dialog, "Ot_txt")->setText(QStringLiteral("0"));
    // From 0 to 9999 by 1 is exactly 10000 rows, the largest table that is accepted.
    Field(dialog, "Do_txt")->setText(QStringLiteral("9999"));
    Type(Field(dialog, "Shag_txt"), QStringLiteral("1"));
    QVERIFY(label->isHidden());
    QCOMPARE(dialog.Model().rowCount(), table::kMaxRows);
  }

  void enterInAnyFieldRecomputes() {
    Tablica_frm dialog(host_);
    dialog.ShowFor(0, 1);
    // A marker: if Enter also pressed the copy button, the table's text would replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    Field(dialog, "Shag_txt")->setText(QStringLiteral("0.5"));
    // Setting the step above did not recompute. This Return does, and takes 0 to 2 by 0.5, which
    // is 5 rows.
    Type(Field(dialog, "Do_txt"), QStringLiteral("2"));
    QCOMPARE(dialog.Model().rowCount(), 5);
    // From 1.5 to 2 by 0.5 leaves two rows, 1.5 and 2.
    Type(Field(dialog, "Ot_txt"), QStringLiteral("1,5"));  // a comma reads as the point
    QCOMPARE(dialog.Model().rowCount(), 2);
    QCOMPARE(dialog.Model().CellText(0, 0), QStringLiteral("1.50000"));
    // Enter belongs to the fields: no button takes it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  }

  // Changes the list under an open table twice, the second time so that a remaining entry moves to
  // another slot.
  void followsTheList() {
    Tablica_frm dialog(host_);
    dialog.ShowFor(0, 1);
    QCOMPARE(dialog.Model().columnCount(), 3);
    host_.entries[1].ticked = true;
    host_.entries[2].ticked = false;
    host_.entries[0].text = QStringLiteral("x+1");
    // Both calls are needed: Translate reloads the formulas the cells are computed from, and
    // RefreshColumns copies the texts, ticks and colours into the model.
    host_.Translate();
    dialog.RefreshColumns();
    QCOMPARE(dialog.Model().columnCount(), 3);
    QCOMPARE(dialog.Model().HeaderText(1), QStringLiteral("x+1"));
    QCOMPARE(dialog.Model().HeaderText(2), QStringLiteral("Cos(x)"));
    QCOMPARE(dialog.Model().CellText(0, 1), QStringLiteral("1.00000"));
    // New columns leave the range alone: 0 to 1 by 0.05 is still 21 rows.
    QCOMPARE(dialog.Model().rowCount(), 21);
    // Cos(x) moves from entry 1 to entry 0. Its value of 1 at x = 0 below shows that the column
    // follows it to the new slot.
    host_.entries.erase(host_.entries.begin());
    host_.Translate();
    dialog.RefreshColumns();
    QCOMPARE(dialog.Model().columnCount(), 2);
    QCOMPARE(dialog.Model().HeaderText(1), QStringLiteral("Cos(x)"));
    QCOMPARE(dialog.Model().CellText(0, 1), QStringLiteral("1.00000"));
  }

  // The first row is x = -1 with its square and the dash for the square root; only the decimal
  // sign differs between the two locales.
  void copiesTabSeparatedText_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("point") << kPointLocale << QStringLiteral("-1.00000\t1.00000\t—");
    QTest::newRow("comma") << kCommaLocale << QStringLiteral("-1,00000\t1,00000\t—");
  }
  void copiesTabSeparatedText() {
    QFETCH(QLocale, locale);
    QFETCH(QString, firstRow);
    QLocale::setDefault(locale);
    Tablica_frm dialog(host_);
    dialog.ShowFor(-1, 1);
    // Clicking the button, rather than calling CopyTable, covers its connection as well.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Kopirovat_cmnd")),
                      Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 41 + 2);  // the header, the rows, the empty part after the last "\n"
    QCOMPARE(lines[0], QStringLiteral("x\tx^2\tSqr(x)"));
    QCOMPARE(lines[1], firstRow);
    QCOMPARE(lines[42], QString());
  }

  // The same entry text x*1,5 is quoted where the comma separates fields and left bare where the
  // semicolon does. The quote in the second formula is doubled in both.
  void savesCsvThatReadsBack_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("headerLine");
    QTest::newRow("point, comma between fields")
        << kPointLocale << QStringLiteral(",") << QStringLiteral("x,\"x*1,5\",\"Sin(x)+\"\"\"");
    QTest::newRow("comma, semicolon between fields")
        << kCommaLocale << QStringLiteral(";") << QStringLiteral("x;x*1,5;\"Sin(x)+\"\"\"");
  }
  void savesCsvThatReadsBack() {
    QFETCH(QLocale, locale);
    QFETCH(QString, separator);
    QFETCH(QString, headerLine);
    QLocale::setDefault(locale);
    // Entry texts that need quoting: a decimal comma, a quote (the formula
    // itself does not translate; its column shows "—").
    host_.entries = {{QStringLiteral("x*1,5"), true, Qt::red},
                     {QStringLiteral("Sin(x)+\""), true, Qt::blue}};
    host_.Translate();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    FakeDialogs dialogs;
    dialogs.answer = folder.filePath(QStringLiteral("таблица.csv"));
    Tablica_frm dialog(host_);
    dialog.SetDialogs(dialogs);
    dialog.ShowFor(0, 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Sokhranit_cmnd")),
                      Qt::LeftButton);
    QCOMPARE(dialogs.asked, 1);
    QFile file(dialogs.answer);
    // Opened without the Text flag, so that the CRLF line ends arrive as they were written.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The two extra parts are the header and the empty text after the last line end.
    QCOMPARE(lines.size(), dialog.Model().rowCount() + 2);
    QCOMPARE(lines[0], headerLine);
    const QChar sep = separator[0];
    QCOMPARE(CsvFields(lines[0], sep), QStringList({QStringLiteral("x"), QStringLiteral("x*1,5"),
                                                    QStringLiteral("Sin(x)+\"")}));
    for (int row = 0; row < dialog.Model().rowCount(); ++row) {
      const QStringList fields = CsvFields(lines[row + 1], sep);
      QCOMPARE(fields.size(), 3);
      for (int column = 0; column < 3; ++column) {
        QCOMPARE(fields[column], dialog.Model().CellText(row, column));
      }
      // The numbers read back as the values they show.
      bool ok = false;
      // Column 1 holds x*1,5. With x in steps of 0.05 its values have at most three decimals, so
      // the five that are shown lose nothing and the text reads back as the full value. QCOMPARE
      // allows for rounding in doubles.
      QCOMPARE(locale.toDouble(fields[1], &ok), 1.5 * dialog.Model().X(row));
      QVERIFY(ok);
    }
  }

  // The empty answer makes SaveTable return before it creates a file object. A warning box would
  // hold the test up here, as nothing is set to close it.
  void cancelledSaveWritesNothing() {
    FakeDialogs dialogs;
    Tablica_frm dialog(host_);
    dialog.SetDialogs(dialogs);
    dialog.ShowFor(0, 1);
    dialog.SaveTable();
    QCOMPARE(dialogs.asked, 1);
  }

  void failedSaveSaysWhy() {
    QTemporaryDir folder;
    FakeDialogs dialogs;
    // The folder in this path does not exist and QSaveFile does not create it, so open fails.
    dialogs.answer = folder.filePath(QStringLiteral("нет такой папки/таблица.csv"));
    Tablica_frm dialog(host_);
    dialog.SetDialogs(dialogs);
    dialog.ShowFor(0, 1);
    QString shown;
    // Has to be set before SaveTable: the message box runs its own event loop and returns once it
    // is closed, so the timer fires inside that loop and closes it.
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Without an active box the text stays empty, and the check after SaveTable fails.
      if (!box) return;
      shown = box->windowTitle() + u'|' + box->text();
      box->accept();
    });
    dialog.SaveTable();
    QVERIFY2(
        shown.startsWith(QStringLiteral("Сохранить таблицу|Не удалось сохранить таблицу в файл «")),
        qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("в этой папке нельзя создать файл")));
  }

  // Goes through what a user without a mouse relies on: accessible names, labels tied to their
  // fields, the Tab order and Esc.
  void keyboardAndScreenReaderNames() {
    Tablica_frm dialog(host_);
    dialog.ShowFor(0, 1);
    // The focus checks below need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Таблица значений"));
    const struct {
      const char* field;
      const char* name;
    } fields[] = {{"Ot_txt", "От"}, {"Do_txt", "До"}, {"Shag_txt", "Шаг"}};
    for (const auto& f : fields) {
      QLineEdit* edit = Field(dialog, f.field);
      QVERIFY2(edit, f.field);
      QCOMPARE(edit->accessibleName(), QString::fromUtf8(f.name));
      auto* label =
          dialog.findChild<QLabel*>(QString::fromLatin1(f.field) + QStringLiteral("_lbl"));
      QVERIFY(label);
      // The buddy link is what lets the label's mnemonic letter move the focus to the field.
      QCOMPARE(label->buddy(), edit);
    }
    for (const char* name :
         {"Tablica_grid", "Kopirovat_cmnd", "Sokhranit_cmnd", "Soobshchenie_lbl"}) {
      auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
      QVERIFY2(widget && !widget->accessibleName().isEmpty(), name);
    }
    // Tab walks the fields, the table and the buttons in order.
    Field(dialog, "Ot_txt")->setFocus();
    // Focus may arrive only after some events are handled, so this check is repeated until it
    // holds or times out.
    QTRY_VERIFY(Field(dialog, "Ot_txt")->hasFocus());
    const char* order[] = {"Do_txt", "Shag_txt", "Tablica_grid", "Kopirovat_cmnd",
                           "Sokhranit_cmnd"};
    for (const char* name : order) {
      // The key goes to whatever has the focus, so each Tab goes on from the last stop. A single
      // Tab leaves the table because its own Tab navigation is switched off.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    // Esc closes the window from wherever the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
  }
};

// Creates the QApplication that the widgets need and runs the tests. The moc output is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TableTest)
#include "table_test.moc"
