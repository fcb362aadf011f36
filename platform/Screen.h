// Facts about the screen and the pointer. Without a GUI application (tests, the command-line
// tool) the screen counts as 96 dots per inch and the pointer calls do nothing.
#pragma once

#include <QPoint>

namespace vellora::platform {

// True when a QGuiApplication exists.
bool HasGui();

// 1440 / the screen's logical dots per inch; 15 without a screen.
double TwipsPerPixelX();
double TwipsPerPixelY();

// The hourglass pointer on or off for the whole program. Not counted: one call turns it off
// whatever number of calls turned it on.
void SetWaitCursor(bool on);
bool IsWaitCursor();

// Shows the hourglass while it lives and then puts back the pointer it found.
class WaitCursor {
public:
    WaitCursor() : previous_(IsWaitCursor()) { SetWaitCursor(true); }
    ~WaitCursor() { SetWaitCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool previous_;
};

// The pointer's position on the screen in pixels; (0, 0) without a GUI.
QPoint CursorPos();

} // namespace vellora::platform
