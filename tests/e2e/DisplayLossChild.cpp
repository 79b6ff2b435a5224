// Shows a window, says "ready" and runs the message loop until the X server
// goes away; the window system then ends the process with status 1.
// With --message-box it shows a message box instead and prints its result.
#include <cstdio>
#include <cstring>

#include <brix/windows/WinUser.h>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--message-box") == 0) {
    std::printf("%d\n", MessageBoxA(nullptr, "Something failed.", "Child", MB_OK | MB_ICONERROR));
    return 0;
  }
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
