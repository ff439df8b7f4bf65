#pragma once

namespace sorvel {

class Form;

// The moves by which one window hands control to another. No window of the
// program is ever modal; these are the only ways windows change each other.
//
// A handler's hand-overs take effect as it returns, so that the player sees
// only where they lead: a window shown and hidden again within one handler
// never comes on screen. Until then the window system is told nothing of
// them, and the hand-overs themselves count a window as visible if it is to
// be on screen when the handler returns. Outside a handler each takes effect
// at once.

// Visible, where it last stood (the first time at its designed place), pulled
// back inside the screen where needed, and made the active window. The
// window is placed at once, and its activation handler runs at once, unless
// it is the active form already: a window comes up with what its activation
// handler sets, and what that handler hides never comes up.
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

// Held while a handler runs (sorvel::guarded holds it). When the outermost one
// goes, the windows shown come on screen, in the order shown, so that the
// last one is on top and active; then the windows hidden go, so that the
// player never sees the program without a window.
class HandOverScope
{
public:
    HandOverScope();
    ~HandOverScope();
    HandOverScope(const HandOverScope &) = delete;
    HandOverScope &operator=(const HandOverScope &) = delete;
};

// Held around an event loop run inside a handler (a modal box): the
// hand-overs made so far take effect first, so that the box stands over the
// windows meant to be there, and a handler that runs inside that loop has
// its own hand-overs take effect as it returns.
class NestedEventLoop
{
public:
    NestedEventLoop();
    ~NestedEventLoop();
    NestedEventLoop(const NestedEventLoop &) = delete;
    NestedEventLoop &operator=(const NestedEventLoop &) = delete;

private:
    int outerDepth_;
};

} // namespace sorvel
