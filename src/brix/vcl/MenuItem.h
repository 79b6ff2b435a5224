/// @file
/// One entry of a menu, which may hold entries of its own (a submenu).
#pragma once

#include <vector>

#include <brix/classes/Component.h>
#include <brix/vcl/ShortCut.h>

/// Misuse of a menu's item tree (an item put in two places, or in itself).
class EMenuError : public Exception {
  using Exception::Exception;
};

/// A menu entry: its caption, check mark, shortcut and OnClick, and the
/// entries of its submenu. Items read from a definition are owned by the
/// form and held by the tree of their menu; freeing an item frees its
/// submenu and takes it out of its parent.
class TMenuItem : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An enabled, visible item with no caption and no submenu.
  explicit TMenuItem(TComponent* AOwner);
  /// Frees the submenu's items, then leaves the parent item.
  ~TMenuItem() override;

  /// The text shown; `&` marks the next letter as the mnemonic (`&&` is a
  /// plain `&`), and "-" alone makes the item a separator line.
  ///@{
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value) { FCaption = Value; }
  bool IsLine() const { return FCaption == "-"; }
  ///@}
  /// Whether a check mark (a bullet for a radio item) is shown. Checking a
  /// radio item unchecks the radio items of the same GroupIndex beside it.
  ///@{
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  ///@}
  /// Radio items of one GroupIndex under one parent are checked one at a time.
  ///@{
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  BYTE GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(BYTE Value) { FGroupIndex = Value; }
  ///@}
  /// Whether the item can be chosen, is shown at all, and is the bold
  /// default entry of its menu.
  ///@{
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  ///@}
  /// The key that chooses the item, shown beside it (ShortCutToText).
  ///@{
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  ///@}
  /// The help text for the item.
  ///@{
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& Value) { FHint = Value; }
  ///@}
  /// Called with the item as Sender when it is chosen.
  ///@{
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  ///@}

  /// The submenu: its number of items and the item at Index (EListError
  /// "List index out of bounds (%d)" for a bad index).
  ///@{
  int Count() const { return int(FItems.size()); }
  TMenuItem* Items(int Index) const;
  ///@}
  /// The submenu's position of Item, -1 when it is not there.
  int IndexOf(const TMenuItem* Item) const;
  /// Puts Item at the end of the submenu, or before the item at Index
  /// (0..Count). Raises EMenuError when Item already has a parent or would
  /// hold this item, and EListError for a bad index.
  ///@{
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  ///@}
  /// Takes an item out of the submenu without freeing it.
  ///@{
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  ///@}
  /// The item whose submenu holds this one; null for a menu's root item and
  /// an item in no menu.
  TMenuItem* Parent() const { return FParent; }
  /// The menu whose root item this is, or null.
  TComponent* Menu() const { return FMenu; }

  /// Calls OnClick when the item is enabled. Checked stays as it is: a
  /// handler that wants a toggle sets it.
  virtual void Click();

  /// Definitions store an item inside its menu or its parent item.
  ///@{
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
  ///@}

 private:
  friend class TPopupMenu;
  bool Holds(const TMenuItem* Item) const;
  void UncheckGroup();

  AnsiString FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  BYTE FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = scNone;
  AnsiString FHint;
  TNotifyEvent FOnClick;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TComponent* FMenu = nullptr;
};
