// The fixed text of the help window.
#pragma once

#include <QString>

namespace ui {

// The whole help text, lines joined with CR LF.
const QString& HelpText();

// The lists are laid out in fixed columns for a monospaced reading; counts
// are characters before the column.
inline constexpr qsizetype kOperatorIndent = 4;
inline constexpr qsizetype kOperatorNameColumn = 15;
inline constexpr qsizetype kGroupIndent = 4;
inline constexpr qsizetype kSubgroupIndent = 8;
inline constexpr qsizetype kFunctionIndent = 12;
inline constexpr qsizetype kFunctionNameColumn = 35;  // where the Russian name starts

}  // namespace ui
