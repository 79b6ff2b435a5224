/*
 * Shows one level of a menu as a popup window and describes its rows to accessibility tools. The
 * constructor collects the visible items in FRows and measures them, so the geometry is known
 * before a window exists; ShowAt then creates and shows the window at the place the caller worked
 * out. Row numbers index FRows, FGeometry.Rows and FRowObjects alike, and so differ from the
 * menu's own indexes when items are hidden. Select moves the highlight, repaints and announces the
 * change, while Paint draws from the stored geometry.
 */
#include <brix/vcl/MenuWindow.h>

#include <brix/vcl/ControlAccessible.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Font.h>

namespace {

// Shared by measuring and drawing, so the text takes the width the layout reserved.
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// The width of a caption as drawn (its "&" marks left out).
int DrawnWidth(TCanvas* Canvas, const AnsiString& Text, UINT Prefix) {
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and writes the needed size into r. Prefix 0 treats "&" as a mark, as
  // captions need; DT_NOPREFIX counts it as a character.
  DrawTextA(Canvas->Handle(), Text.c_str(), -1, &r, kTextFormat | DT_CALCRECT | Prefix);
  return r.Width();
}

void SetBold(TFont* Font, bool Bold) {
  // Changes only the bold flag and leaves the font's other styles.
  TFontStyles style = Font->Style();
  if (Bold)
    style.Include(fsBold);
  else
    style.Exclude(fsBold);
  Font->SetStyle(style);
}

// A tick in the gutter, two pixels thick.
void DrawCheck(TCanvas* Canvas, const RECT& Row) {
  const int x = Row.left + 6, y = (Row.top + Row.bottom) / 2;
  // Two passes of the same stroke, one pixel apart in height, give the thickness.
  for (int t = 0; t < 2; ++t) {
    Canvas->MoveTo(x, y - 1 + t);
    Canvas->LineTo(x + 3, y + 2 + t);
    Canvas->LineTo(x + 9, y - 4 + t);
  }
}

// A round bullet in the gutter for a radio item.
void DrawBullet(TCanvas* Canvas, const RECT& Row) {
  const int cx = Row.left + 9, cy = (Row.top + Row.bottom) / 2;
  static constexpr int kHalfWidths[] = {1, 2, 3, 3, 3, 2, 1};
  for (int i = 0; i < 7; ++i) {
    const int w = kHalfWidths[i];
    // Each strip is one pixel high and 2w + 1 wide, so the widths run 3, 5, 7, 7, 7, 5, 3 around
    // the centre.
    Canvas->FillRect({cx - w, cy - 3 + i, cx + w + 1, cy - 2 + i});
  }
}

// A small triangle pointing right in the arrow column.
void DrawArrow(TCanvas* Canvas, const RECT& Row) {
  const int x = Row.right - MenuMetrics::ArrowColumn + 6, cy = (Row.top + Row.bottom) / 2;
  // Four one-pixel columns of height 7 - 2i, that is 7, 5, 3 and 1, form the point.
  for (int i = 0; i < 4; ++i) Canvas->FillRect({x + i, cy - 3 + i, x + i + 1, cy + 4 - i});
}

}  // namespace

// A row of an open menu in the accessible tree.
class TMenuRowAccessible : public win::Accessible {
 public:
  // Holds a reference to the window, whose FRowObjects own this object.
  TMenuRowAccessible(TMenuWindow& Window, int Row) : FWindow(Window), FRow(Row) {}

  win::AccessibleRole Role() const override {
    const TMenuItem* item = Item();
    if (item->IsLine()) return win::AccessibleRole::Separator;
    // Tested before Checked, so a radio item keeps its role whether checked or not.
    if (item->RadioItem()) return win::AccessibleRole::RadioMenuItem;
    if (item->Checked()) return win::AccessibleRole::CheckMenuItem;
    return win::AccessibleRole::MenuItem;
  }
  std::string Name() const override {
    if (Item()->IsLine()) return std::string();
    std::string name;
    const std::string& caption = Item()->Caption();
    for (std::size_t i = 0; i < caption.size(); ++i) {
      // "&&" is an ampersand; a single one marks the access key.
      if (caption[i] == '&' && i + 1 < caption.size()) ++i;
      name += caption[i];
    }
    return name;
  }
  win::Accessible* Parent() const override { return FWindow.Accessible(); }
  int IndexInParent() const override { return FRow; }
  win::AccessibleStates States() const override {
    using namespace win::AccessibleState;
    const TMenuItem* item = Item();
    // Takes only visibility from the window; the other states belong to the row.
    win::AccessibleStates states = ControlStates(FWindow) & (Visible | Showing);
    if (item->IsLine()) return states;
    if (item->Enabled()) states |= Enabled | Focusable;
    if (item->RadioItem() || item->Checked()) states |= Checkable;
    if (item->Checked()) states |= Checked;
    // The highlighted row stands for the focus, since the menu window is shown without being
    // activated.
    if (FWindow.Selected() == FRow) states |= Focused;
    return states;
  }
  std::optional<RECT> Extents() const override {
    // Without a window there is no place on the screen to report.
    if (!FWindow.HandleAllocated()) return std::nullopt;
    return FWindow.RowOnScreen(FRow);
  }
  HWND Window() const override { return FWindow.GetAccessibleWindow(); }

 private:
  const TMenuItem* Item() const { return FWindow.Rows()[std::size_t(FRow)]; }

  TMenuWindow& FWindow;
  int FRow;
};

const TMetaClass* TMenuWindow::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TMenuWindow, TCustomControl>("TMenuWindow");
  return &Meta;
}

// The control has no owner component, so whoever creates it must free it; Owner is only the window
// it belongs to.
TMenuWindow::TMenuWindow(TMenuItem* Parent, HWND Owner)
    : TCustomControl(nullptr), FParent(Parent), FOwnerWnd(Owner) {
  SetVisible(false);
  SetColor(clMenu);
  Font()->SetColor(clMenuText);
  // Keeps pointers to the menu's own items, so these must outlive the window.
  for (int i = 0; i < Parent->Count(); ++i)
    if (Parent->Items(i)->Visible()) FRows.push_back(Parent->Items(i));
  // Comes last, because it reads FRows and the font.
  Measure();
}

TMenuWindow::~TMenuWindow() = default;

win::Accessible* TMenuWindow::GetAccessibleChild(int Index) {
  if (Index < 0 || Index >= int(FRows.size())) return nullptr;
  // Creates the objects for all rows in order on the first request, so that an object's position
  // equals its row.
  while (FRowObjects.size() < FRows.size())
    FRowObjects.push_back(std::make_unique<TMenuRowAccessible>(*this, int(FRowObjects.size())));
  return FRowObjects[std::size_t(Index)].get();
}

void TMenuWindow::Measure() {
  // Measured on a bitmap: no window is needed to know the size.
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas* canvas = scratch.Canvas();
  TFont font;
  // Works on a copy, so making a default item bold does not alter the control's own font.
  font.Assign(Font());
  std::vector<TMenuRowSpec> specs;
  for (TMenuItem* item : FRows) {
    // Bold text is wider, so each caption is measured in the style it is drawn in.
    SetBold(&font, item->Default());
    canvas->SetFont(&font);
    const AnsiString shortCut = ShortCutToText(item->ShortCut());
    // A separator's "-" is not drawn as text and must not widen the menu.
    specs.push_back({item->IsLine(), item->IsLine() ? 0 : DrawnWidth(canvas, item->Caption(), 0),
                     shortCut.empty() ? 0 : DrawnWidth(canvas, shortCut, DT_NOPREFIX)});
  }
  // The row height comes from the regular font and is shared by all rows except separators.
  canvas->SetFont(Font());
  FGeometry = LayoutMenu(specs, canvas->TextHeight("Ag"));
}

std::vector<bool> TMenuWindow::Selectable() const {
  std::vector<bool> result;
  for (TMenuItem* item : FRows) result.push_back(!item->IsLine() && item->Enabled());
  return result;
}

void TMenuWindow::Select(int Row) {
  // Mouse moves call this repeatedly with the same row; returning here saves a repaint and a
  // repeated announcement.
  if (Row == FSelected) return;
  int old = FSelected;
  FSelected = Row;
  if (HandleAllocated()) Repaint();
  // With no row objects made yet, there is nothing to announce a change on.
  if (!win::AccessibilityActive() || FRowObjects.empty()) return;
  // Announces both the row that lost the highlight and the one that got it; -1 is skipped.
  for (int row : {old, Row})
    if (row >= 0 && row < int(FRowObjects.size()))
      win::NotifyAccessible(*FRowObjects[std::size_t(row)], win::AccessibleEvent::FocusChanged);
}

bool TMenuWindow::Contains(POINT Screen) const {
  const RECT b = BoundsRect();
  return Screen.x >= b.left && Screen.x < b.right && Screen.y >= b.top && Screen.y < b.bottom;
}

int TMenuWindow::RowAt(POINT Screen) const {
  if (!Contains(Screen)) return -1;
  // The window is a bare popup that draws its own border, so its client area starts at its top
  // left corner.
  return MenuRowAt(FGeometry, POINT{Screen.x - Left(), Screen.y - Top()});
}

RECT TMenuWindow::RowOnScreen(int Row) const {
  // at() raises std::out_of_range for a row that does not exist.
  RECT r = FGeometry.Rows.at(std::size_t(Row));
  return {r.left + Left(), r.top + Top(), r.right + Left(), r.bottom + Top()};
}

void TMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  // Keeps the menu above other windows and off the taskbar, and leaves the active window active
  // when the menu is clicked.
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = FOwnerWnd;
  Params.WindowClass.style = 0;
}

void TMenuWindow::ShowAt(const RECT& Rect) {
  SetBounds(Rect.left, Rect.top, Rect.Width(), Rect.Height());
  HandleNeeded();
  // Its name for those who list windows: the item's caption, or for the
  // first level the menu's name.
  AnsiString title = FParent->Caption();
  if (title.empty() && FParent->Menu()) title = FParent->Menu()->Name();
  SetWindowTextA(Handle(), title.c_str());
  // FALSE skips erasing, since Paint fills the whole client area itself.
  InvalidateRect(Handle(), nullptr, FALSE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TMenuWindow::Paint() {
  TCanvas* canvas = Canvas();
  const RECT r = ClientRect();
  canvas->Brush()->SetColor(Color());
  // The background goes first, as the border and rows are drawn over it.
  canvas->FillRect(r);
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->FrameRect(r);
  SetBkMode(canvas->Handle(), TRANSPARENT);
  for (int i = 0; i < int(FRows.size()); ++i) PaintRow(i);
}

void TMenuWindow::PaintRow(int Row) {
  TCanvas* canvas = Canvas();
  TMenuItem* item = FRows[std::size_t(Row)];
  const RECT r = FGeometry.Rows[std::size_t(Row)];
  if (item->IsLine()) {
    // A separator from 10 to 17 gets its line at 13, with three pixels above and below.
    const int y = (r.top + r.bottom) / 2;
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FillRect({r.left + 2, y, r.right - 2, y + 1});
    return;
  }
  // A disabled row gets no highlight even when it is the selected one.
  const bool highlighted = Row == FSelected && item->Enabled();
  const TColor ink = !item->Enabled() ? clGrayText : highlighted ? clHighlightText : clMenuText;
  if (highlighted) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->FillRect(r);
  }
  // The tick is drawn with the pen, the bullet and arrow with the brush, so both need the ink
  // colour.
  canvas->Pen()->SetColor(ink);
  canvas->Brush()->SetColor(ink);
  if (item->Checked()) item->RadioItem() ? DrawBullet(canvas, r) : DrawCheck(canvas, r);
  if (item->Count() > 0) DrawArrow(canvas, r);
  TFont font;
  font.Assign(Font());
  font.SetColor(ink);
  SetBold(&font, item->Default());
  canvas->SetFont(&font);
  // The canvas selects its brush into the context with the font, which
  // makes the text opaque: the row's background shows between the letters.
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  RECT text{r.left + MenuMetrics::Gutter, r.top, r.right, r.bottom};
  DrawTextA(dc, item->Caption().c_str(), -1, &text, kTextFormat);
  const AnsiString shortCut = ShortCutToText(item->ShortCut());
  if (!shortCut.empty()) {
    // Shortcuts start at one common x, which lines them up in a column whatever the caption's
    // length.
    RECT at{FGeometry.ShortCutX, r.top, r.right, r.bottom};
    DrawTextA(dc, shortCut.c_str(), -1, &at, kTextFormat | DT_NOPREFIX);
  }
  // Puts the control's font back, so this row's ink and bold do not carry over.
  canvas->SetFont(Font());
}
