/*
 * Maps the consecutive keysym runs by offset and the remaining keys through a switch, so left and
 * right modifiers, or Return and keypad Enter, reach the caller as one code.
 */
#include <brix/windows/x11/X11Keys.h>

#include <X11/keysym.h>

namespace win {

UINT VirtualKeyOf(KeySym sym) {
  // Both letter cases give the upper-case code: XK_c and XK_C are each 'A' + 2 = 0x43.
  if (sym >= XK_a && sym <= XK_z) return UINT('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return UINT('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return UINT('0' + (sym - XK_0));
  // XK_F5 gives 0x70 + 4 = 0x74.
  if (sym >= XK_F1 && sym <= XK_F12) return UINT(0x70 + (sym - XK_F1));
  switch (sym) {
    case XK_BackSpace:
      return 0x08;
    case XK_Tab:
      return 0x09;
    case XK_Return:
    case XK_KP_Enter:
      return 0x0D;
    case XK_Shift_L:
    case XK_Shift_R:
      return 0x10;
    case XK_Control_L:
    case XK_Control_R:
      return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
      return 0x12;
    case XK_Escape:
      return 0x1B;
    case XK_space:
      return 0x20;
    case XK_Left:
      return 0x25;
    case XK_Up:
      return 0x26;
    case XK_Right:
      return 0x27;
    case XK_Down:
      return 0x28;
    case XK_Delete:
      return 0x2E;
    case XK_Menu:
      return 0x5D;
    default:
      return 0;
  }
}

}  // namespace win
