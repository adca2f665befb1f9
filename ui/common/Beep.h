// The system beep, behind one function so that tests can count beeps.
#pragma once

#include <functional>

namespace ui {

// Sounds the beep through the installed handler (QApplication::beep by default).
void Beep();

// Replaces the beep handler; an empty function restores the default.
void SetBeepHandler(std::function<void()> handler);

}  // namespace ui
