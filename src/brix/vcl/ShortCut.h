/// @file
/// Keyboard shortcuts of menu items: a key and its modifiers in one word.
#pragma once

#include <brix/base/SysUtils.h>
#include <brix/base/WinTypes.h>

/// A virtual-key code in the low byte, modifier bits above it; 0 is none.
using TShortCut = WORD;

/// The modifier bits of a TShortCut.
///@{
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;
///@}

/// The shortcut as a menu shows it: the modifiers, then the key's name
/// ("Ctrl+Q", "Shift+F10", "Alt+BkSp", "Ctrl+PgDn"). Empty for 0 and for a
/// key that has no name here.
AnsiString ShortCutToText(TShortCut ShortCut);
