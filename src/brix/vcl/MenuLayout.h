/// @file
/// The decisions of a menu the library draws itself, kept apart from its
/// window: where each row lies, which row the keys move to, which row a
/// mnemonic letter picks, and where a menu goes on the screen.
#pragma once

#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/base/WinTypes.h>
#include <brix/vcl/PopupMenu.h>

/// What the layout needs to know of one row.
struct TMenuRowSpec {
  bool Line = false;       ///< a separator
  int CaptionWidth = 0;    ///< the caption's text width
  int ShortCutWidth = 0;   ///< the shortcut text's width, 0 for none
};

/// Rows of a menu window in its client coordinates, and the window's size.
struct TMenuGeometry {
  std::vector<RECT> Rows;  ///< one per row given, top to bottom
  int ShortCutX = 0;       ///< where shortcut texts start
  SIZE Size;               ///< the whole window, frame included
};

/// Sizes of the drawn menu, in pixels.
namespace MenuMetrics {
inline constexpr int Frame = 1;          ///< the border line
inline constexpr int Padding = 2;        ///< between the border and the rows
inline constexpr int Gutter = 20;        ///< left of the caption: the check mark's column
inline constexpr int ArrowColumn = 16;   ///< right of the text: the submenu arrow's column
inline constexpr int ShortCutGap = 24;   ///< between the longest caption and the shortcuts
inline constexpr int RowPadding = 6;     ///< added to the text height for an item row
inline constexpr int LineHeight = 7;     ///< a separator row
}  // namespace MenuMetrics

/// Lays the rows out one below the other, all as wide as the widest needs.
TMenuGeometry LayoutMenu(const std::vector<TMenuRowSpec>& Rows, int TextHeight);
/// The row at a client point, -1 when none.
int MenuRowAt(const TMenuGeometry& Geometry, POINT Client);
/// The next row a key moves to from From (-1: none selected) among those
/// that can be selected, downwards or upwards, wrapping round; -1 when none
/// can be.
int NextMenuRow(const std::vector<bool>& Selectable, int From, bool Down);
/// The letter after a single `&` in Caption (lower case), 0 when it has none.
char32_t MenuMnemonic(const AnsiString& Caption);
/// The first selectable row whose mnemonic is Ch (any case), -1 when none.
int MnemonicRow(const std::vector<AnsiString>& Captions, const std::vector<bool>& Selectable,
                char32_t Ch);
/// Where a menu of Size opens for the point At (screen coordinates): to the
/// right and below it (left of or centred on it for the other alignments),
/// flipped to the other side on an axis where it would leave the screen,
/// and then moved onto it.
RECT PlacePopupMenu(POINT At, SIZE Size, TPopupAlignment Alignment, SIZE Screen);
/// Where a submenu of Size opens beside its item's row (screen
/// coordinates): to the right of the row, level with it, flipped to the
/// left or upwards where it would leave the screen.
RECT PlaceSubmenu(const RECT& ItemRow, SIZE Size, SIZE Screen);
