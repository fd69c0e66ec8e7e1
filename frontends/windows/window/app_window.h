// app_window.h -- the application window: hidden, titled "Pebblon", owner of the main window.
#pragma once

#include <windows.h>

namespace pebblon {

// The application's title: the caption of its application window, by which
// a second start of the game and clearscores (FindWindowA) find a running game.
inline constexpr const wchar_t* ApplicationTitle = L"Pebblon";

// Creates the application window: never shown, not on the task bar (the
// main window has the button), titled ApplicationTitle. Null on failure.
HWND CreateApplicationWindow(HINSTANCE instance, HICON icon, HICON smallIcon);

// The window that a call to bring the application forward raises. A second
// start restores or raises the application window it found; since that
// window stays hidden, it passes the request on to the main window.
void SetRaisedWindow(HWND application, HWND main);

// Brings a window to the front, restoring it from the task bar first.
void RaiseWindow(HWND window);

}  // namespace pebblon
