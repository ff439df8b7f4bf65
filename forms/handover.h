#pragma once

#include <QSize>
#include <functional>

class QWidget;

namespace forms {

class Form;

// The moves by which one window hands control to another. No window of the
// program is ever modal; these are the only ways windows change each other.

// Visible, where it last stood (the first time at its designed place), pulled
// back inside the screen where needed, and made the active window.
void show(Form *w);
// Invisible; keeps contents, state and position. Runs no close handler.
void hide(Form *w);
// Asks w to close: its close handler runs, also when w is hidden, and may
// refuse. Returns whether the close went ahead.
bool close(Form *w);
void enable(Form *w);
void disable(Form *w);
// w's top := v's top + dy, then w's left := v's left + dx, on the outer
// frames' screen positions, v read now (also when hidden).
void place(Form *w, const Form *v, int dy, int dx);

// Ends the program. Tests replace it to see that it was asked for.
void terminateProgram();
void setTerminateHandler(std::function<void()> handler);

} // namespace forms
