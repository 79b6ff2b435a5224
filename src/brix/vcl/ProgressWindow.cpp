/*
 * Implements the progress window class: a table keyed by window handle holds each window's range,
 * position and step. WM_NCCREATE adds the entry and WM_NCDESTROY removes it; in between, the PBM_
 * messages change it and WM_PAINT draws from it. Position changes go through SetPos or SetRange,
 * which clamp the value and invalidate the window, so painting happens later through WM_PAINT.
 */
#include <brix/vcl/ProgressWindow.h>

#include <algorithm>
#include <map>
#include <utility>

#include <brix/graphics/WinGdi.h>

namespace {

struct ProgressState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int step = 10;
};

std::map<HWND, ProgressState>& States() {
  static std::map<HWND, ProgressState> states;
  return states;
}

// A handle without an entry gets one with the default values.
ProgressState& StateOf(HWND hwnd) { return States()[hwnd]; }

// Each bound keeps only its low 16 bits: a maximum of 70000 is reported as 4464. PBM_GETRANGE
// gives full values.
LRESULT PackRange(const ProgressState& s) { return MAKELPARAM(s.min, s.max); }

// Colours of the themed look: a light frame around a grey trough, filled
// with green that is a little lighter at the top.
constexpr COLORREF kFrame = RGB(188, 188, 188);
constexpr COLORREF kTrough = RGB(230, 230, 230);
constexpr COLORREF kFillTop = RGB(52, 201, 84);
constexpr COLORREF kFillBottom = RGB(6, 166, 37);
constexpr int kSegmentGap = 2;

int ClampInto(const ProgressState& s, int value) {
  // std::clamp needs an upper bound not below the lower one, and the range messages accept any
  // pair. The inner max makes a range of 10..5 clamp to 10.
  return std::clamp(value, s.min, std::max(s.min, s.max));
}

// How many of `length` pixels the current position fills.
int FilledLength(const ProgressState& s, int length) {
  if (s.max <= s.min || length <= 0) return 0;
  // The product is computed in 64 bits, as a large range times the length could overflow int.
  // Position 30 in 0..100 over 148 pixels gives 4440 / 100, so 44.
  long long done = (long long)(s.pos - s.min) * length / (long long)(s.max - s.min);
  return int(std::clamp<long long>(done, 0, length));
}

void FillPart(HDC dc, RECT r, bool vertical) {
  if (r.IsEmpty()) return;
  if (vertical) {
    FillSolidRect(dc, &r, kFillBottom);
    // A vertical bar gets a light strip along its left third, at least one pixel wide, in place of
    // the gradient.
    RECT light{r.left, r.top, r.left + std::max(1, r.Width() / 3), r.bottom};
    FillSolidRect(dc, &light, kFillTop);
  } else {
    GradientFillRect(dc, &r, kFillTop, kFillBottom);
  }
}

// Blocks along the bar, each as long as two thirds of the bar's thickness.
void FillSegmented(HDC dc, const RECT& inner, int filled, bool vertical) {
  int thickness = vertical ? inner.Width() : inner.Height();
  int segment = std::max(2, thickness * 2 / 3);
  // With a thickness of 15 a segment is 10 pixels and the step 12, so 30 filled pixels give blocks
  // 0-10, 12-22 and 24-30, the last one cut short. Vertical blocks are counted from the bottom.
  for (int offset = 0; offset < filled; offset += segment + kSegmentGap) {
    int end = std::min(filled, offset + segment);
    RECT block = vertical ? RECT{inner.left, inner.bottom - end, inner.right, inner.bottom - offset}
                          : RECT{inner.left + offset, inner.top, inner.left + end, inner.bottom};
    FillPart(dc, block, vertical);
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  const ProgressState& s = StateOf(hwnd);
  DWORD style = DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE));
  bool vertical = style & PBS_VERTICAL;
  FrameSolidRect(dc, &client, kFrame);
  // Leaves out the one-pixel frame, so a full bar ends at the frame's inner edge.
  RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  FillSolidRect(dc, &inner, kTrough);
  int filled = FilledLength(s, vertical ? inner.Height() : inner.Width());
  if (style & PBS_SMOOTH) {
    RECT part = vertical ? RECT{inner.left, inner.bottom - filled, inner.right, inner.bottom}
                         : RECT{inner.left, inner.top, inner.left + filled, inner.bottom};
    FillPart(dc, part, vertical);
  } else {
    FillSegmented(dc, inner, filled, vertical);
  }
  EndPaint(hwnd, &ps);
}

LRESULT SetPos(HWND hwnd, ProgressState& s, int value) {
  int old = s.pos;
  s.pos = ClampInto(s, value);
  // No background erase is asked for, because Paint covers the whole client area.
  if (s.pos != old) InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

LRESULT SetRange(HWND hwnd, ProgressState& s, int min, int max) {
  LRESULT old = PackRange(s);
  s.min = min;
  s.max = max;
  // The old position may lie outside the new range. The repaint is unconditional, since even an
  // unchanged position fills a different length.
  s.pos = ClampInto(s, s.pos);
  InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

// Past the end the position starts over from the beginning.
LRESULT StepIt(HWND hwnd, ProgressState& s) {
  int old = s.pos;
  int range = s.max - s.min;
  int pos = s.pos + s.step;
  // The double modulo also handles negative steps: in 0..100, 95 plus 10 wraps to 5, and 5 minus
  // 10 wraps to 95. Landing exactly on max does not wrap. An empty range skips this and SetPos
  // clamps to min.
  if (range > 0 && (pos > s.max || pos < s.min))
    pos = s.min + ((pos - s.min) % range + range) % range;
  SetPos(hwnd, s, pos);
  return old;
}

LRESULT GetRange(const ProgressState& s, WPARAM low, LPARAM out) {
  if (out) *reinterpret_cast<PBRANGE*>(out) = PBRANGE{s.min, s.max};
  return low ? s.min : s.max;
}

}  // namespace

LRESULT ProgressWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // Breaks out to DefWindowProcA, whose result decides whether creation goes on.
      States()[hwnd] = ProgressState{};
      break;
    case WM_NCDESTROY:
      // This is the window's last message; erasing here keeps a later window with a reused handle
      // from finding old state.
      States().erase(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case PBM_SETRANGE:
      // The words are unsigned, so this message can set bounds of 0 to 65535 only; PBM_SETRANGE32
      // takes full ints.
      return SetRange(hwnd, StateOf(hwnd), LOWORD(std::uintptr_t(lParam)),
                      HIWORD(std::uintptr_t(lParam)));
    case PBM_SETRANGE32:
      return SetRange(hwnd, StateOf(hwnd), int(wParam), int(lParam));
    case PBM_GETRANGE:
      return GetRange(StateOf(hwnd), wParam, lParam);
    case PBM_SETPOS:
      return SetPos(hwnd, StateOf(hwnd), int(wParam));
    case PBM_GETPOS:
      return StateOf(hwnd).pos;
    case PBM_DELTAPOS:
      return SetPos(hwnd, StateOf(hwnd), StateOf(hwnd).pos + int(wParam));
    case PBM_SETSTEP:
      return std::exchange(StateOf(hwnd).step, int(wParam));
    case PBM_STEPIT:
      return StepIt(hwnd, StateOf(hwnd));
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterProgressWindowClass() {
  WNDCLASSA existing;
  if (GetClassInfoA(nullptr, PROGRESS_CLASSA, &existing)) return;
  WNDCLASSA wc;
  // Redraws the whole window on a size change, because the filled length and segment size depend
  // on it.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &ProgressWindowProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.background = CLR_NONE;
  wc.lpszClassName = PROGRESS_CLASSA;
  RegisterClassA(&wc);
}
