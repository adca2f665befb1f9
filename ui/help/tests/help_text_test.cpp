// The help text: its line breaks, its sections and the columns of its lists.
#include <QStringList>
#include <QtTest>

#include "formula/ByteCode.h"
#include "ui/help/HelpText.h"

namespace {

using ui::kFunctionIndent;
using ui::kFunctionNameColumn;
using ui::kOperatorIndent;
using ui::kOperatorNameColumn;

const QString kArgument = QStringLiteral(" (выражение)");
// Every function of the byte code is listed, once.
constexpr auto kFunctionCount = static_cast<qsizetype>(F_mdl::kFunctionCount);

QStringList Lines() { return ui::HelpText().split(QStringLiteral("\r\n")); }

qsizetype LeadingBlanks(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line.at(n) == u' ') ++n;
  return n;
}

bool AllBlanks(const QString& text) { return LeadingBlanks(text) == text.size(); }

// The nearest line above `row` indented by exactly `indent`, stopping at a
// line indented less (an enclosing heading); empty when there is none.
QString EnclosingHeading(const QStringList& lines, qsizetype row, qsizetype indent) {
  for (qsizetype i = row - 1; i >= 0; --i) {
    const QString& line = lines.at(i);
    if (line.isEmpty()) return {};
    const qsizetype blanks = LeadingBlanks(line);
    if (blanks == indent) return line.mid(indent);
    if (blanks < indent) return {};
  }
  return {};
}

}  // namespace

class HelpTextTest : public QObject {
  Q_OBJECT

 private slots:
  void linesEndWithCrLf();
  void sectionsInOrder();
  void functionLine_data();
  void functionLine();
  void everyFunctionLineIsListed();
  void operatorLine_data();
  void operatorLine();
  void lastSectionNamesTheWheelAndKeys_data();
  void lastSectionNamesTheWheelAndKeys();
  void pictureCommandsNamed();
  void zoomsSayWhichDoesWhat();
};

void HelpTextTest::linesEndWithCrLf() {
  const QString& text = ui::HelpText();
  const qsizetype pairs = text.count(QStringLiteral("\r\n"));
  QCOMPARE(text.count(u'\r'), pairs);
  QCOMPARE(text.count(u'\n'), pairs);
  QVERIFY(!text.endsWith(u'\n'));
  const qsizetype lines = Lines().size();
  // A page of help: the menu's commands have grown it past the first hundred
  // lines, but it should stay short enough to read through.
  QVERIFY2(lines >= 80 && lines <= 135, qPrintable(QString::number(lines)));
  QVERIFY(!Lines().first().trimmed().isEmpty());
}

void HelpTextTest::sectionsInOrder() {
  const QStringList lines = Lines();
  const QStringList headings = {QStringLiteral("УПРАВЛЕНИЕ"), QStringLiteral("НАПИСАНИЕ ФУНКЦИЙ"),
                                QStringLiteral("КОНТЕКСТНОЕ МЕНЮ"), QStringLiteral("ОПЦИИ"),
                                QStringLiteral("КОЛЕСО МЫШИ И КЛАВИАТУРА")};
  qsizetype previous = 0;  // the title line comes first
  for (const QString& heading : headings) {
    const qsizetype row = lines.indexOf(heading);
    QVERIFY2(row > previous, qPrintable(heading));
    QCOMPARE(lines.count(heading), 1);
    QVERIFY2(lines.at(row - 1).isEmpty(), qPrintable(heading));
    QVERIFY2(row + 1 < lines.size() && lines.at(row + 1).isEmpty(), qPrintable(heading));
    QVERIFY2(!lines.at(row + 2).isEmpty(), qPrintable(heading));
    previous = row;
  }
}

void HelpTextTest::functionLine_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("russian");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("subgroup");

  const QString circular = QStringLiteral("Тригонометрические функции: ");
  const QString hyperbolic = QStringLiteral("Гиперболические тригонометрические функции: ");
  const QString other = QStringLiteral("Дополнительные функции:");
  const QString basic = QStringLiteral("Основные:");
  const QString reciprocal = QStringLiteral("Обратно пропорциональные:");
  const QString inverse = QStringLiteral("Обратные");
  const QString inverseReciprocal = QStringLiteral("Обратные обратно пропорциональным");

  struct Row {
    const char* name;
    const char* russian;
    QString group;
    QString subgroup;
  };
  const Row rows[] = {
      {"Sin", "Синус", circular, basic},
      {"Cos", "Косинус", circular, basic},
      {"Tg", "тангенс", circular, basic},
      {"Sec", "Секанс", circular, reciprocal},
      {"Csc", "Косеканс", circular, reciprocal},
      {"CTg", "Котангенс", circular, reciprocal},
      {"ArcSin", "Арксинус", circular, inverse},
      {"ArcCos", "Арккосинус", circular, inverse},
      {"ArcTg", "Арктангенс", circular, inverse},
      {"ArcSec", "Арксеканс", circular, inverseReciprocal},
      {"ArcCsc", "Арккосеканс", circular, inverseReciprocal},
      {"ArcCTg", "Арккотангенс", circular, inverseReciprocal},
      {"hSin", "Гиперболический синус", hyperbolic, basic},
      {"hCos", "Гиперболический косинус", hyperbolic, basic},
      {"hTg", "Гиперболический тангенс", hyperbolic, basic},
      {"hSec", "Гиперболический секанс", hyperbolic, reciprocal},
      {"hCsc", "Гиперболический косеканс", hyperbolic, reciprocal},
      {"hCTg", "Гиперболический котангенс", hyperbolic, reciprocal},
      {"hArcSin", "Обратный гиперболический синус", hyperbolic, inverse},
      {"hArcCos", "Обратный гиперболический косинус", hyperbolic, inverse},
      {"hArcTg", "Обратный гиперболический тангенс", hyperbolic, inverse},
      {"hArcSec", "Обратный гиперболический секанс", hyperbolic, inverseReciprocal},
      {"hArcCsc", "Обратный гиперболический косеканс", hyperbolic, inverseReciprocal},
      {"hArcCTg", "Обратный гиперболический котангенс", hyperbolic, inverseReciprocal},
      {"Ln", "Натуральный логарифм", other, QString()},
      {"Lg", "Десятичный логарифм", other, QString()},
      {"Abs", "Модуль", other, QString()},
      {"Exp", "Экспонента [e^выражение]", other, QString()},
      {"Sqr", "Квадратный корень", other, QString()},
  };
  for (const Row& row : rows) {
    QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.russian)
                            << row.group << row.subgroup;
  }
}

void HelpTextTest::functionLine() {
  QFETCH(QString, name);
  QFETCH(QString, russian);
  QFETCH(QString, group);
  QFETCH(QString, subgroup);

  const QStringList lines = Lines();
  const QString start = QString(kFunctionIndent, u' ') + name + kArgument;
  qsizetype row = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines.at(i).startsWith(start + u' ')) {
      QVERIFY2(row < 0, "listed twice");
      row = i;
    }
  }
  QVERIFY2(row >= 0, qPrintable(start));
  const QString& line = lines.at(row);
  QVERIFY(AllBlanks(line.mid(start.size(), kFunctionNameColumn - start.size())));
  QCOMPARE(line.mid(kFunctionNameColumn), russian);

  QCOMPARE(EnclosingHeading(lines, row, 8), subgroup);
  QCOMPARE(EnclosingHeading(lines, row, 4), group);
}

void HelpTextTest::everyFunctionLineIsListed() {
  // Lines at the function indent are exactly the functions above, and the
  // groups come in their order.
  const QStringList lines = Lines();
  int functionLines = 0;
  QStringList groups;
  for (const QString& line : lines) {
    const qsizetype blanks = LeadingBlanks(line);
    if (blanks == kFunctionIndent) ++functionLines;
    if (blanks == 4 && line.contains(QStringLiteral("функции"))) groups << line.mid(4);
  }
  QCOMPARE(functionLines, kFunctionCount);
  const QStringList expected = {QStringLiteral("Тригонометрические функции: "),
                                QStringLiteral("Гиперболические тригонометрические функции: "),
                                QStringLiteral("Дополнительные функции:")};
  QCOMPARE(groups, expected);
}

void HelpTextTest::operatorLine_data() {
  QTest::addColumn<QString>("op");
  QTest::addColumn<QString>("name");
  QTest::newRow("plus") << "+" << QStringLiteral("плюс");
  QTest::newRow("minus") << "-" << QStringLiteral("минус");
  QTest::newRow("times") << "*" << QStringLiteral("умножить");
  QTest::newRow("divide") << "/" << QStringLiteral("разделить");
  QTest::newRow("power") << "^" << QStringLiteral("степень");
}

void HelpTextTest::operatorLine() {
  QFETCH(QString, op);
  QFETCH(QString, name);
  const QString start = QString(kOperatorIndent, u' ') + op + u' ';
  const QStringList lines = Lines();
  const auto found = std::find_if(lines.cbegin(), lines.cend(),
                                  [&](const QString& line) { return line.startsWith(start); });
  QVERIFY2(found != lines.cend(), qPrintable(op));
  QVERIFY(AllBlanks(found->mid(start.size(), kOperatorNameColumn - start.size())));
  QVERIFY2(found->mid(kOperatorNameColumn).startsWith(name), qPrintable(*found));
  if (op == u"^") QVERIFY(found->contains(QStringLiteral("x^y")));
}

// The section after the four on the controls tells the keys of the plot and
// the wheel.
void HelpTextTest::lastSectionNamesTheWheelAndKeys_data() {
  QTest::addColumn<QString>("words");
  for (const char* words :
       {"Колесо мыши", "Tab", "Стрелки", "Ctrl", "\"+\"", "\"-\"", "Home", "Shift", "Shift+F10",
        "Клавиша контекстного меню", "Esc", "Enter", "F1", "Ctrl+Shift+C", "Ctrl+S", "Ctrl+P"}) {
    QTest::newRow(words) << QString::fromUtf8(words);
  }
}

void HelpTextTest::lastSectionNamesTheWheelAndKeys() {
  QFETCH(QString, words);
  const QStringList lines = Lines();
  const qsizetype heading = lines.indexOf(QStringLiteral("КОЛЕСО МЫШИ И КЛАВИАТУРА"));
  QVERIFY(heading > lines.indexOf(QStringLiteral("ОПЦИИ")));
  const QString section = lines.mid(heading + 1).join(u' ');
  QVERIFY2(section.contains(words), qPrintable(words));
}

// The context menu's picture commands, with their keys.
void HelpTextTest::pictureCommandsNamed() {
  const QString& text = ui::HelpText();
  for (const char* words : {"Копировать рисунок", "Ctrl+Shift+C", "Сохранить рисунок…", "Ctrl+S",
                            "Печать…", "Ctrl+P"}) {
    QVERIFY2(text.contains(QString::fromUtf8(words)), words);
  }
}

// The click zoom re-centres on the clicked point; only the wheel keeps the
// point under the pointer, and the text says so where it tells each.
void HelpTextTest::zoomsSayWhichDoesWhat() {
  const QStringList lines = Lines();
  const qsizetype controls = lines.indexOf(QStringLiteral("УПРАВЛЕНИЕ"));
  const qsizetype formulas = lines.indexOf(QStringLiteral("НАПИСАНИЕ ФУНКЦИЙ"));
  const QString clicks = lines.mid(controls + 1, formulas - controls - 1).join(u' ');
  QVERIFY2(clicks.contains(QStringLiteral("делает точку щелчка центром графика")),
           qPrintable(clicks));
  QVERIFY(clicks.contains(QStringLiteral("не сдвигая центра")));
  QVERIFY(!clicks.contains(QStringLiteral("масштаб относительно указателя")));
  const qsizetype wheel = lines.indexOf(QStringLiteral("КОЛЕСО МЫШИ И КЛАВИАТУРА"));
  const QString keys = lines.mid(wheel + 1).join(u' ');
  QVERIFY2(keys.contains(QStringLiteral("точка под указателем остаётся на месте")),
           qPrintable(keys));
  QVERIFY(keys.contains(QStringLiteral("в точке курсора")));
  // Prose lines stay as short as the ones around them.
  for (const QString& line : lines) QVERIFY2(line.size() <= 72, qPrintable(line));
}

QTEST_APPLESS_MAIN(HelpTextTest)
#include "help_text_test.moc"
