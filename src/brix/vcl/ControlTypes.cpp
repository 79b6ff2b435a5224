/*
 * Turns key and button state into shift-state sets and supplies the name tables for published
 * properties. KeysToShiftState takes its flags from a mouse message, except for Alt, while
 * KeyboardShiftState asks GetKeyState for each modifier. The tables are function-local statics,
 * built on the first call and handed out by reference.
 */
#include <brix/vcl/ControlTypes.h>

#include <brix/windows/WinUser.h>

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState shift;
  if (Keys & MK_SHIFT) shift.Include(ssShift);
  if (Keys & MK_CONTROL) shift.Include(ssCtrl);
  if (Keys & MK_LBUTTON) shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) shift.Include(ssRight);
  if (Keys & MK_MBUTTON) shift.Include(ssMiddle);
  // The MK_* flags have none for Alt, so the key itself is asked; GetKeyState is negative while a
  // key is down. MK_SHIFT with MK_LBUTTON and Alt held gives ssShift, ssLeft and ssAlt.
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

TShiftState KeyboardShiftState() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

const TEnumInfo& AlignInfo() {
  // The names carry no values, so they must stay in the order of TAlign, from alNone at 0 to
  // alCustom at 6.
  static const TEnumInfo info{
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
  return info;
}

const TEnumInfo& AnchorKindInfo() {
  // Left, top, right, bottom as in TAnchorKind, which is not the edge order of TAlign.
  static const TEnumInfo info{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
  return info;
}

const TEnumInfo& DragModeInfo() {
  static const TEnumInfo info{"TDragMode", {"dmManual", "dmAutomatic"}};
  return info;
}

const TEnumInfo& DragKindInfo() {
  static const TEnumInfo info{"TDragKind", {"dkDrag", "dkDock"}};
  return info;
}

const TEnumInfo& BiDiModeInfo() {
  static const TEnumInfo info{
      "TBiDiMode",
      {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
  return info;
}

const TEnumInfo& HelpTypeInfo() {
  static const TEnumInfo info{"THelpType", {"htKeyword", "htContext"}};
  return info;
}

const TIdentMap& CursorIdents() {
  // Each name is paired with its value because the identifiers run downward from 0 and skip -5.
  // crSizeAll and crSize are both -22, so that value has two names.
  static const TIdentMap map{{
      {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
      {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
      {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
      {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
      {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
      {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
      {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
      {"crSizeAll", crSizeAll},     {"crSize", crSize},
  }};
  return map;
}
