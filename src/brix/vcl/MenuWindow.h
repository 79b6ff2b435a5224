/// @file
/// The window one level of a popup menu shows in while the menu is open,
/// where the library draws menus itself (X11, Wayland and the in-memory
/// display): its rows, the highlighted one, check marks, shortcuts and
/// submenu arrows in the system's menu colours.
#pragma once

#include <memory>
#include <vector>

#include <brix/vcl/CustomControl.h>
#include <brix/vcl/MenuItem.h>
#include <brix/vcl/MenuLayout.h>

class TMenuRowAccessible;

/// One open level of a popup menu: the visible items of Parent's submenu.
/// Made and freed by TPopupMenu::Popup while it runs; a program meets it
/// only as the window other programs see (a popup-menu window).
class TMenuWindow : public TCustomControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The rows of Parent's visible items, measured, not yet shown. Owner is
  /// the window the menu belongs to (the previous level for a submenu).
  TMenuWindow(TMenuItem* Parent, HWND Owner);
  ~TMenuWindow() override;

  /// The item whose submenu this level shows.
  TMenuItem* Parent() const { return FParent; }
  /// The rows' items, top to bottom.
  const std::vector<TMenuItem*>& Rows() const { return FRows; }
  /// Which rows can be highlighted: enabled items that are not lines.
  std::vector<bool> Selectable() const;
  /// The size the window needs, frame included.
  SIZE NeededSize() const { return FGeometry.Size; }

  /// The highlighted row, -1 for none; Select repaints when it changes.
  ///@{
  int Selected() const { return FSelected; }
  void Select(int Row);
  ///@}
  /// Whether a screen point lies on the window, and the row there (-1 for
  /// none: the frame, or outside).
  ///@{
  bool Contains(POINT Screen) const;
  int RowAt(POINT Screen) const;
  ///@}
  /// A row's rectangle in screen coordinates.
  RECT RowOnScreen(int Row) const;

  /// Shows the window at Rect (screen coordinates) without activating it.
  void ShowAt(const RECT& Rect);

  /// The accessible object: a popup menu whose children are its rows (menu
  /// items, check or radio items, separators) with their Checked, Enabled
  /// and Focused (highlighted) states.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override { return win::AccessibleRole::PopupMenu; }
  int GetAccessibleChildCount() const override { return int(FRows.size()); }
  win::Accessible* GetAccessibleChild(int Index) override;
  ///@}

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  void Measure();
  void PaintRow(int Row);

  TMenuItem* FParent;
  HWND FOwnerWnd;
  std::vector<TMenuItem*> FRows;
  TMenuGeometry FGeometry;
  int FSelected = -1;
  std::vector<std::unique_ptr<TMenuRowAccessible>> FRowObjects;
};
