#include <brix/vcl/UtilityWindow.h>

#include <map>

namespace {

constexpr const char* kClassName = "TPUtilWindow";

std::map<HWND, TWndMethod>& Methods() {
  static std::map<HWND, TWndMethod> methods;
  return methods;
}

LRESULT UtilityWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Methods().find(hwnd);
  if (msg == WM_NCDESTROY && it != Methods().end()) {
    Methods().erase(it);
    return 0;
  }
  if (it == Methods().end() || !it->second) return DefWindowProcA(hwnd, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  TWndMethod method = it->second;  // the method may deallocate the window
  method(message);
  return message.Result;
}

void RegisterUtilityClass() {
  WNDCLASSA existing;
  if (GetClassInfoA(nullptr, kClassName, &existing)) return;
  WNDCLASSA wc;
  wc.lpfnWndProc = &UtilityWindowProc;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
}

}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
  RegisterUtilityClass();
  HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, nullptr, nullptr);
  if (!wnd) throw EOutOfResources("Cannot create a utility window");
  Methods()[wnd] = std::move(Method);
  return wnd;
}

// A window the system destroyed already (its WM_NCDESTROY removed it from
// the table) is left alone: its handle may belong to a new window by now.
void DeallocateHWnd(HWND Wnd) {
  auto it = Methods().find(Wnd);
  if (it == Methods().end()) return;
  Methods().erase(it);
  DestroyWindow(Wnd);
}

bool IsAllocatedHWnd(HWND Wnd) { return Methods().count(Wnd) != 0; }
