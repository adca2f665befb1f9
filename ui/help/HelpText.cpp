#include "ui/help/HelpText.h"

#include <QStringList>
#include <span>

namespace ui {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

const QString kArgument = QStringLiteral(" (выражение)");

struct Entry {
  const char16_t* name;
  const char16_t* russian;
};

struct Subgroup {
  const char16_t* heading;
  std::span<const Entry> functions;
};

constexpr Entry kOperators[] = {
    {u"+", u"плюс"},
    {u"-", u"минус"},
    {u"*", u"умножить"},
    {u"/", u"разделить"},
    {u"^", u"степень (x^y - x в степени y)"},
};

constexpr Entry kCircularBasic[] = {{u"Sin", u"Синус"}, {u"Cos", u"Косинус"}, {u"Tg", u"тангенс"}};
constexpr Entry kCircularReciprocal[] = {
    {u"Sec", u"Секанс"}, {u"Csc", u"Косеканс"}, {u"CTg", u"Котангенс"}};
constexpr Entry kCircularInverse[] = {
    {u"ArcSin", u"Арксинус"}, {u"ArcCos", u"Арккосинус"}, {u"ArcTg", u"Арктангенс"}};
constexpr Entry kCircularInverseReciprocal[] = {
    {u"ArcSec", u"Арксеканс"}, {u"ArcCsc", u"Арккосеканс"}, {u"ArcCTg", u"Арккотангенс"}};

constexpr Entry kHyperbolicBasic[] = {{u"hSin", u"Гиперболический синус"},
                                      {u"hCos", u"Гиперболический косинус"},
                                      {u"hTg", u"Гиперболический тангенс"}};
constexpr Entry kHyperbolicReciprocal[] = {{u"hSec", u"Гиперболический секанс"},
                                           {u"hCsc", u"Гиперболический косеканс"},
                                           {u"hCTg", u"Гиперболический котангенс"}};
constexpr Entry kHyperbolicInverse[] = {{u"hArcSin", u"Обратный гиперболический синус"},
                                        {u"hArcCos", u"Обратный гиперболический косинус"},
                                        {u"hArcTg", u"Обратный гиперболический тангенс"}};
constexpr Entry kHyperbolicInverseReciprocal[] = {
    {u"hArcSec", u"Обратный гиперболический секанс"},
    {u"hArcCsc", u"Обратный гиперболический косеканс"},
    {u"hArcCTg", u"Обратный гиперболический котангенс"}};

constexpr Entry kOtherFunctions[] = {{u"Ln", u"Натуральный логарифм"},
                                     {u"Lg", u"Десятичный логарифм"},
                                     {u"Abs", u"Модуль"},
                                     {u"Exp", u"Экспонента [e^выражение]"},
                                     {u"Sqr", u"Квадратный корень"}};

constexpr const char16_t* kBasicHeading = u"Основные:";
constexpr const char16_t* kReciprocalHeading = u"Обратно пропорциональные:";
constexpr const char16_t* kInverseHeading = u"Обратные";
constexpr const char16_t* kInverseReciprocalHeading = u"Обратные обратно пропорциональным";

const Subgroup kCircular[] = {{kBasicHeading, kCircularBasic},
                              {kReciprocalHeading, kCircularReciprocal},
                              {kInverseHeading, kCircularInverse},
                              {kInverseReciprocalHeading, kCircularInverseReciprocal}};
const Subgroup kHyperbolic[] = {{kBasicHeading, kHyperbolicBasic},
                                {kReciprocalHeading, kHyperbolicReciprocal},
                                {kInverseHeading, kHyperbolicInverse},
                                {kInverseReciprocalHeading, kHyperbolicInverseReciprocal}};

QString Indent(qsizetype blanks) { return QString(blanks, u' '); }

// The text padded with blanks to the column; a longer text keeps one blank.
QString PadTo(const QString& text, qsizetype column) {
  return text + Indent(text.size() < column ? column - text.size() : 1);
}

void AddOperators(QStringList& lines) {
  for (const Entry& op : kOperators) {
    const QString left = Indent(kOperatorIndent) + QString::fromUtf16(op.name);
    lines << PadTo(left, kOperatorNameColumn) + QString::fromUtf16(op.russian);
  }
}

void AddFunctions(QStringList& lines, std::span<const Entry> functions) {
  for (const Entry& function : functions) {
    const QString left = Indent(kFunctionIndent) + QString::fromUtf16(function.name) + kArgument;
    lines << PadTo(left, kFunctionNameColumn) + QString::fromUtf16(function.russian);
  }
}

void AddGroup(QStringList& lines, const QString& heading, std::span<const Subgroup> subgroups) {
  lines << Indent(kGroupIndent) + heading;
  for (const Subgroup& subgroup : subgroups) {
    lines << Indent(kSubgroupIndent) + QString::fromUtf16(subgroup.heading);
    AddFunctions(lines, subgroup.functions);
  }
}

QString BuildHelpText() {
  QStringList lines;
  lines << QStringLiteral("Плотикс - построение графиков функций одной переменной x") << QString()
        << QStringLiteral("УПРАВЛЕНИЕ") << QString()
        << QStringLiteral("Перемещение графика - перетаскивание при нажатой левой кнопке мыши.")
        << QStringLiteral("Перемещение мыши при нажатой правой кнопке выделяет участок оси X")
        << QStringLiteral("и открывает доступ к дополнительным командам контекстного меню.")
        << QStringLiteral("Щелчок левой кнопкой мыши делает точку щелчка центром графика и")
        << QStringLiteral("вдвое увеличивает масштаб, щелчок правой кнопкой вдвое уменьшает")
        << QStringLiteral("его, не сдвигая центра. Только колесо мыши (см. ниже) оставляет")
        << QStringLiteral("на месте точку под указателем.")
        << QStringLiteral("Масштаб можно также набрать в его поле: это число единиц,")
        << QStringLiteral("которое умещается по вертикальной оси.") << QString()
        << QStringLiteral("НАПИСАНИЕ ФУНКЦИЙ") << QString()
        << QStringLiteral("Функция записывается не длиннее 150 символов, ввод завершается")
        << QStringLiteral("клавишей \"Ввод\" (Enter).")
        << QStringLiteral("Заглавные и строчные буквы, точка или запятая в числах и пробелы")
        << QStringLiteral("значения не имеют.")
        << QStringLiteral("Знак умножения не подразумевается: запись 4cos(2x) не будет принята,")
        << QStringLiteral("следует писать 4*cos(2*x).") << QString()
        << QStringLiteral("Операторы:");
  AddOperators(lines);
  lines << QString() << QStringLiteral("Функции:");
  AddGroup(lines, QStringLiteral("Тригонометрические функции: "), kCircular);
  AddGroup(lines, QStringLiteral("Гиперболические тригонометрические функции: "), kHyperbolic);
  lines << Indent(kGroupIndent) + QStringLiteral("Дополнительные функции:");
  AddFunctions(lines, kOtherFunctions);
  lines << QString()
        << QStringLiteral("Аргумент функции сам может содержать функции и арифметические")
        << QStringLiteral("действия, например Sin(2*Cos(x)+1).")
        << QStringLiteral("Логарифм по основанию N записывается как Lg(X) / Lg(N).")
        << QStringLiteral("Приоритет вычисления: скобки, функции, степень, умножение и деление,")
        << QStringLiteral("сложение и вычитание.") << QString()
        << QStringLiteral("КОНТЕКСТНОЕ МЕНЮ") << QString()
        << QStringLiteral("Команды Max, Min и поиск пересечения (с осью X или с другой")
        << QStringLiteral("отмеченной функцией) работают с текущей функцией - той, что")
        << QStringLiteral("нарисована красным цветом.")
        << QStringLiteral("Если хотя бы в одной точке выделенного участка функцию не удаётся")
        << QStringLiteral("вычислить, Max, Min и поиск пересечения заканчиваются неудачей.")
        << QStringLiteral("Если на участке несколько пересечений, поиск пересечения также")
        << QStringLiteral("заканчивается неудачей. Если функция на участке не ограничена сверху")
        << QStringLiteral(
               "(снизу), как у полюса, Max (Min) сообщает, что максимума (минимума) нет.")
        << QStringLiteral("\"Интеграл\" пишет интеграл (S) и площадь на участке и закрашивает её;")
        << QStringLiteral("\"Таблица значений…\" - таблица значений отмеченных функций на участке.")
        << QStringLiteral("Команды \"Копировать рисунок\" (Ctrl+Shift+C), \"Сохранить рисунок…\"")
        << QStringLiteral("(Ctrl+S: PNG, SVG или PDF, а по расширению имени также JPEG или BMP)")
        << QStringLiteral("и \"Печать…\" (Ctrl+P) берут весь график, без указателя и выделения;")
        << QStringLiteral("в PDF и на печати единица равна 1 см, если график при этом не меньше")
        << QStringLiteral("8 см и умещается на листе, иначе он занимает весь лист.")
        << QStringLiteral(
               "\"Особые точки\" (Ctrl+I): серые кружки у нулей, экстремумов, пересечений;")
        << QStringLiteral("Page Down и Page Up - к соседней точке, щелчок - в строку состояния.")
        << QString() << QStringLiteral("ОПЦИИ") << QString()
        << QStringLiteral("Сетка - показать или скрыть вспомогательные линии вдоль обеих осей")
        << QStringLiteral("и сами оси.")
        << QStringLiteral("Жирные линии - толстые линии графиков для слабовидящих.")
        << QStringLiteral("Точки или отрезки - график рисуется отдельными точками или")
        << QStringLiteral("соединёнными отрезками. Отрезки рисуются быстрее, но могут")
        << QStringLiteral("исказить сложную кривую.") << QString()
        << QStringLiteral("КОЛЕСО МЫШИ И КЛАВИАТУРА") << QString()
        << QStringLiteral("Колесо мыши от себя вдвое увеличивает масштаб, на себя - вдвое")
        << QStringLiteral("уменьшает; точка под указателем остаётся на месте.")
        << QStringLiteral("Клавиша Tab переводит фокус на график; на нём появляется курсор -")
        << QStringLiteral("квадратик с координатами, сначала в центре графика.")
        << QStringLiteral("Стрелки передвигают курсор на двадцатую часть масштаба, вместе с")
        << QStringLiteral("Ctrl - на одну точку экрана; у края график сдвигается за курсором.")
        << QStringLiteral("Клавиши \"+\" и \"-\" действуют как щелчки левой и правой кнопкой")
        << QStringLiteral("в точке курсора: \"+\" делает её центром; Home показывает центр осей.")
        << QStringLiteral("Стрелки влево и вправо при нажатой Shift выделяют участок оси X от")
        << QStringLiteral("места, где была нажата Shift. Клавиша контекстного меню или Shift+F10")
        << QStringLiteral("открывает для участка контекстное меню, Esc снимает выделение.")
        << QStringLiteral("Ввод (Enter) показывает график, F1 открывает эту справку.")
        << QStringLiteral("Ctrl+Shift+C копирует рисунок графика, Ctrl+S сохраняет его в файл,")
        << QStringLiteral("Ctrl+P печатает; Ctrl+C в поле ввода по-прежнему копирует текст.");
  return lines.join(kLineBreak);
}

}  // namespace

const QString& HelpText() {
  static const QString text = BuildHelpText();
  return text;
}

}  // namespace ui
