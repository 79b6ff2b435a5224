/// @file
/// The interactive resize behind WM_SYSCOMMAND/SC_SIZE: a modal loop that
/// follows the pointer from one edge until the button is released (Escape puts
/// the old size back), keeping paints and timers going. When the window
/// manager can run the resize of a top-level window itself it gets it, and the
/// loop only waits for the button to come up; a child window is always sized
/// by the loop, within its parent.
#pragma once

#include <brix/windows/Window.h>

namespace win {

/// The interactive resize of a window, from one edge or corner.
class SizeLoop {
 public:
  /// Resizes window w from `edge` (WMSZ_*) until the button is released;
  /// nothing for a maximised or minimised window, or a child window that is
  /// not showing. A child window follows the pointer held inside its parent's
  /// client area. Sends WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE around it.
  static void Run(Window* w, int edge);
  /// The outer rectangle after the pointer moved by `delta` from where the
  /// resize began, dragging `edge` (WMSZ_*), within the track limits.
  static RECT Track(const RECT& start, int edge, POINT delta, const MINMAXINFO& limits);
  /// One turn of the window system's work while a modal loop of the system
  /// runs (its sizing loop inside BeginSystemResize, its message box): reads
  /// the display's events (input is dropped), handles the posted, paint and
  /// timer messages and presents what was painted.
  static void ServeDelegated();

 private:
  static void RunOwn(Window* w, int edge);
  static void RunDelegated(Window* w);
  static bool DispatchOne();
};

}  // namespace win
