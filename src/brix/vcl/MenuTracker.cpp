/*
 * Runs a popup menu, either through the system's own or through a message loop over windows the
 * library draws. RunSystemPopupMenu copies the item tree into system entries and maps the returned
 * id back to an item. TMenuTracker::Run opens the first level and feeds messages to Handle, which
 * sends input to Mouse, Key or Char and dispatches other messages. FLevels is the stack of open
 * windows, outermost first, and keys act on the last one. Finish records the outcome, and the loop
 * then ends and closes the levels.
 */
#include <brix/vcl/MenuTracker.h>

#include <brix/vcl/ControlCanvas.h>
#include <brix/windows/WindowSystem.h>

namespace {

bool IsMouseMessage(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST; }

bool IsPress(UINT Msg) {
  // A fast second click arrives as a double-click message instead of a button-down, so it has to
  // count as a press.
  return Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
         Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
}

// The middle button's release is left out, so it chooses nothing.
bool IsRelease(UINT Msg) { return Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP; }

SIZE Screen() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void AddSystemItems(TMenuItem* Parent, std::vector<win::SystemMenuItem>& Into,
                    std::vector<TMenuItem*>& ById) {
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* item = Parent->Items(i);
    // A hidden item is skipped with its whole submenu and takes no id.
    if (!item->Visible()) continue;
    win::SystemMenuItem entry;
    entry.caption = item->Caption();
    entry.shortCut = ShortCutToText(item->ShortCut());
    entry.separator = item->IsLine();
    entry.checked = item->Checked();
    entry.radio = item->RadioItem();
    entry.enabled = item->Enabled();
    entry.isDefault = item->Default();
    ById.push_back(item);
    // The id is the item's place in ById plus one, taken before the submenu is added: an item with
    // one child gets 1, the child 2 and the next sibling 3.
    entry.id = int(ById.size());
    AddSystemItems(item, entry.submenu, ById);
    Into.push_back(std::move(entry));
  }
}

UINT SystemAlignment(TPopupAlignment Alignment) {
  return Alignment == paRight ? TPM_RIGHTALIGN : Alignment == paCenter ? TPM_CENTERALIGN
                                                                       : TPM_LEFTALIGN;
}

}  // namespace

bool RunSystemPopupMenu(TMenuItem* Root, POINT At, TPopupAlignment Alignment, HWND Owner,
                        TMenuItem*& Chosen) {
  std::vector<win::SystemMenuItem> items;
  std::vector<TMenuItem*> byId;
  AddSystemItems(Root, items, byId);
  const std::optional<int> id =
      win::TrackSystemPopupMenu(Owner, items, At, SystemAlignment(Alignment));
  if (!id) return false;
  // Id 3 means byId[2]; 0 or an id out of range means that nothing was chosen.
  Chosen = *id > 0 && std::size_t(*id) <= byId.size() ? byId[std::size_t(*id - 1)] : nullptr;
  return true;
}

// Closes what is still open when an exception leaves Run before its own CloseBeyond.
TMenuTracker::~TMenuTracker() { CloseBeyond(0); }

TMenuItem* TMenuTracker::Run(TMenuItem* Root, POINT At, TPopupAlignment Alignment) {
  auto first = std::make_unique<TMenuWindow>(Root, FOwner);
  // With no visible items nothing is shown, and the loop is never entered.
  if (first->Rows().empty()) return nullptr;
  const SIZE size = first->NeededSize();
  first->ShowAt(PlacePopupMenu(At, size, Alignment, Screen()));
  FLevels.push_back(std::move(first));
  while (!FDone) {
    MSG msg;
    // The null window takes messages for every window of this thread, so the application's other
    // windows keep working meanwhile.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Handle(msg);
    } else {
      FreeDeviceContexts();
      WaitMessage();
    }
  }
  // The windows go before Run returns, so the caller can call OnClick with no menu on the screen.
  CloseBeyond(0);
  return FChosen;
}

void TMenuTracker::Handle(MSG& Msg) {
  if (Msg.message == WM_QUIT) {
    PostQuitMessage(int(Msg.wParam));  // for the application's loop, once the menu is gone
    Finish(nullptr);
  } else if (Msg.message == WM_CANCELMODE) {
    Finish(nullptr);
  } else if (IsMouseMessage(Msg.message)) {
    // Input is consumed here and not dispatched, so a click outside the menu does not also reach
    // the window under it.
    Mouse(Msg);
  } else if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN) {
    // Posts the WM_CHAR that a later turn of the loop hands to Char for mnemonics.
    TranslateMessage(&Msg);
    Key(UINT(Msg.wParam));
  } else if (Msg.message == WM_CHAR) {
    Char(char32_t(Msg.wParam));
  } else if (Msg.message != WM_KEYUP && Msg.message != WM_SYSKEYUP) {
    DispatchMessageA(&Msg);
    FreeDeviceContexts();
  }
}

int TMenuTracker::LevelAt(POINT Screen) const {
  // Searches from the deepest level, because a submenu may lie over its parent.
  for (std::size_t i = FLevels.size(); i-- > 0;)
    if (FLevels[i]->Contains(Screen)) return int(i);
  return -1;
}

// Moves highlight the row under the pointer and open its submenu; a press
// outside every level closes the menu; a release on an item chooses it.
void TMenuTracker::Mouse(const MSG& Msg) {
  const int level = LevelAt(Msg.pt);
  if (level < 0) {
    if (IsPress(Msg.message)) Finish(nullptr);
    // Off the menu, the deepest level shows no highlight unless it opened a submenu.
    else if (Msg.message == WM_MOUSEMOVE)
      Innermost()->Select(-1);
    return;
  }
  const auto at = std::size_t(level);
  TMenuWindow* window = FLevels[at].get();
  const int row = window->RowAt(Msg.pt);
  if (IsPress(Msg.message)) FPressedInMenu = true;
  const bool hasSubmenuOpen = at + 1 < FLevels.size();
  if (row < 0 && hasSubmenuOpen) return;  // on the frame: the open submenu stays
  if (Msg.message == WM_MOUSEMOVE || IsPress(Msg.message)) {
    // True when the row under the pointer is the one whose submenu is already open; that submenu
    // then stays instead of being closed and reopened at each move.
    const bool opened = hasSubmenuOpen && row >= 0 &&
                        FLevels[at + 1]->Parent() == window->Rows()[std::size_t(row)];
    // Keeps levels 0 to at, and closes the submenu that belonged to another row.
    if (row >= 0 && !opened) CloseBeyond(at + 1);
    const std::vector<bool> selectable = window->Selectable();
    window->Select(row >= 0 && selectable[std::size_t(row)] ? row : -1);
    if (row >= 0 && !opened && selectable[std::size_t(row)] &&
        window->Rows()[std::size_t(row)]->Count() > 0)
      OpenSubmenu(at, row, false);
    return;
  }
  // A release counts only after a press inside the menu, so letting go of the button that opened
  // the menu does not choose the item under the pointer.
  if (IsRelease(Msg.message) && FPressedInMenu && row >= 0) Activate(at, row, false);
}

void TMenuTracker::Key(UINT Vk) {
  // Needs an open level: Run pushes the first before its loop, and the keys below close only
  // levels above it.
  TMenuWindow* window = Innermost();
  const std::size_t level = FLevels.size() - 1;
  switch (Vk) {
    case VK_UP:
    case VK_DOWN:
      window->Select(NextMenuRow(window->Selectable(), window->Selected(), Vk == VK_DOWN));
      break;
    case VK_RIGHT:
      // Select is given selectable rows only, so the row needs no test for being enabled here.
      if (window->Selected() >= 0 && window->Rows()[std::size_t(window->Selected())]->Count() > 0)
        OpenSubmenu(level, window->Selected(), true);
      break;
    case VK_LEFT:
      // level is the index of the innermost window, so this closes just that one.
      if (level > 0) CloseBeyond(level);
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (window->Selected() >= 0) Activate(level, window->Selected(), true);
      break;
    case VK_ESCAPE:
      if (level > 0)
        CloseBeyond(level);
      else
        Finish(nullptr);
      break;
    default:
      break;
  }
}

void TMenuTracker::Char(char32_t Ch) {
  if (Ch <= U' ') return;  // Enter, Space and Escape were keys
  TMenuWindow* window = Innermost();
  std::vector<AnsiString> captions;
  for (TMenuItem* item : window->Rows()) captions.push_back(item->Caption());
  const int row = MnemonicRow(captions, window->Selectable(), Ch);
  if (row < 0) return;
  window->Select(row);
  Activate(FLevels.size() - 1, row, true);
}

// An item with a submenu opens it; any other enabled item is chosen.
void TMenuTracker::Activate(std::size_t Level, int Row, bool FromKeys) {
  TMenuItem* item = FLevels[Level]->Rows()[std::size_t(Row)];
  if (item->IsLine() || !item->Enabled()) return;
  if (item->Count() > 0) {
    // Opens only from the innermost level; otherwise a submenu is already open, as after the press
    // that precedes a mouse release.
    if (Level + 1 == FLevels.size()) OpenSubmenu(Level, Row, FromKeys);
    return;
  }
  Finish(item);
}

void TMenuTracker::OpenSubmenu(std::size_t Level, int Row, bool SelectFirst) {
  // Drops any deeper level first, so the new window lands at index Level + 1.
  CloseBeyond(Level + 1);
  TMenuWindow* window = FLevels[Level].get();
  // The parent level's window owns the new one, which is why levels are closed from the deepest
  // outwards.
  auto sub = std::make_unique<TMenuWindow>(window->Rows()[std::size_t(Row)], window->Handle());
  // A submenu whose items are all hidden opens no level.
  if (sub->Rows().empty()) return;
  sub->ShowAt(PlaceSubmenu(window->RowOnScreen(Row), sub->NeededSize(), Screen()));
  if (SelectFirst) sub->Select(NextMenuRow(sub->Selectable(), -1, true));
  FLevels.push_back(std::move(sub));
}

void TMenuTracker::CloseBeyond(std::size_t Levels) {
  while (FLevels.size() > Levels) FLevels.pop_back();
}

// Only sets the result; the windows stay until Run's loop sees FDone, so callers may still be
// using them.
void TMenuTracker::Finish(TMenuItem* Chosen) {
  FChosen = Chosen;
  FDone = true;
}
