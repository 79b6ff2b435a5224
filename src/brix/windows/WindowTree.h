// Creating, destroying, placing and showing windows.
#pragma once

#include <brix/windows/Window.h>

namespace win {

class WindowTree {
 public:
  static Window* Create(const CREATESTRUCTA& cs);
  static bool Destroy(Window* w);
  // Moves/resizes/restacks; `fromDisplay` when the display already did it.
  static bool SetPos(Window* w, Window* insertAfter, RECT newRect, UINT flags, bool fromDisplay);
  static bool Show(Window* w, int cmd);
  static Window* SetParent(Window* w, Window* newParent);
  static MINMAXINFO QueryMinMax(Window* w);
  // Applies a maximise/minimise/restore that the window manager did.
  static void ApplyDisplayState(Window* w, ShowState state);
  // Tells the display the window's size limits from WM_GETMINMAXINFO.
  static void PushSizeLimits(Window* w);

 private:
  static void Reveal(Window* w);
  static void Conceal(Window* w);
  static void SyncDisplayState(Window* w);
  static void SetState(Window* w, int cmd);
  static void SendPosChanged(Window* w, UINT flags);
  static void InvalidateAfterMove(Window* w, const RECT& oldRect, const RECT& oldClient);
  static void Restack(Window* w, Window* insertAfter);
  static void SendDestroy(Window* w);
  static void Free(Window* w);
};

}  // namespace win
