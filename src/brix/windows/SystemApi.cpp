// System metrics and the clock.
#include <brix/windows/System.h>
#include <brix/windows/WindowSystem.h>

using win::System;

// Only the screen measures ask the display, which may open it and so raise EOSError; the rest are
// constants or come from the frame of a WS_OVERLAPPEDWINDOW window.
int GetSystemMetrics(int index) {
  RECT frame = win::FrameInsets(WS_OVERLAPPEDWINDOW, 0);
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXMAXIMIZED:
      return System::Get().display().ScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
      return System::Get().display().ScreenSize().cy;
    case SM_XVIRTUALSCREEN:
      return System::Get().display().VirtualScreen().left;
    case SM_YVIRTUALSCREEN:
      return System::Get().display().VirtualScreen().top;
    case SM_CXVIRTUALSCREEN:
      return System::Get().display().VirtualScreen().Width();
    case SM_CYVIRTUALSCREEN:
      return System::Get().display().VirtualScreen().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 17;
    case SM_CYCAPTION:
      // The top inset is frame plus caption and the bottom one frame alone, so 30 - 4 leaves 26.
      return frame.top - frame.bottom;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return frame.left;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CMONITORS:
      return 1;
    default:
      return 0;
  }
}

void GetLocalTime(SYSTEMTIME* t) {
  if (!t) return;
  // The clock is read once, so that all fields belong to the same moment; a null t returns before
  // the display is needed.
  win::WallClock c = System::Get().display().LocalTime();
  t->wYear = WORD(c.year);
  t->wMonth = WORD(c.month);
  t->wDayOfWeek = WORD(c.weekday);
  t->wDay = WORD(c.day);
  t->wHour = WORD(c.hour);
  t->wMinute = WORD(c.minute);
  t->wSecond = WORD(c.second);
  t->wMilliseconds = WORD(c.millisecond);
}

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days. Unsigned
// subtraction still gives the right interval across the wrap: 0x10 - 0xFFFFFFF0 is 32 ms.
DWORD GetTickCount() { return DWORD(System::Get().display().MonotonicMs()); }
