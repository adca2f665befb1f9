// The fixed text of the help window.
#pragma once

#include <QString>

namespace ui {

// The whole help text, lines joined with CR LF.
const QString& HelpText();

}  // namespace ui
