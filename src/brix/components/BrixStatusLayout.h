/// @file
/// The pure decisions of the status bar: where one paint puts every image and
/// text, and the size grip's hit test, hover and press decisions. Nothing here
/// touches a window or a device context, so tests call these directly and the
/// control only carries out what they decide.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <brix/base/WinTypes.h>
#include <brix/vcl/ControlTypes.h>

/// Horizontal placement of a panel text.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

namespace Brixstatusbar {

/// The left edge of the first panel.
inline constexpr int FirstPanelLeft = 2;
/// A text stops this far before the panel's right edge.
inline constexpr int TextRightGap = 4;

/// What the layout needs to know about one panel.
struct TPanelSpec {
  int Width = 100;                       ///< the panel's width
  bool HasGraphic = false;               ///< the panel's picture holds a graphic
  int GraphicWidth = 0;                  ///< only looked at with HasGraphic
  TAlignment Alignment = taLeftJustify;  ///< of the text
};

/// Where one panel's parts go, in control coordinates.
struct TPanelPlace {
  bool HasPicture = false;    ///< a picture is drawn
  POINT Picture;              ///< top-left corner of the picture
  RECT TextRect;              ///< after the picture, up to TextRightGap before the panel's edge
  UINT TextFormat = 0;        ///< see PanelTextFormat
  bool HasSeparator = false;  ///< a separator follows (every panel but the last)
  POINT Separator;            ///< top-left corner of the separator image
};

/// The DrawTextA format of a panel text: one line, vertically centred, cut with
/// an ellipsis, plus the horizontal flag of the alignment (none for values
/// outside the enumeration).
UINT PanelTextFormat(TAlignment Alignment);

/// Walks the panels left to right. Coordinates are clamped to a range no
/// surface reaches, so panels of any width never overflow the arithmetic.
class TPanelWalker {
 public:
  /// A walk over a bar of that height, whose pictures start at IconY and
  /// whose separator image is that high; the first panel starts at
  /// FirstPanelLeft.
  TPanelWalker(int ControlHeight, int IconY, int SeparatorHeight)
      : FHeight(ControlHeight), FIconY(IconY), FSeparatorHeight(SeparatorHeight) {}

  /// Places the next panel and moves on to the one after it.
  TPanelPlace Next(const TPanelSpec& Panel, bool IsLast);

 private:
  std::int64_t FX = FirstPanelLeft;
  int FHeight;
  int FIconY;
  int FSeparatorHeight;
};

/// What the layout needs to know about the bar.
struct TBarSpec {
  SIZE Control;  ///< the control's width and height
  ///@{
  SIZE Main;  ///< the images, 0 x 0 when empty
  SIZE Separator;
  SIZE Grip;
  ///@}
  int IconY = 0;         ///< the bar's IconY
  bool SizeGrip = true;  ///< the bar's SizeGrip
};

/// Where one paint puts everything.
struct TBarLayout {
  RECT BackgroundSource;            ///< the whole background image...
  RECT BackgroundDest;              ///< ...stretched over the whole control
  std::vector<TPanelPlace> Panels;  ///< the panels, left to right
  bool HasGrip = false;             ///< the grip is drawn
  POINT Grip;                       ///< top-left corner of the grip image
};

/// The whole layout of one paint, in drawing order.
TBarLayout LayoutBar(const TBarSpec& Bar, std::span<const TPanelSpec> Panels);

/// Panel Index's rectangle on a bar of that height, its panels Widths wide
/// (from FirstPanelLeft on): from its left edge to the next panel's, the
/// whole height. A panel of width 0 or less has an empty rectangle.
RECT PanelBox(std::span<const int> Widths, int Index, int Height);
/// The panel at column X: the one whose rectangle holds it, or whose
/// separator image (SeparatorWidth wide, from 2 pixels before the next
/// panel's edge) covers it, since a separator belongs to the panel on its
/// left; -1 before the first panel and past the last.
int PanelIndexAt(std::span<const int> Widths, int SeparatorWidth, int X);

/// Top-left corner of the grip image in the control's bottom-right corner.
POINT GripOrigin(SIZE Control, SIZE Grip);

/// Whether the pointer at Pointer is over the grip. Both comparisons are
/// strict, so the grip image's first column and row lie outside the hit area,
/// and there is no right or bottom bound.
bool IsOverGrip(POINT Pointer, SIZE Control, SIZE Grip);

/// What a pointer move does to the hover state.
struct TGripMove {
  bool Change = false;         ///< false: leave the flag and the cursor alone
  bool OverGrip = false;       ///< the new hover state
  TCursor Cursor = crDefault;  ///< the new cursor: crSizeNWSE over the grip
};
/// The decision for a pointer move that hit the grip or not: a change only
/// with SizeGrip on and when the hover state flips.
TGripMove DecideGripMove(bool SizeGrip, bool OverGrip, bool Hit);

/// Whether a left press starts the interactive resize of the parent: with
/// SizeGrip on, over the grip, and the parent not maximised.
bool ShouldStartSizing(bool SizeGrip, bool OverGrip, bool ParentMaximized);

}  // namespace Brixstatusbar
