/// @file
/// The loop that runs a popup menu the library draws itself, from the
/// moment it opens until an item is chosen or the menu is closed.
#pragma once

#include <memory>
#include <vector>

#include <brix/vcl/MenuItem.h>
#include <brix/vcl/MenuWindow.h>
#include <brix/vcl/PopupMenu.h>

/// One run of a popup menu: its open levels, the pointer and the keys.
/// Messages that are not input (paints, timers, posted messages) are handled
/// as the application's loop would while it runs.
class TMenuTracker {
 public:
  /// A menu that belongs to Owner's window (null: none).
  explicit TMenuTracker(HWND Owner) : FOwner(Owner) {}
  ~TMenuTracker();
  TMenuTracker(const TMenuTracker&) = delete;
  TMenuTracker& operator=(const TMenuTracker&) = delete;

  /// Shows Root's items at At (screen coordinates) and runs until the menu
  /// closes; the item chosen, or null. The item's OnClick is not called
  /// here: the caller does it once the menu is gone. An exception from a
  /// message handled meanwhile closes the menu and goes on to the caller.
  TMenuItem* Run(TMenuItem* Root, POINT At, TPopupAlignment Alignment);

 private:
  void Handle(MSG& Msg);
  void Mouse(const MSG& Msg);
  void Key(UINT Vk);
  void Char(char32_t Ch);
  void Activate(std::size_t Level, int Row, bool FromKeys);
  void OpenSubmenu(std::size_t Level, int Row, bool SelectFirst);
  void CloseBeyond(std::size_t Levels);
  void Finish(TMenuItem* Chosen);
  int LevelAt(POINT Screen) const;
  TMenuWindow* Innermost() const { return FLevels.back().get(); }

  HWND FOwner;
  std::vector<std::unique_ptr<TMenuWindow>> FLevels;
  TMenuItem* FChosen = nullptr;
  bool FDone = false;
  bool FPressedInMenu = false;
};

/// The system's own menu of Root's visible items, where the display has one
/// (win::TrackSystemPopupMenu): the item chosen or null; false when the
/// display has none and the library draws the menu.
bool RunSystemPopupMenu(TMenuItem* Root, POINT At, TPopupAlignment Alignment, HWND Owner,
                        TMenuItem*& Chosen);
