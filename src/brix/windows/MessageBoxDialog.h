/// @file
/// The modal message box behind MessageBoxA: the text, a stop icon for
/// MB_ICONERROR and one OK button; it runs its own loop (timers and paints
/// go on meanwhile) until OK, Enter, Escape or the close box ends it. With no
/// font to be had, the box shows the icon and OK alone and writes
/// "caption: text" to standard error instead.
#pragma once

#include <optional>
#include <string>

#include <brix/graphics/Surface.h>
#include <brix/windows/WinUser.h>

namespace win {

/// One message box on the screen (what MessageBoxA runs).
class MessageBoxDialog {
 public:
  /// A box for owner (may be null) with text, caption and the MB_* type.
  MessageBoxDialog(HWND owner, std::string text, std::string caption, UINT type);
  /// Shows the box (the owner disabled meanwhile), runs its loop until it is
  /// dismissed and returns IDOK; 0 when the box could not be made.
  int Run();

  /// The round red stop sign with a white cross, premultiplied, size x size.
  static gfx::Surface StopIcon(int size);

  /// Where things go in the client area, from the text's measured size.
  struct Layout {
    SIZE client;  ///< the client area's size
    POINT icon;   ///< top-left corner of the icon
    RECT text;    ///< where the text is drawn
    RECT button;  ///< the OK button
  };
  /// The layout for text of that size, with or without the icon.
  static Layout Arrange(SIZE textSize, bool withIcon);
  /// Where a box of size `outer` goes: centred on the owner's window
  /// (`owner`, null for none), or on the screen when there is no owner or
  /// the owner is larger than the screen or off it; always wholly on the
  /// screen when it fits there, else at its top-left corner.
  static POINT Place(SIZE outer, const RECT* owner, SIZE screen);

 private:
  static LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void RegisterClasses();
  static void PaintButton(HWND hwnd, bool pressed);
  void Paint(HWND hwnd);
  /// The text's size, or nothing when no font can be had.
  std::optional<SIZE> MeasureText() const;
  POINT Placement(SIZE outer) const;

  HWND FOwner;
  std::string FText;
  std::string FCaption;
  bool FIcon;
  bool FTextShown = true;  ///< false: no font, the text went to standard error
  Layout FLayout;
  bool FDone = false;
};

}  // namespace win
