/// @file
/// A menu that a control shows where it is right-clicked (TControl::PopupMenu).
#pragma once

#include <brix/classes/Component.h>
#include <brix/vcl/MenuItem.h>

/// Where a popup menu goes relative to the point it is shown at.
enum TPopupAlignment {
  paLeft,    ///< its left edge at the point
  paRight,   ///< its right edge at the point
  paCenter,  ///< centred on the point
};

/// A context menu: a tree of TMenuItem under a root item of its own. Freeing
/// the menu frees the whole tree.
class TPopupMenu : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// An empty menu that pops up by itself (AutoPopup), aligned left.
  explicit TPopupMenu(TComponent* AOwner);
  /// Frees the root item and with it every item of the menu.
  ~TPopupMenu() override;

  /// The root item, whose submenu is the menu; never null.
  TMenuItem* Items() const { return FItems; }
  /// Whether a right click on a control that names this menu shows it.
  ///@{
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  ///@}
  /// Where the menu goes relative to the point given to Popup.
  ///@{
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  ///@}
  /// Called with the menu as Sender just before it shows.
  ///@{
  const TNotifyEvent& OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }
  ///@}
  /// The component the menu was last shown for; cleared when that component
  /// is freed.
  ///@{
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  ///@}

  /// Calls OnPopup, then shows the menu at screen point (X, Y) (placed by
  /// Alignment, kept on the screen) and returns when it has closed: when an
  /// item was chosen, that item's OnClick runs last, after the menu has
  /// gone. Timers and paints go on while the menu is open. On Windows the
  /// menu is the system's own; elsewhere the library draws it, and where
  /// the display can show neither nothing shows.
  virtual void Popup(int X, int Y);

  /// The root item's sub-items that Root owns, for the definition writer.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TNotifyEvent FOnPopup;
  TComponent* FPopupComponent = nullptr;
};
