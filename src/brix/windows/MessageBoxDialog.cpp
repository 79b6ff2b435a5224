#include <brix/windows/MessageBoxDialog.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <brix/base/SysUtils.h>
#include <brix/graphics/WinGdi.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowSystem.h>

namespace win {

namespace {

constexpr const char* kBoxClass = "BrixMessageBox";
constexpr const char* kButtonClass = "BrixMessageButton";
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 400;
constexpr SIZE kButtonSize{75, 23};
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// Gives null until Run has stored the object in the window, so callers must allow for messages
// that arrive during creation.
MessageBoxDialog* BoxOf(HWND hwnd) {
  return reinterpret_cast<MessageBoxDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  // t is the nearest point's place along a-b, clamped so that a point beyond either end is
  // measured to that end. The two ends must differ, or this divides by zero.
  float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  float cx = ax + t * dx - px, cy = ay + t * dy - py;
  return std::sqrt(cx * cx + cy * cy);
}

// Text drawn when a font can be had; without one the box goes on without it
// (the constructor wrote the message to standard error).
void DrawLabel(HDC dc, const char* text, RECT* r, UINT format) {
  try {
    DrawTextA(dc, text, -1, r, format);
  } catch (const Exception&) {
  }
}

}  // namespace

// Judges each pixel by its centre and turns the distance to a shape's edge into a coverage from 0
// to 1 over a one-pixel ramp, which smooths the outlines. At size 32 the disc has centre 16 and
// radius 15.5, and the cross has arms reaching 7.04 along each axis and a half width of 2.24.
gfx::Surface MessageBoxDialog::StopIcon(int size) {
  gfx::Surface icon(size, size, 0);
  float c = size / 2.0f, r = size / 2.0f - 0.5f;
  float arm = size * 0.22f, half = size * 0.07f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float disc = Clamp01(r - std::hypot(px - c, py - c) + 0.5f);
      float cross = std::min(SegmentDistance(px, py, c - arm, c - arm, c + arm, c + arm),
                             SegmentDistance(px, py, c - arm, c + arm, c + arm, c - arm));
      // White is scaled by the disc and red takes the rest of it, so the two add up to the pixel's
      // alpha.
      float white = Clamp01(half - cross + 0.5f) * disc;
      float red = disc - white;
      // Weighting by coverage premultiplies the colour: a pixel half covered by red alone becomes
      // alpha 128 with channels 100, 15, 15.
      auto channel = [&](float redPart) { return BYTE(std::lround(white * 255 + red * redPart)); };
      icon.SetPixel(
          x, y, gfx::ARGB(BYTE(std::lround(disc * 255)), channel(200), channel(30), channel(30)));
    }
  return icon;
}

// Icon and text are centred on each other in a band as high as the taller one, with the button
// below. Text of 200 x 16 with the icon gives a band of 32, text at (56, 20), a width of 56 + 200
// + 12 = 268, the button at (96, 58) and a client area of 268 x 93.
MessageBoxDialog::Layout MessageBoxDialog::Arrange(SIZE text, bool withIcon) {
  Layout l;
  int textLeft = withIcon ? kMargin + kIconSize + kMargin : kMargin;
  int content = std::max(withIcon ? kIconSize : 0, text.cy);
  l.icon = {kMargin, kMargin + (content - kIconSize) / 2};
  int textTop = kMargin + (content - text.cy) / 2;
  l.text = {textLeft, textTop, textLeft + text.cx, textTop + text.cy};
  int width = std::max({textLeft + text.cx + kMargin, kButtonSize.cx + 2 * kMargin, 160});
  int buttonTop = kMargin + content + kMargin + 2;
  l.button = {(width - kButtonSize.cx) / 2, buttonTop, (width + kButtonSize.cx) / 2,
              buttonTop + kButtonSize.cy};
  l.client = {width, buttonTop + kButtonSize.cy + kMargin};
  return l;
}

// The owner is raised to its top-level window, since that is what Run disables. Only the icon bits
// of the type are looked at; any icon other than MB_ICONERROR leaves the box without one.
MessageBoxDialog::MessageBoxDialog(HWND owner, std::string text, std::string caption, UINT type)
    : FOwner(IsWindow(owner) ? GetAncestorRoot(owner) : nullptr),
      FText(std::move(text)),
      FCaption(std::move(caption)),
      FIcon((type & 0xF0) == MB_ICONERROR) {
  std::optional<SIZE> measured = MeasureText();
  FTextShown = measured.has_value();
  // Without a font the box shows its icon and OK alone; the text must still
  // reach the user.
  if (!FTextShown) WriteErrorLine(FCaption.c_str(), FText.c_str());
  FLayout = Arrange(measured.value_or(SIZE{0, 0}), FIcon);
}

std::optional<SIZE> MessageBoxDialog::MeasureText() const {
  // Empty text needs no font, so it counts as measured and nothing goes to standard error.
  if (FText.empty()) return SIZE{0, 0};
  try {
    gfx::Surface scratch(1, 1);
    gfx::DeviceContext dc(&scratch);
    RECT r{0, 0, kMaxTextWidth, 0};
    // DT_CALCRECT draws nothing and sets the rectangle to the wrapped text's extent. The other
    // flags must match those in Paint, or the lines would break differently there.
    DrawTextA(&dc, FText.c_str(), -1, &r, kTextFormat | DT_CALCRECT);
    return SIZE{r.Width(), r.Height()};
  } catch (const Exception&) {
    return std::nullopt;  // no font can be had (none installed, no file descriptor left)
  }
}

POINT MessageBoxDialog::Place(SIZE outer, const RECT* owner, SIZE screen) {
  RECT area{0, 0, screen.cx, screen.cy};
  if (owner && owner->Width() <= screen.cx && owner->Height() <= screen.cy &&
      owner->left < screen.cx && owner->right > 0 && owner->top < screen.cy && owner->bottom > 0)
    area = *owner;
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires, and puts an
  // oversized box at 0. With a screen 1920 wide, a box of 300 on an owner spanning 1700 to 2100
  // would start at 1750 and is pulled back to 1620.
  auto centre = [](int start, int length, int size, int limit) {
    return std::clamp(start + (length - size) / 2, 0, std::max(0, limit - size));
  };
  return {centre(area.left, area.Width(), outer.cx, screen.cx),
          centre(area.top, area.Height(), outer.cy, screen.cy)};
}

POINT MessageBoxDialog::Placement(SIZE outer) const {
  RECT owner;
  bool hasOwner = FOwner && IsWindowVisible(FOwner) && GetWindowRect(FOwner, &owner);
  return Place(outer, hasOwner ? &owner : nullptr,
               {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void MessageBoxDialog::RegisterClasses() {
  WNDCLASSA wc;
  // Both classes are registered together, so finding the first one stands for both.
  if (GetClassInfoA(nullptr, kBoxClass, &wc)) return;
  wc = WNDCLASSA{};
  wc.lpfnWndProc = BoxProc;
  wc.lpszClassName = kBoxClass;
  wc.background = kFace;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = kButtonClass;
  wc.background = CLR_NONE;
  RegisterClassA(&wc);
}

int MessageBoxDialog::Run() {
  RegisterClasses();
  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, FLayout.client.cx, FLayout.client.cy};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  POINT at = Placement({outer.Width(), outer.Height()});
  HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kBoxClass, FCaption.c_str(), kStyle, at.x, at.y,
                             outer.Width(), outer.Height(), FOwner, nullptr, nullptr, nullptr);
  if (!box) return 0;
  // However the loop ends (a press, or a failure of the box itself, such as
  // memory for its drawing), the box goes and the owner is given back: no
  // window is left pointing at this object.
  struct Close {
    HWND box, owner = nullptr, focus = nullptr;
    ~Close() {
      try {
        if (owner) EnableWindow(owner, TRUE);
        DestroyWindow(box);
        if (IsWindow(focus)) SetFocus(focus);
      } catch (...) {
      }
    }
  } close{box};
  SetWindowLongPtrA(box, GWLP_USERDATA, LONG_PTR(this));
  const RECT& b = FLayout.button;
  CreateWindowExA(0, kButtonClass, "OK", WS_CHILD | WS_VISIBLE, b.left, b.top, b.Width(),
                  b.Height(), box, reinterpret_cast<HMENU>(std::intptr_t(IDOK)), nullptr, nullptr);
  if (FOwner && !EnableWindow(FOwner, FALSE)) close.owner = FOwner;
  close.focus = GetFocus();
  ShowWindow(box, SW_SHOWNORMAL);
  SetFocus(box);
  MSG m;
  while (!FDone && IsWindow(box)) {
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage(int(m.wParam));  // the outer loop has to see it too
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return IDOK;
}

void MessageBoxDialog::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // Set only when an erase was due and WM_ERASEBKGND did not do it.
  if (ps.fErase) {
    RECT all{0, 0, FLayout.client.cx, FLayout.client.cy};
    FillSolidRect(dc, &all, kFace);
  }
  if (FIcon) DrawSurfaceBlended(dc, FLayout.icon.x, FLayout.icon.y, StopIcon(kIconSize));
  if (FTextShown) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text = FLayout.text;
    DrawLabel(dc, FText.c_str(), &text, kTextFormat);
  }
  EndPaint(hwnd, &ps);
}

LRESULT MessageBoxDialog::BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MessageBoxDialog* self = BoxOf(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      self->Paint(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) self->FDone = true;
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) self->FDone = true;
      return 0;
    case WM_CLOSE:
      self->FDone = true;
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void MessageBoxDialog::PaintButton(HWND hwnd, bool pressed) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  GradientFillRect(dc, &r, pressed ? RGB(204, 228, 247) : RGB(253, 253, 253),
                   pressed ? RGB(190, 218, 240) : RGB(225, 225, 225));
  FrameSolidRect(dc, &r, RGB(0, 120, 215));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawLabel(dc, "OK", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(hwnd, &ps);
}

// The OK button: pressed while the left button is held over it, clicked on
// a release over it.
LRESULT MessageBoxDialog::ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The capture doubles as the pressed state. It has to be read before the release branch gives
  // the capture up.
  bool pressed = GetCapture() == hwnd;
  switch (msg) {
    case WM_PAINT:
      PaintButton(hwnd, pressed);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must press the button too.
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed) return 0;
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      RECT r;
      GetClientRect(hwnd, &r);
      int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      // With the capture held, the release may lie outside the button and have negative
      // coordinates. On a client area of 75 x 23, (74, 22) is a click and (75, 22) is not.
      if (x >= 0 && y >= 0 && x < r.right && y < r.bottom)
        PostMessageA(GetParent(hwnd), WM_COMMAND, IDOK, LPARAM(hwnd));
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  win::Display* display = nullptr;
  try {
    display = &win::CurrentDisplay();
  } catch (const EOSError&) {
    // Nowhere to show it: the message still reaches the user on standard error.
    WriteErrorLine(caption ? caption : "Error", text);
    return IDOK;
  }
  const win::SurfaceId surface = IsWindow(owner) ? owner->Root()->surface : 0;
  if (std::optional<int> pressed =
          display->SystemMessageBox(surface, text ? text : "", caption ? caption : "Error", type)) {
    if (*pressed != 0) return *pressed;
    // The system's box could not be shown (no display answers it): the
    // message still reaches the user on standard error.
    WriteErrorLine(caption ? caption : "Error", text);
    return IDOK;
  }
  // A box that cannot be made or drawn (memory runs out, say) must not
  // take the place of its message, often the report of that same lack: the
  // message goes to standard error, as without a display.
  try {
    win::MessageBoxDialog box(owner, text ? text : "", caption ? caption : "Error", type);
    if (const int pressed = box.Run()) return pressed;
  } catch (...) {
  }
  WriteErrorLine(caption ? caption : "Error", text);
  return IDOK;
}
