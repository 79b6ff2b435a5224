/*
 * Translates an XKB key symbol into a Windows virtual-key code, computing the contiguous runs of
 * letters, digits and function keys and looking up the rest singly.
 */
#include <brix/windows/wayland/WaylandKeys.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <brix/windows/WinUser.h>

namespace win {

UINT VirtualKeyOfSym(xkb_keysym_t sym) {
  // Both letter cases give the uppercase code, as virtual keys name keys rather than characters:
  // XKB_KEY_c and XKB_KEY_C both become 'A' + 2, 'C'.
  if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return UINT('A' + (sym - XKB_KEY_a));
  if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return UINT('A' + (sym - XKB_KEY_A));
  if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return UINT('0' + (sym - XKB_KEY_0));
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) return UINT(VK_F1 + (sym - XKB_KEY_F1));
  switch (sym) {
    case XKB_KEY_BackSpace:
      return VK_BACK;
    case XKB_KEY_Tab:
    // XKB's usual symbol for Shift+Tab; the caller has to learn of the Shift separately.
    case XKB_KEY_ISO_Left_Tab:
      return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return VK_RETURN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
      return VK_MENU;
    case XKB_KEY_Escape:
      return VK_ESCAPE;
    case XKB_KEY_space:
      return VK_SPACE;
    case XKB_KEY_Left:
      return VK_LEFT;
    case XKB_KEY_Up:
      return VK_UP;
    case XKB_KEY_Right:
      return VK_RIGHT;
    case XKB_KEY_Down:
      return VK_DOWN;
    case XKB_KEY_Delete:
      return VK_DELETE;
    case XKB_KEY_Menu:
      return VK_APPS;
    default:
      return 0;
  }
}

}  // namespace win
