// Shows a window, says "ready" and runs the message loop until the X server
// goes away; the window system then ends the process with status 1.
#include <cstdio>

#include "WinUser.h"

int main() {
  WNDCLASSA wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DisplayLossChild";
  wc.background = RGB(0, 128, 0);
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "DisplayLossChild", "Display loss", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                           100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  std::puts("ready");
  std::fflush(stdout);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  return 0;
}
