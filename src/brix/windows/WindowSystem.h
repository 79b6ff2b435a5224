/// @file
/// Process-wide settings of the window system that have no Win32 call: which
/// display to use, the timer budget, the start-up show command, the
/// application icon and pixel snapshots for tests.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <brix/graphics/Surface.h>
#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

/// Sets what CurrentDisplay opens on first use. Linking Brix::Platform sets
/// its own opener before main (the compositor's display on Wayland, the X
/// server's otherwise); a program that links one backend alone sets that
/// backend's opener here, e.g. `win::SetDisplayOpener(win::OpenX11Display)`.
/// With a preparer, PrepareDisplay calls it while that opener is the one
/// set.
void SetDisplayOpener(DisplayOpener opener, DisplayPreparer preparer = nullptr);

/// Begins opening the display ahead of its first use, so that the display's
/// answer comes while the program reads its fonts and forms (with
/// Brix::Platform on Wayland: the connection is made and the compositor
/// asked for its globals). TApplication::Initialize calls it. Does nothing
/// when a display is open or the opener has no preparer; a failure shows at
/// the first use, as without it.
void PrepareDisplay() noexcept;

/// Switches this process to `display`. Destroys every window left from
/// before and empties the message queue, timers, capture and focus. Window
/// classes stay registered. (Tests use UseHeadlessDisplay, built on this.)
void UseDisplay(std::unique_ptr<Display> display);

/// The display in use, opened on first use by the opener set with
/// SetDisplayOpener. Throws EOSError when no display can be opened, or when
/// the program links no display backend.
Display& CurrentDisplay();
/// Whether a display is open already (nothing is opened here).
bool HasDisplay();

/// At most `limit` timers may exist at once; SetTimer returns 0 beyond it.
///@{
void SetTimerLimit(std::size_t limit);
std::size_t TimerLimit();
///@}

/// Whether the display can make tooltip windows (top-level WS_POPUP windows
/// with WS_EX_NOACTIVATE | WS_EX_TRANSPARENT). Where it cannot, CreateWindowExA
/// returns null for them. Opens the display when none is open yet.
bool SupportsTooltipWindows();
/// Whether the display can make popup-menu windows (top-level WS_POPUP
/// windows with WS_EX_NOACTIVATE alone). Opens the display when none is open.
bool SupportsPopupMenuWindows();

/// Runs the system's own popup menu (Display::SystemPopupMenu) for the
/// top-level window of `owner` (or none) at screen point `pt`: the id of the
/// entry chosen, 0 for none, or nothing where the system has no menu of its
/// own and the program draws one.
std::optional<int> TrackSystemPopupMenu(HWND owner, const std::vector<SystemMenuItem>& items,
                                        POINT pt, UINT alignment);

/// What the program was started with (SW_SHOWNORMAL unless a test or the
/// display says otherwise); the application object applies it to its main window.
int GetStartupShowCommand();

/// The icon every top-level window shows that has none of its own (ARGB,
/// straight alpha).
void SetApplicationIcon(const gfx::Surface& argb);
/// Whether the display shows window icons at all (Wayland's has none: the
/// desktop finds a program's icon through its app_id). Opens the display.
bool DisplayShowsIcons();
/// An icon of its own for the top-level window that holds hwnd; an empty
/// surface gives it the application's icon back (SetApplicationIcon).
void SetWindowIcon(HWND hwnd, const gfx::Surface& argb);

/// The window's client area as last drawn into its top-level's back buffer, in
/// its device pixels (the logical client size at 1x).
/// Raises EInvalidOperation for a window that does not exist.
gfx::Surface SnapshotWindow(HWND hwnd);

/// Frame sizes of a top-level window with the given styles, around its client area.
RECT FrameInsets(DWORD style, DWORD exStyle);

}  // namespace win
