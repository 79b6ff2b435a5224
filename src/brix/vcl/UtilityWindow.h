/// @file
/// Hidden windows that deliver messages to an object that is not a control
/// (the timer's WM_TIMER).
#pragma once

#include <functional>

#include <brix/classes/Object.h>
#include <brix/windows/WinUser.h>

/// What receives the messages of a utility window.
using TWndMethod = std::function<void(TMessage& Message)>;

/// Creates a hidden window whose messages go to Method; messages it leaves
/// with Result 0 and does not handle go nowhere else. Raises EOutOfResources
/// when the window cannot be made.
HWND AllocateHWnd(TWndMethod Method);
/// Destroys a window AllocateHWnd made (nothing for any other).
void DeallocateHWnd(HWND Wnd);
/// Whether Wnd is a live window made by AllocateHWnd.
bool IsAllocatedHWnd(HWND Wnd);
