/*
 * Turns a shortcut word into menu text: the low byte is looked up as a key name, and the modifier
 * bits become prefixes in the fixed order Shift, Ctrl, Alt.
 */
#include <brix/vcl/ShortCut.h>

#include <array>
#include <utility>

#include <brix/windows/WinUser.h>

namespace {

constexpr int kFunctionKeys = 24;

AnsiString KeyName(UINT Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return AnsiString(1, char(Key));
  // The function key codes are consecutive, so the offset gives the number: VK_F1 + 9 becomes
  // "F10".
  if (Key >= VK_F1 && Key < VK_F1 + kFunctionKeys) return Format("F%u", Key - VK_F1 + 1);
  static constexpr std::array<std::pair<UINT, const char*>, 15> kNames{{
      {VK_BACK, "BkSp"},
      {VK_TAB, "Tab"},
      {VK_RETURN, "Enter"},
      {VK_ESCAPE, "Esc"},
      {VK_SPACE, "Space"},
      {VK_PRIOR, "PgUp"},
      {VK_NEXT, "PgDn"},
      {VK_END, "End"},
      {VK_HOME, "Home"},
      {VK_LEFT, "Left"},
      {VK_UP, "Up"},
      {VK_RIGHT, "Right"},
      {VK_DOWN, "Down"},
      {VK_INSERT, "Ins"},
      {VK_DELETE, "Del"},
  }};
  for (const auto& [key, name] : kNames) {
    if (key == Key) return name;
  }
  return "";
}

}  // namespace

AnsiString ShortCutToText(TShortCut ShortCut) {
  const AnsiString key = KeyName(ShortCut & 0xFF);
  // Modifiers without a named key give no text: scCtrl alone returns "", not "Ctrl+".
  if (key.empty()) return "";
  AnsiString text;
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + key;
}
