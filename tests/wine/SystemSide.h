// What a test does to a program's windows from the system's side, in plain
// types (SystemSide.cpp includes only the system's headers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace systemside {

/// What the system knows of a top-level window.
struct WindowFacts {
  bool found = false;
  unsigned long style = 0, exStyle = 0;
  std::string ownerTitle;                        ///< empty when it has no owner
  int left = 0, top = 0, right = 0, bottom = 0;  ///< the window's rectangle on screen
  int clientLeft = 0, clientTop = 0, clientRight = 0,
      clientBottom = 0;               ///< its client area on screen
  bool passesPointerThrough = false;  ///< WM_NCHITTEST answers HTTRANSPARENT
  bool refusesActivation = false;     ///< WM_MOUSEACTIVATE answers MA_NOACTIVATE
};
/// The facts of the top-level window with this title (found false when none).
WindowFacts Facts(const std::string& title);
/// The title of the system's foreground window; empty when there is none.
std::string ForegroundTitle();
/// One entry of a system menu, as the system holds it.
struct MenuEntryFacts {
  std::string text;  ///< UTF-8, with its `&` and the tab before the shortcut
  bool separator = false, grayed = false, checked = false, radio = false, isDefault = false;
  std::vector<MenuEntryFacts> submenu;
};
/// The system's popup menu that shows now (a window of the menu class).
struct MenuFacts {
  bool found = false;
  int left = 0, top = 0, right = 0, bottom = 0;  ///< its window on screen
  std::vector<MenuEntryFacts> entries;
};
/// The first visible popup menu of the system's; found false when none shows.
MenuFacts ShownMenu();
/// The system's measures of its screens: the primary monitor's size and the
/// virtual screen, the rectangle that holds every monitor.
struct ScreenFacts {
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  ///< the virtual screen
  int monitors = 0;
};
ScreenFacts Screens();
/// The client size of the top-level window with this title; false when none.
bool ClientSize(const std::string& title, int& width, int& height);
/// The pixel (0x00RRGGBB) the system shows at client (x, y) of that window.
std::uint32_t PixelAt(const std::string& title, int x, int y);
/// Presses and releases a key (a VK_ value) through the system's input.
void TypeKey(unsigned vk);
/// Presses a key with a modifier held (VK_SHIFT, say) through the system's input.
void TypeKeyWith(unsigned modifier, unsigned vk);
/// Moves the pointer to client (x, y) of the window through the system's input.
void MovePointer(const std::string& title, int x, int y);
/// Where the system has the pointer, in client coordinates of the window.
void PointerIn(const std::string& title, int& x, int& y);
/// Whether the system's current cursor is its sizing shape (north-west to south-east).
bool CursorIsSizeNWSE();
/// Tells the window its DPI is now `dpi`, as the system does when it moves
/// to a monitor of another (WM_DPICHANGED, sent), suggesting that rectangle
/// on screen for it.
void ChangeDpi(const std::string& title, unsigned dpi, int left, int top, int right, int bottom);
/// The window's DPI as the system holds it (GetDpiForWindow; 0 where the
/// system has no such call).
unsigned DpiOf(const std::string& title);
/// The smallest and largest window sizes the window answers WM_GETMINMAXINFO
/// with.
struct TrackSizes {
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};
TrackSizes TrackSizesOf(const std::string& title);
/// Maximises the window as its title bar's button would.
void Maximize(const std::string& title);
/// Asks the window to close as its title bar's button would.
void RequestClose(const std::string& title);

}  // namespace systemside
