/*
 * Computes menu geometry and key choices from plain numbers and lists, without touching a window.
 * LayoutMenu turns measured text widths into row rectangles, and MenuRowAt looks a point up in
 * them. NextMenuRow and MnemonicRow pick rows by index and answer -1 for none. The two Place
 * functions try the preferred side, then the other, and finally push the result onto the screen.
 */
#include <brix/vcl/MenuLayout.h>

#include <algorithm>

#include <brix/graphics/Utf8.h>

namespace {

// Keeps [Start, Start + Length) on [0, Limit), preferring its start.
int OntoScreen(int Start, int Length, int Limit) {
  // The outer max wins when Length exceeds Limit: Start 700, Length 200, Limit 800 gives 600, but
  // Length 900 gives 0.
  return std::max(0, std::min(Start, Limit - Length));
}

// Lower case for the alphabets whose capitals are one block before their
// small letters (Latin, Latin-1, Greek, Cyrillic): independent of the
// process's locale, which a library does not set.
char32_t Lower(char32_t Ch) {
  // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a small letter.
  if ((Ch >= U'A' && Ch <= U'Z') || (Ch >= 0xC0 && Ch <= 0xDE && Ch != 0xD7) ||
      (Ch >= 0x391 && Ch <= 0x3AB && Ch != 0x3A2) || (Ch >= 0x410 && Ch <= 0x42F))
    return Ch + 0x20;
  if (Ch >= 0x400 && Ch <= 0x40F) return Ch + 0x50;
  return Ch;
}

}  // namespace

TMenuGeometry LayoutMenu(const std::vector<TMenuRowSpec>& Rows, int TextHeight) {
  using namespace MenuMetrics;
  int caption = 0, shortCut = 0;
  for (const TMenuRowSpec& r : Rows) {
    caption = std::max(caption, r.CaptionWidth);
    shortCut = std::max(shortCut, r.ShortCutWidth);
  }
  // The gap counts only when some row has a shortcut: caption 80 and shortcut 40 give 20 + 80 + 24
  // + 40 + 16 = 180.
  const int inner = Gutter + caption + (shortCut ? ShortCutGap + shortCut : 0) + ArrowColumn;
  TMenuGeometry g;
  g.ShortCutX = Frame + Padding + Gutter + caption + ShortCutGap;
  int y = Frame + Padding;
  for (const TMenuRowSpec& r : Rows) {
    const int h = r.Line ? LineHeight : TextHeight + RowPadding;
    g.Rows.push_back({Frame + Padding, y, Frame + Padding + inner, y + h});
    y += h;
  }
  // y already includes the top frame and padding, so only the bottom ones are added.
  g.Size = {inner + 2 * (Frame + Padding), y + Padding + Frame};
  return g;
}

int MenuRowAt(const TMenuGeometry& Geometry, POINT Client) {
  for (std::size_t i = 0; i < Geometry.Rows.size(); ++i) {
    const RECT& r = Geometry.Rows[i];
    // Right and bottom edges are excluded, so a point on the border of two rows belongs to the
    // lower one.
    if (Client.x >= r.left && Client.x < r.right && Client.y >= r.top && Client.y < r.bottom)
      return int(i);
  }
  return -1;
}

int NextMenuRow(const std::vector<bool>& Selectable, int From, bool Down) {
  const int n = int(Selectable.size());
  if (n == 0) return -1;
  // With no selection, starts just outside the list, so the first step lands on the first or last
  // row.
  int i = From < 0 ? (Down ? -1 : n) : From;
  for (int step = 0; step < n; ++step) {
    // Adding n keeps the remainder from being negative: up from row 0 of 4 gives (-1 + 4) % 4 = 3.
    i = ((Down ? i + 1 : i - 1) % n + n) % n;
    if (Selectable[std::size_t(i)]) return i;
  }
  return -1;
}

char32_t MenuMnemonic(const AnsiString& Caption) {
  // Stops before the last character, so an "&" at the very end marks nothing.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;  // "&&" is a plain "&"
      continue;
    }
    std::size_t at = i + 1;
    return Lower(gfx::NextCodePoint(Caption, at));
  }
  return 0;
}

int MnemonicRow(const std::vector<AnsiString>& Captions, const std::vector<bool>& Selectable,
                char32_t Ch) {
  // Captions without a mnemonic yield 0 and would otherwise match.
  if (Ch == 0) return -1;
  for (std::size_t i = 0; i < Captions.size(); ++i)
    if (Selectable[i] && MenuMnemonic(Captions[i]) == Lower(Ch)) return int(i);
  return -1;
}

RECT PlacePopupMenu(POINT At, SIZE Size, TPopupAlignment Alignment, SIZE Screen) {
  int x = Alignment == paRight ? At.x - Size.cx : Alignment == paCenter ? At.x - Size.cx / 2 : At.x;
  // At x 1000 with width 200 on a screen 1100 wide, the menu opens at 800. A centred menu is not
  // flipped, only pushed by OntoScreen.
  if (Alignment == paLeft && x + Size.cx > Screen.cx) x = At.x - Size.cx;
  if (Alignment == paRight && x < 0) x = At.x;
  int y = At.y;
  if (y + Size.cy > Screen.cy) y = At.y - Size.cy;
  x = OntoScreen(x, Size.cx, Screen.cx);
  y = OntoScreen(y, Size.cy, Screen.cy);
  return {x, y, x + Size.cx, y + Size.cy};
}

RECT PlaceSubmenu(const RECT& ItemRow, SIZE Size, SIZE Screen) {
  using namespace MenuMetrics;
  int x = ItemRow.right + Padding;
  if (x + Size.cx > Screen.cx) x = ItemRow.left - Padding - Size.cx;
  // Lifts the window by its own frame and padding, so the submenu's first row is level with
  // ItemRow; the upward flip lines up the last row's bottom instead.
  int y = ItemRow.top - Frame - Padding;
  if (y + Size.cy > Screen.cy) y = ItemRow.bottom + Frame + Padding - Size.cy;
  x = OntoScreen(x, Size.cx, Screen.cx);
  y = OntoScreen(y, Size.cy, Screen.cy);
  return {x, y, x + Size.cx, y + Size.cy};
}
