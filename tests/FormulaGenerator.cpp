#include "tests/FormulaGenerator.h"

#include "formula/ByteCode.h"

namespace {

// The language's function names and operators, from the byte code's own
// table, so that a new function is typed here too.
QStringList WordsOf(bool (*wanted)(unsigned)) {
  QStringList words;
  for (const F_mdl::OperationWord& entry : F_mdl::kOperationWords) {
    if (wanted(entry.op)) {
      words.append(
          QString::fromLatin1(entry.word.data(), static_cast<qsizetype>(entry.word.size())));
    }
  }
  return words;
}
const QStringList kFunctions = WordsOf(&F_mdl::IsFunction);
const QStringList kOperators = WordsOf(&F_mdl::IsOperator);
// Characters that are no part of the language, typed where a user slips.
const QStringList kStray = {"#",  "@",  "$", "%", "&",      "!",      "?",  ";", ":", "'",
                            "\"", "\\", "|", "~", "`",      "_",      "=",  "<", ">", "[",
                            "]",  "{",  "}", ".", ",",      " ",      "e",  "E", "y", "π",
                            "∞",  "½",  "é", "ß", "\u00A0", "\u200B", "ｘ", "😀", "𝑥"};
// Cyrillic letters, among them the look-alikes of x, c, o, s, e and a.
const QStringList kCyrillic = {"х", "Х", "с", "С", "о", "О", "е", "а", "р", "ё", "Ё",
                               "й", "ж", "щ", "ъ", "ы", "ь", "э", "ю", "я", "Я", "Ж"};
// Values that overflow, underflow or sit at the edge of a domain.
const QStringList kOverflowing = {
    "exp(x)",    "hcos(x)",       "x^x^x",      "exp(exp(x))",  "hsin(x)*hcos(x)",
    "10^x",      "x^300",         "1/x",        "1/(x-x)",      "ln(x)",
    "sqr(-1)+x", "exp(x)^exp(x)", "(-x)^0.5",   "tg(x)",        "1/sin(x)^50",
    "x^-400",    "exp(x*x)",      "harcsec(x)", "lg(abs(x))/x", "99999999999999999999^x"};
// Patterns repeated past the length of the entry field or the tables.
const QStringList kRepeated = {"x+", "1+", "(", "sin(", "-", "x^", "2*", "(x)", "1,5*", "x*x/"};

}  // namespace

int FormulaGenerator::Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

bool FormulaGenerator::Chance(double p) { return std::bernoulli_distribution(p)(random_); }

const QString& FormulaGenerator::Pick(const QStringList& from) {
  return from[Uniform(0, static_cast<int>(from.size()) - 1)];
}

QString FormulaGenerator::FunctionName() {
  QString name = Pick(kFunctions);
  for (QChar& c : name) {
    if (Chance(0.3)) c = c.toUpper();
  }
  return name;
}

QString FormulaGenerator::Number() {
  switch (Uniform(0, 6)) {
    case 0:
      return QString::number(Uniform(0, 9));
    case 1:
      return QString::number(Uniform(10, 100000));
    case 2:
      return QString("%1.%2").arg(Uniform(0, 99)).arg(Uniform(0, 999));
    case 3:
      return QString("%1,%2").arg(Uniform(0, 99)).arg(Uniform(0, 99));
    case 4: {
      // Long runs of digits, far past the double's precision.
      QString digits;
      const int length = Uniform(15, 60);
      for (int i = 0; i < length; ++i) digits += QChar(u'0' + Uniform(0, 9));
      return digits;
    }
    case 5:
      return Pick({".", "1..2", "0.5.5", ",5", "007", "1e5", "2E3"});
    default:
      return QStringLiteral("0");
  }
}

QString FormulaGenerator::StrayCharacter() { return Chance(0.5) ? Pick(kStray) : Pick(kCyrillic); }

QString FormulaGenerator::Expression(int depth) {
  // The parts are drawn one statement at a time: the order in which the
  // operands of one expression are evaluated differs between compilers,
  // and a seed must give the same texts with every one of them.
  const int choice = depth <= 0 ? Uniform(0, 1) : Uniform(0, 6);
  switch (choice) {
    case 0:
      return Chance(0.3) ? QStringLiteral("X") : QStringLiteral("x");
    case 1:
      return Number();
    case 2:
    case 3: {
      const QString left = Expression(depth - 1);
      const QString op = Pick(kOperators);
      return left + op + Expression(depth - 1);
    }
    case 4: {
      const QString name = FunctionName();
      return name + "(" + Expression(depth - 1) + ")";
    }
    case 5:
      return "(" + Expression(depth - 1) + ")";
    default:
      return "-" + Expression(depth - 1);
  }
}

QString FormulaGenerator::WellFormed() {
  QString text = Expression(Uniform(0, 5));
  // Blanks make no difference to the language; put some in.
  if (Chance(0.2)) text.insert(Uniform(0, static_cast<int>(text.size())), QStringLiteral(" "));
  return text;
}

QString FormulaGenerator::Spoiled() {
  QString text = WellFormed();
  const int changes = Uniform(1, 3);
  for (int i = 0; i < changes; ++i) {
    const int at = Uniform(0, static_cast<int>(text.size()));
    switch (Uniform(0, 3)) {
      case 0:
        text.insert(at, StrayCharacter());
        break;
      case 1:
        if (at < text.size()) text.remove(at, 1);
        break;
      case 2:
        if (at < text.size()) text.replace(at, 1, StrayCharacter());
        break;
      default:
        text.insert(at, Chance(0.5) ? Pick(kOperators) : Pick({"(", ")"}));
        break;
    }
  }
  return text;
}

QString FormulaGenerator::Soup() {
  QString text;
  const int tokens = Uniform(0, 30);
  for (int i = 0; i < tokens; ++i) {
    switch (Uniform(0, 5)) {
      case 0:
        text += FunctionName();
        break;
      case 1:
        text += Number();
        break;
      case 2:
        text += Pick(kOperators);
        break;
      case 3:
        text += Pick({"(", ")", "((", "))", ")("});
        break;
      case 4:
        text += Pick({"x", "X", "xx", "x x"});
        break;
      default:
        text += StrayCharacter();
        break;
    }
  }
  return text;
}

QString FormulaGenerator::PastLimits() {
  const QString& pattern = Pick(kRepeated);
  QString text;
  const int length = Uniform(140, 170);
  while (text.size() < length) text += pattern;
  // Most of these only become formulas once closed; some stay open.
  if (Chance(0.7)) text += QStringLiteral("x");
  return text;
}

QString FormulaGenerator::Overflowing() { return Pick(kOverflowing); }

QString FormulaGenerator::Next() {
  const int kind = Uniform(0, 99);
  if (kind < 35) return WellFormed();
  if (kind < 55) return Spoiled();
  if (kind < 75) return Soup();
  if (kind < 85) return PastLimits();
  return Overflowing();
}

QString FormulaGenerator::NumberText() {
  switch (Uniform(0, 9)) {
    case 0:
      return QString::number(Uniform(-20, 20));
    case 1:
      return QString("%1,%2").arg(Uniform(-9, 9)).arg(Uniform(0, 99));
    case 2:
      return QString("%1.%2").arg(Uniform(-9, 9)).arg(Uniform(0, 99));
    case 3:
      return QString("1E%1").arg(Uniform(-45, 45));
    case 4:
      return Pick({"1E20", "-1E20", "1E-30", "1E30", "1E38", "3.5E38", "1E309", "-1E400"});
    case 5:
      return Pick({"", " ", "-", ".", ",", "E5", "x", "десять", "--1", "1,,5", "  2"});
    case 6:
      return Pick({"0", "0,0", "-0", "0.0001", "123456789012345678901234567890"});
    case 7:
      return Soup().left(20);
    default:
      return Number();
  }
}
