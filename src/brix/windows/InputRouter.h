/// @file
/// Turns the display's pointer and key events into window messages: finds the
/// window under the pointer (or the capture), synthesises double clicks,
/// asks for the cursor with WM_SETCURSOR and sends keys to the focus.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

class Window;

/// What an HCURSOR points to: one of the display's standard shapes.
struct Cursor {
  CursorKind shape;  ///< the shape
};

/// The input state of the window system (capture, focus, pointer, buttons)
/// and the translation of input events into mouse and key messages. Part
/// of System; programs use the calls of WinUser.h instead.
class InputRouter {
 public:
  /// The message for one input event, or nothing (disabled target, no window).
  std::optional<MSG> Convert(const DisplayEvent& event);

  HWND capture = nullptr;        ///< the window that gets all pointer input (SetCapture)
  HWND focus = nullptr;          ///< the window that gets key input (SetFocus)
  HWND active = nullptr;         ///< the top-level window of the focus
  HCURSOR cursor = nullptr;      ///< the shape SetCursor chose last
  POINT pointer;                 ///< last known, screen coordinates
  SurfaceId pointerSurface = 0;  ///< the top-level under the pointer
  WPARAM buttons = 0;            ///< MK_* of the buttons held
  std::bitset<256> keysDown;     ///< the virtual keys held, by VK_*

  /// Whether the virtual key vk is held.
  bool KeyDown(UINT vk) const { return vk < keysDown.size() && keysDown[vk]; }

  /// The character a key-down message types, for TranslateMessage.
  struct TypedChar {
    HWND hwnd = nullptr;
    WPARAM vk = 0;
    DWORD time = 0;
    char32_t ch = 0;
  } lastTyped;

  void Forget(Window* w);  ///< the window is going away
  /// Forgets all state (a new display).
  void Reset();
  /// Shows the current cursor on the surface under the pointer.
  void ApplyCursor();

 private:
  std::optional<MSG> ConvertPointer(const DisplayEvent& event);
  std::optional<MSG> ConvertKey(const DisplayEvent& event);
  UINT ButtonMessage(const DisplayEvent& event, Window* target);
  void TrackModifiers(const DisplayEvent& event);

  struct LastClick {
    PointerButton button = PointerButton::NoButton;
    Window* window = nullptr;
    std::uint64_t time = 0;
    POINT screen;
  } FLastClick;
};

/// The deepest visible, enabled window at `pt` (client coordinates of `root`).
Window* ChildAt(Window* root, POINT pt);

}  // namespace win
