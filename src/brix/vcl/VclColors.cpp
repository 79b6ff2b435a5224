#include <brix/vcl/VclColors.h>

#include <array>

namespace {

// The fixed values of the system colours, by index. There is no desktop
// theme to ask, so these are the stock light scheme.
constexpr std::array<COLORREF, 31> kSystemColors = {
    RGB(200, 200, 200),  // clScrollBar
    RGB(0, 0, 0),        // clBackground
    RGB(153, 180, 209),  // clActiveCaption
    RGB(191, 205, 219),  // clInactiveCaption
    RGB(240, 240, 240),  // clMenu
    RGB(255, 255, 255),  // clWindow
    RGB(100, 100, 100),  // clWindowFrame
    RGB(0, 0, 0),        // clMenuText
    RGB(0, 0, 0),        // clWindowText
    RGB(0, 0, 0),        // clCaptionText
    RGB(180, 180, 180),  // clActiveBorder
    RGB(244, 247, 252),  // clInactiveBorder
    RGB(171, 171, 171),  // clAppWorkSpace
    RGB(0, 120, 215),    // clHighlight
    RGB(255, 255, 255),  // clHighlightText
    RGB(240, 240, 240),  // clBtnFace
    RGB(160, 160, 160),  // clBtnShadow
    RGB(109, 109, 109),  // clGrayText
    RGB(0, 0, 0),        // clBtnText
    RGB(0, 0, 0),        // clInactiveCaptionText
    RGB(255, 255, 255),  // clBtnHighlight
    RGB(105, 105, 105),  // cl3DDkShadow
    RGB(227, 227, 227),  // cl3DLight
    RGB(0, 0, 0),        // clInfoText
    RGB(255, 255, 225),  // clInfoBk
    RGB(0, 0, 0),        // index 25 has no colour
    RGB(0, 102, 204),    // clHotLight
    RGB(185, 209, 234),  // clGradientActiveCaption
    RGB(215, 228, 242),  // clGradientInactiveCaption
    RGB(51, 153, 255),   // clMenuHighlight
    RGB(240, 240, 240),  // clMenuBar
};

}  // namespace

COLORREF ColorToRGB(TColor Color) {
  if (IsSystemColor(Color)) {
    const int index = SystemColorIndex(Color);
    return index < int(kSystemColors.size()) ? kSystemColors[std::size_t(index)] : 0;
  }
  if (Color == clNone || Color == clDefault) return 0;
  return COLORREF(Color) & 0xFFFFFF;
}
