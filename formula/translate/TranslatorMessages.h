// The texts the translator leaves in a slot when a formula is refused. They are
// shown to the user on the status line as they stand, so every space and quote
// matters.
#pragma once

#include <string>
#include <string_view>

namespace F_mdl {

inline constexpr std::string_view kMsgNoFormula = "Функция не задана";
inline constexpr std::string_view kMsgMoreClosing =
    "Закрытых скобок больше чем открытых; или неправильное закрытие скобки";
inline constexpr std::string_view kMsgMoreOpening = "Открытых скобок больше чем закрытых";
inline constexpr std::string_view kMsgInvalidCharPrefix =
    "Недопустимый символ при написании функции:";
inline constexpr std::string_view kMsgNoArgument =
    "После имени функции в скобках должен быть указан аргумент";
inline constexpr std::string_view kMsgPowerFirst =
    "Первым не может быть знак возведения в степень: \" ^ \"";
inline constexpr std::string_view kMsgMulDivFirst =
    "Первыми не могут быть знаки \" * \" или \" / \"";
inline constexpr std::string_view kMsgGrammar =
    "Отсутствие арифметического знака или два знака подряд";
inline constexpr std::string_view kMsgUnknownWordPrefix = "Невозможно идентифицировать символы:";
// The fixed tables (working text, codes, constants) would overflow.
inline constexpr std::string_view kMsgTooComplex = "Функция слишком сложная";
// Asked about a slot number that the table does not hold.
inline constexpr std::string_view kMsgNoSuchSlot = "Нет функции с таким номером";

// The offending character (UTF-8) between a double quote and a space on each side.
inline std::string InvalidCharMessage(std::string_view character) {
  std::string message(kMsgInvalidCharPrefix);
  message += "  \" ";
  message += character;
  message += " \"";
  return message;
}

// The word the tokeniser could not read, quoted the same way.
inline std::string UnknownWordMessage(std::string_view word) {
  std::string message(kMsgUnknownWordPrefix);
  message += " \" ";
  message += word;
  message += " \"";
  return message;
}

}  // namespace F_mdl
