/*
 * Turns the Wayland seat's pointer and keyboard events into DisplayEvents and hands them to the
 * push handler. Capabilities creates or releases the two devices, whose static listeners get the
 * WaylandSeat back from their data pointer. Enter and KeyEnter set the focus that later events are
 * attributed to; with a focus of 0 they are dropped. A keymap is only stored on arrival and
 * compiled by KeymapReady, which Key and Modifiers call before they use the xkb state. Repeats are
 * not timed here: the caller asks NextRepeatMs when one is due and then calls Repeat.
 */
#include <brix/windows/wayland/WaylandSeat.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include <brix/base/SysUtils.h>
#include <brix/windows/KeySyms.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/wayland/WaylandLibraries.h>

namespace win {

namespace {

PointerButton ButtonOf(std::uint32_t button) {
  switch (button) {
    case BTN_LEFT:
      return PointerButton::Left;
    case BTN_RIGHT:
      return PointerButton::Right;
    case BTN_MIDDLE:
      return PointerButton::Middle;
  }
  return PointerButton::NoButton;
}

// The keymap the compositor shares with us in a file; null when it cannot
// be read.
xkb_keymap* ReadKeymap(xkb_context* xkb, int fd, std::uint32_t size) {
  // The mapping stays valid once the descriptor is closed, so fd is closed on success and failure
  // alike and the caller must not use it again.
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return nullptr;
  xkb_keymap* keymap = xkb_keymap_new_from_string(
      xkb, static_cast<const char*>(map), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(map, size);
  return keymap;
}

// What the display does not use: scrolling.
void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
// These empty functions fill their slots in the listener because libwayland calls through the
// table for each event it delivers, and a null entry would abort the program.
void PointerFrame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, std::uint32_t) {}
void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

std::uint64_t SteadyMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The modifiers a compositor may report as state alone, by xkb's names.
constexpr const char* kModifierNames[] = {XKB_MOD_NAME_SHIFT, XKB_MOD_NAME_CTRL, XKB_MOD_NAME_ALT};
// Runs parallel to kModifierNames and to FModifierDown: index 0 is Shift, 1 Control and 2 Alt in
// all three, so a change to one needs the same change in the others.
constexpr UINT kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};

int ModifierIndex(UINT vk) {
  for (int i = 0; i < 3; ++i)
    if (kModifierKeys[i] == vk) return i;
  return -1;
}

}  // namespace

WaylandSeat::WaylandSeat(wl_seat* seat, Handlers handlers)
    : FSeat(seat), FHandlers(std::move(handlers)) {
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};
  wl_seat_add_listener(FSeat, &kSeat, this);
}

WaylandSeat::~WaylandSeat() {
  if (FPointer) wl_pointer_release(FPointer);
  if (FKeyboard) wl_keyboard_release(FKeyboard);
  if (FKeymapFd >= 0) close(FKeymapFd);
  // xkbcommon is loaded only when a keymap is first needed, so without a context none of its
  // functions may be called. The state and keymap may still be null here, which the unref
  // functions accept.
  if (FXkb) {
    xkb_state_unref(FXkbState);
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FXkb);
  }
  wl_seat_destroy(FSeat);
}

void WaylandSeat::Forget(SurfaceId id) {
  if (FPointerFocus == id) FPointerFocus = 0;
  if (FKeyboardFocus == id) FKeyboardFocus = 0;
}

void WaylandSeat::SeatName(void* data, wl_seat*, const char* name) {
  static_cast<WaylandSeat*>(data)->FName = name;
}

// Devices come and go: a pointer or keyboard is taken each time the seat
// offers one and dropped when it goes.
void WaylandSeat::Capabilities(void* data, wl_seat*, std::uint32_t caps) {
  auto* seat = static_cast<WaylandSeat*>(data);
  seat->TakePointer(caps & WL_SEAT_CAPABILITY_POINTER);
  seat->TakeKeyboard(caps & WL_SEAT_CAPABILITY_KEYBOARD);
}

void WaylandSeat::TakePointer(bool offered) {
  static constexpr wl_pointer_listener kPointer{
      Enter, Leave, Motion, Button, Axis, PointerFrame, AxisSource, AxisStop, AxisDiscrete};
  if (offered && !FPointer) {
    FPointer = wl_seat_get_pointer(FSeat);
    wl_pointer_add_listener(FPointer, &kPointer, this);
  } else if (!offered && FPointer) {
    wl_pointer_release(FPointer);
    FPointer = nullptr;
    FPointerFocus = 0;
    FButtonsHeld = 0;
  }
}

void WaylandSeat::TakeKeyboard(bool offered) {
  static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyEnter,  KeyLeave,
                                                  Key,    Modifiers, RepeatInfo};
  if (offered && !FKeyboard) {
    FKeyboard = wl_seat_get_keyboard(FSeat);
    wl_keyboard_add_listener(FKeyboard, &kKeyboard, this);
  } else if (!offered && FKeyboard) {
    wl_keyboard_release(FKeyboard);
    FKeyboard = nullptr;
    FKeyboardFocus = 0;
    // Leaves -1 behind so that the destructor does not close the descriptor again. A keymap
    // already compiled stays in use until another one replaces it.
    if (FKeymapFd >= 0) close(std::exchange(FKeymapFd, -1));
  }
}

// ---- pointer ----

DisplayEvent WaylandSeat::PointerEvent(DisplayEvent::Kind kind) const {
  DisplayEvent e;
  e.kind = kind;
  e.surface = FPointerFocus;
  e.pos = FPointerPos;
  // With the client area at {100,50} on the screen and the pointer at {7,3}, screen becomes
  // {107,53}. When the origin is not known, screen keeps its default value.
  if (std::optional<POINT> origin = FHandlers.clientOrigin(FPointerFocus))
    e.screen = {origin->x + e.pos.x, origin->y + e.pos.y};
  return e;
}

void WaylandSeat::Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                        wl_fixed_t x, wl_fixed_t y) {
  auto* seat = static_cast<WaylandSeat*>(data);
  seat->FPointerFocus = seat->FHandlers.surfaceOf(surface);
  seat->FEnterSerial = serial;
  // A release that happened over another client is never delivered, so held buttons are not
  // carried over from before the enter.
  seat->FButtonsHeld = 0;
  if (!seat->FPointerFocus) return;
  // Coordinates are fixed-point with 8 fractional bits and lose their fraction: 12.75 arrives as
  // 3264 and becomes 12.
  seat->FPointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
  seat->FHandlers.pointerEntered();
  seat->FHandlers.push(seat->PointerEvent(DisplayEvent::Kind::PointerMove));
}

void WaylandSeat::Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
  auto* seat = static_cast<WaylandSeat*>(data);
  seat->FPointerFocus = 0;
  seat->FButtonsHeld = 0;
}

void WaylandSeat::Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* seat = static_cast<WaylandSeat*>(data);
  if (!seat->FPointerFocus) return;
  seat->FPointerPos = {wl_fixed_to_int(x), wl_fixed_to_int(y)};
  seat->FHandlers.push(seat->PointerEvent(DisplayEvent::Kind::PointerMove));
}

void WaylandSeat::Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                         std::uint32_t button, std::uint32_t state) {
  auto* seat = static_cast<WaylandSeat*>(data);
  PointerButton b = ButtonOf(button);
  if (!seat->FPointerFocus || b == PointerButton::NoButton) return;
  // One bit per button, so ButtonsHeld stays true until the last of several held buttons is
  // released.
  unsigned bit = 1u << unsigned(b);
  bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (down) {
    seat->FPressSerial = serial;
    seat->FGrabSerial = serial;
    seat->FButtonsHeld |= bit;
  } else {
    seat->FButtonsHeld &= ~bit;
  }
  seat->FHandlers.buttonSeen();
  DisplayEvent e =
      seat->PointerEvent(down ? DisplayEvent::Kind::ButtonDown : DisplayEvent::Kind::ButtonUp);
  e.button = b;
  seat->FHandlers.push(e);
}

// ---- keyboard ----

void WaylandSeat::Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                         std::uint32_t size) {
  auto* seat = static_cast<WaylandSeat*>(data);
  // The descriptor belongs to us once the event arrives, so a keymap that is not kept must still
  // be closed.
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || seat->FNoKeymaps) {
    close(fd);
    return;
  }
  // Compiling a keymap takes longer than drawing the first frame: it waits
  // for the first key or modifier, which comes once a window has the focus.
  if (seat->FKeymapFd >= 0) close(seat->FKeymapFd);
  seat->FKeymapFd = fd;
  seat->FKeymapSize = size;
}

// Reads the keymap waiting, if any; false while there is none to go by.
bool WaylandSeat::KeymapReady() {
  // With nothing waiting, the state built from an earlier keymap goes on serving.
  if (FKeymapFd < 0) return FXkbState != nullptr;
  // From here the descriptor belongs to this call and each way out has to close it; ReadKeymap
  // does so on the normal path.
  const int fd = std::exchange(FKeymapFd, -1);
  if (!FXkb) {
    try {
      LoadXkbcommon();
    } catch (const EOSError& e) {
      // Reached from the compositor's events: said here, and the keys are
      // not read, rather than the program failing in the middle of them.
      std::fprintf(stderr, "%s: the keyboard is not read: %s\n", program_invocation_short_name,
                   e.Message().c_str());
      FNoKeymaps = true;
      close(fd);
      return false;
    }
    FXkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!FXkb) {
      FNoKeymaps = true;
      close(fd);
      return false;
    }
  }
  // The old keymap and state are let go only once the new keymap has compiled, so an unreadable
  // one leaves the keyboard working as before.
  if (xkb_keymap* keymap = ReadKeymap(FXkb, fd, FKeymapSize)) {
    xkb_state_unref(FXkbState);
    xkb_keymap_unref(FKeymap);
    FKeymap = keymap;
    FXkbState = xkb_state_new(keymap);
  }
  return FXkbState != nullptr;
}

void WaylandSeat::KeyEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                           wl_array*) {
  auto* seat = static_cast<WaylandSeat*>(data);
  // The array of keys already held at this moment is ignored, so they produce no press.
  seat->FKeyboardFocus = seat->FHandlers.surfaceOf(surface);
}

void WaylandSeat::KeyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  auto* seat = static_cast<WaylandSeat*>(data);
  seat->FKeyboardFocus = 0;
  // The key's release will not reach us without the focus, so the repeat has to end here.
  seat->FRepeatKey = 0;
}

void WaylandSeat::PushKey(bool down, UINT vk, char32_t ch) {
  DisplayEvent e;
  e.surface = FKeyboardFocus;
  e.kind = down ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp;
  e.vk = vk;
  e.ch = down ? ch : 0;
  // Recorded for real key events too, so that ReportModifiers does not report the same change a
  // second time.
  if (const int m = ModifierIndex(vk); m >= 0) FModifierDown[m] = down;
  FHandlers.push(e);
}

void WaylandSeat::Key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                      std::uint32_t key, std::uint32_t state) {
  auto* seat = static_cast<WaylandSeat*>(data);
  if (!seat->FKeyboardFocus || !seat->KeymapReady()) return;
  xkb_keycode_t code = key + 8;  // evdev codes are X key codes less 8
  bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  if (down) seat->FGrabSerial = serial;
  // The key itself never updates the xkb state; only Modifiers does, from the masks the compositor
  // sends.
  const UINT vk = VirtualKeyOfKeySym(xkb_state_key_get_one_sym(seat->FXkbState, code));
  const char32_t ch = down ? xkb_state_key_get_utf32(seat->FXkbState, code) : 0;
  // A new repeating key takes over from the previous one. If A is held and B is pressed, B
  // repeats, and releasing A does not stop it because the codes differ.
  if (down && seat->FRepeatRate > 0 && xkb_keymap_key_repeats(seat->FKeymap, code)) {
    seat->FRepeatKey = code;
    seat->FRepeatVk = vk;
    seat->FRepeatCh = ch;
    // A negative delay would turn into a huge unsigned number and put the repeat off practically
    // forever, hence the lower bound of 0.
    seat->FRepeatNext = SteadyMs() + std::uint64_t(std::max(0, seat->FRepeatDelay));
  } else if (code == seat->FRepeatKey) {
    seat->FRepeatKey = 0;  // released, or another key that does not repeat
  }
  if (vk) seat->PushKey(down, vk, ch);
}

void WaylandSeat::RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  auto* seat = static_cast<WaylandSeat*>(data);
  seat->FRepeatRate = rate;  // 0: keys do not repeat
  seat->FRepeatDelay = delay;
  if (rate <= 0) seat->FRepeatKey = 0;
}

std::optional<std::uint64_t> WaylandSeat::NextRepeatMs() const {
  if (!FRepeatKey || !FKeyboardFocus) return std::nullopt;
  return FRepeatNext;
}

void WaylandSeat::Repeat(std::uint64_t nowMs) {
  // A rate of 25 gives 40 ms. The bound on the rate avoids a division by zero.
  const std::uint64_t interval = std::uint64_t(1000 / std::max(1, FRepeatRate));
  // Catches up on missed presses: with the next due at 1000, an interval of 40 and nowMs 1090, it
  // pushes three and leaves 1120. The focus is tested on each pass because a push handler may call
  // Forget.
  while (FRepeatKey && FKeyboardFocus && FRepeatNext <= nowMs) {
    if (FRepeatVk) PushKey(true, FRepeatVk, FRepeatCh);
    // A rate above 1000 makes the interval 0, and without the minimum of 1 the loop would not
    // advance.
    FRepeatNext += std::max<std::uint64_t>(1, interval);
  }
}

// A modifier that changed in the state alone comes as its key's press or
// release, so that the window system knows it is held.
void WaylandSeat::ReportModifiers() {
  if (!FKeyboardFocus) return;
  for (int i = 0; i < 3; ++i) {
    // The result is negative when the keymap has no such modifier, which counts as not held.
    // Effective covers depressed, latched and locked modifiers.
    const bool active =
        xkb_state_mod_name_is_active(FXkbState, kModifierNames[i], XKB_STATE_MODS_EFFECTIVE) > 0;
    if (active != FModifierDown[i]) PushKey(active, kModifierKeys[i], 0);
  }
}

void WaylandSeat::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto* seat = static_cast<WaylandSeat*>(data);
  if (!seat->KeymapReady()) return;
  // The two zeros are the depressed and latched layouts; the compositor's group is passed as the
  // locked layout.
  xkb_state_update_mask(seat->FXkbState, depressed, latched, locked, 0, 0, group);
  seat->ReportModifiers();
}

}  // namespace win
