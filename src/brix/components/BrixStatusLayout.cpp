/*
 * Turns the bar's sizes and panel specs into coordinates, and pointer positions into grip and
 * panel hits. LayoutBar runs one TPanelWalker over the panels in order; the other functions work
 * from their arguments alone. PanelBox and PanelIndexAt add up the widths from FirstPanelLeft
 * themselves, so they must stay in step with the walker.
 */
#include <brix/components/BrixStatusLayout.h>

#include <algorithm>

#include <brix/graphics/WinGdi.h>

namespace Brixstatusbar {

namespace {

// Far outside any surface, yet far from the ends of int, so that the drawing
// calls can add sizes to these coordinates without overflowing.
constexpr std::int64_t CoordLimit = std::int64_t(1) << 28;

int Clamp(std::int64_t Value) { return int(std::clamp(Value, -CoordLimit, CoordLimit)); }

}  // namespace

UINT PanelTextFormat(TAlignment Alignment) {
  constexpr UINT base = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  switch (Alignment) {
    case taRightJustify:
      return base | DT_RIGHT;
    case taCenter:
      return base | DT_CENTER;
    default:
      return base | DT_LEFT;
  }
}

TPanelPlace TPanelWalker::Next(const TPanelSpec& Panel, bool IsLast) {
  TPanelPlace place;
  std::int64_t offset = 0;
  if (Panel.HasGraphic) {
    place.HasPicture = true;
    place.Picture = {Clamp(FX), FIconY};
    offset = std::int64_t(Panel.GraphicWidth) + 1;
  }
  // With FX 2, width 100 and a picture 16 wide, offset is 17 and the text runs from 19 to 98.
  place.TextRect = {Clamp(FX + offset), 0, Clamp(FX + Panel.Width - TextRightGap), FHeight};
  place.TextFormat = PanelTextFormat(Panel.Alignment);
  FX += Panel.Width;
  if (!IsLast) {
    place.HasSeparator = true;
    // FX is already the next panel's left edge here, 102 in the example above, so the separator
    // starts at 100.
    place.Separator = {Clamp(FX - 2), Clamp(std::int64_t(FHeight) - FSeparatorHeight)};
  }
  return place;
}

RECT PanelBox(std::span<const int> Widths, int Index, int Height) {
  std::int64_t left = FirstPanelLeft;
  for (int i = 0; i < Index; ++i) left += Widths[std::size_t(i)];
  // A negative width empties only this box; the loop above adds widths as they stand, like the
  // walker, so later panels move left.
  const std::int64_t right = left + std::max(0, Widths[std::size_t(Index)]);
  return {Clamp(left), 0, Clamp(right), Height};
}

int PanelIndexAt(std::span<const int> Widths, int SeparatorWidth, int X) {
  const int n = int(Widths.size());
  std::int64_t left = FirstPanelLeft;
  for (int i = 0; i < n; ++i) {
    const std::int64_t right = left + Widths[std::size_t(i)];
    const bool inBox = X >= left && X < right;
    // With widths 100 and 50 and a separator 4 wide, X 103 is in the second box but also on the
    // separator (100 to 103); the first panel is tested first and wins.
    const bool onSeparator = i < n - 1 && X >= right - 2 && X < right - 2 + SeparatorWidth;
    if (inBox || onSeparator) return i;
    left = right;
  }
  return -1;
}

TBarLayout LayoutBar(const TBarSpec& Bar, std::span<const TPanelSpec> Panels) {
  TBarLayout layout;
  layout.BackgroundSource = {0, 0, Bar.Main.cx, Bar.Main.cy};
  layout.BackgroundDest = {0, 0, Bar.Control.cx, Bar.Control.cy};
  TPanelWalker walker(Bar.Control.cy, Bar.IconY, Bar.Separator.cy);
  layout.Panels.reserve(Panels.size());
  for (std::size_t i = 0; i < Panels.size(); ++i) {
    layout.Panels.push_back(walker.Next(Panels[i], i + 1 == Panels.size()));
  }
  layout.HasGrip = Bar.SizeGrip;
  if (Bar.SizeGrip) layout.Grip = GripOrigin(Bar.Control, Bar.Grip);
  return layout;
}

POINT GripOrigin(SIZE Control, SIZE Grip) {
  return {Clamp(std::int64_t(Control.cx) - Grip.cx), Clamp(std::int64_t(Control.cy) - Grip.cy)};
}

bool IsOverGrip(POINT Pointer, SIZE Control, SIZE Grip) {
  return std::int64_t(Pointer.x) > std::int64_t(Control.cx) - Grip.cx &&
         std::int64_t(Pointer.y) > std::int64_t(Control.cy) - Grip.cy;
}

TGripMove DecideGripMove(bool SizeGrip, bool OverGrip, bool Hit) {
  // With SizeGrip off, a hover flag that is still set is not cleared here.
  if (!SizeGrip || Hit == OverGrip) return {};
  return {true, Hit, Hit ? crSizeNWSE : crDefault};
}

bool ShouldStartSizing(bool SizeGrip, bool OverGrip, bool ParentMaximized) {
  return SizeGrip && OverGrip && !ParentMaximized;
}

}  // namespace Brixstatusbar
