// The seat: its pointer and keyboard, taken when the compositor offers them
// and dropped when they go, turned into the display's events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <brix/windows/Display.h>

struct wl_array;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace win {

class WaylandSeat {
 public:
  struct Handlers {
    std::function<SurfaceId(const wl_surface*)> surfaceOf;  // 0: not one of ours
    // The screen position of a surface's client area.
    std::function<std::optional<POINT>(SurfaceId)> clientOrigin;
    std::function<void(const DisplayEvent&)> push;
    std::function<void()> pointerEntered;  // the cursor is ours to set again
    std::function<void()> buttonSeen;      // a button's press or release reached us
  };

  // Takes the bound seat, and destroys it with itself.
  WaylandSeat(wl_seat* seat, Handlers handlers);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  wl_seat* Handle() const { return FSeat; }
  wl_pointer* Pointer() const { return FPointer; }
  SurfaceId PointerFocus() const { return FPointerFocus; }
  std::uint32_t EnterSerial() const { return FEnterSerial; }
  // The serial of the last button press; 0 before the first.
  std::uint32_t PressSerial() const { return FPressSerial; }
  // The serial of the last button or key press, for a popup's grab: a
  // compositor grants the grab for the press the user made last (a menu
  // opened by a button's release comes from that button's press). 0 before
  // the first.
  std::uint32_t GrabSerial() const { return FGrabSerial; }
  // The seat's name, as libdecor knows the seat by; empty until it came.
  const std::string& Name() const { return FName; }
  bool ButtonsHeld() const { return FButtonsHeld != 0; }
  // The compositor took the pointer, and the buttons' release with it.
  void DropButtons() { FButtonsHeld = 0; }
  // The surface is gone: it has no focus any more.
  void Forget(SurfaceId id);

  // Key repeat, as the compositor's repeat_info asks: when the next press
  // of the held key is due (steady-clock milliseconds), and pushing the
  // presses due by nowMs.
  ///@{
  std::optional<std::uint64_t> NextRepeatMs() const;
  void Repeat(std::uint64_t nowMs);
  ///@}

 private:
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps);
  static void SeatName(void* data, wl_seat*, const char* name);
  void TakePointer(bool offered);
  void TakeKeyboard(bool offered);

  DisplayEvent PointerEvent(DisplayEvent::Kind kind) const;
  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                    std::int32_t x, std::int32_t y);
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*);
  static void Motion(void* data, wl_pointer*, std::uint32_t, std::int32_t x, std::int32_t y);
  static void Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                     std::uint32_t button, std::uint32_t state);

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
  static void KeyEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*);
  static void KeyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state);
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);
  bool KeymapReady();
  void PushKey(bool down, UINT vk, char32_t ch);
  void ReportModifiers();

  wl_seat* FSeat;
  Handlers FHandlers;
  wl_pointer* FPointer = nullptr;
  wl_keyboard* FKeyboard = nullptr;

  SurfaceId FPointerFocus = 0;
  std::uint32_t FEnterSerial = 0;
  std::uint32_t FPressSerial = 0;
  std::uint32_t FGrabSerial = 0;
  std::string FName;
  unsigned FButtonsHeld = 0;
  POINT FPointerPos;

  SurfaceId FKeyboardFocus = 0;
  // The compositor's keymap, kept as its file until a key or a modifier
  // needs it read (xkbcommon is opened then): -1 when none is waiting.
  int FKeymapFd = -1;
  std::uint32_t FKeymapSize = 0;
  bool FNoKeymaps = false;  // xkbcommon could not be had: keymaps are dropped
  xkb_context* FXkb = nullptr;
  xkb_keymap* FKeymap = nullptr;
  xkb_state* FXkbState = nullptr;
  // Shift, Control and Alt as reported, which a compositor may change by
  // modifier state alone (wl_keyboard.modifiers) without a key event.
  bool FModifierDown[3] = {};
  // The key being repeated (0: none), what it types, and when it repeats next.
  std::int32_t FRepeatRate = 25, FRepeatDelay = 600;  // per second; ms
  std::uint32_t FRepeatKey = 0;                       // an xkb key code
  UINT FRepeatVk = 0;
  char32_t FRepeatCh = 0;
  std::uint64_t FRepeatNext = 0;
};

}  // namespace win
