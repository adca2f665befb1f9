// What a screen reader finds in the windows beyond the names and
// descriptions of their controls: the windows' roles, the status line as a
// status bar, buttons without a description that repeats their name, and
// parts of a control that draw on it without being controls of their own.
// Each marks its widget for the one interface factory these install.
#pragma once

class QAbstractButton;
class QLabel;
class QWidget;

namespace ui {

// Makes every top-level window of plain widgets a window for screen readers
// (Qt gives such a widget the role of a bare client area). Once per program;
// further calls do nothing.
void InstallWindowRoles();

// A screen reader takes a button's tooltip as its description when it has
// none; this button's stays empty then. Before the button is first asked for.
void KeepTipOutOfDescription(QAbstractButton& button);

// Presents the label as the window's status bar, named by its message, with
// its text readable as text. Before the label is first asked for.
void PresentAsStatusLine(QLabel& label);

// Presents the widget to screen readers as one object of its own, without
// the child widgets it draws with (markers, a readout, focus marks): they
// show what the widget's own name and description tell. Before the widget is
// first asked for by a screen reader.
void PresentWithoutChildren(QWidget& widget);

}  // namespace ui
