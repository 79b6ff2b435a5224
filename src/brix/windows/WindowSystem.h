/// @file
/// Process-wide settings of the window system that have no Win32 call: which
/// display to use, the timer budget, the start-up show command, the
/// application icon and pixel snapshots for tests.
#pragma once

#include <cstddef>

#include <brix/graphics/Surface.h>
#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

class HeadlessDisplay;

/// Switches this process to a fresh in-memory display and returns it for
/// injecting input and advancing its clock. Destroys every window left from
/// before and empties the message queue, timers, capture and focus, so each
/// test starts clean. Window classes stay registered.
HeadlessDisplay& UseHeadlessDisplay();

/// The display in use; opens the X11 display on first use when no headless
/// one was chosen. Throws EOSError when no display can be opened.
Display& CurrentDisplay();
/// Whether a display is open already (nothing is opened here).
bool HasDisplay();

/// At most `limit` timers may exist at once; SetTimer returns 0 beyond it.
///@{
void SetTimerLimit(std::size_t limit);
std::size_t TimerLimit();
///@}

/// What the program was started with (SW_SHOWNORMAL unless a test or the
/// display says otherwise); the application object applies it to its main window.
int GetStartupShowCommand();

/// The icon every top-level window shows (ARGB, straight alpha).
void SetApplicationIcon(const gfx::Surface& argb);
/// An icon of its own for the top-level window that holds hwnd.
void SetWindowIcon(HWND hwnd, const gfx::Surface& argb);

/// The window's client area as last drawn into its top-level's back buffer.
/// Raises EInvalidOperation for a window that does not exist.
gfx::Surface SnapshotWindow(HWND hwnd);

/// Frame sizes of a top-level window with the given styles, around its client area.
RECT FrameInsets(DWORD style, DWORD exStyle);

}  // namespace win
