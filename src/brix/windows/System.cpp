/*
 * Holds the window system's shared state and puts the free functions of the win namespace on top
 * of it. Those functions reach the state through System::Get, and the display is opened the first
 * time something asks for it. Live windows are kept in a set that answers whether a handle is
 * still valid, and top-level ones also in a list ordered from bottom to top. Messages pass through
 * Deliver, which checks that set before it touches the window.
 */
#include <brix/windows/System.h>

#include <algorithm>
#include <cctype>

#include <brix/base/SysUtils.h>
#include <brix/windows/PaintCycle.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/WindowTree.h>

namespace win {

namespace {
// Makes the key for FClasses; a null name gives an empty key, which AddClass refuses. The cast
// matters because tolower is undefined for negative char values.
std::string Lower(const char* s) {
  std::string r(s ? s : "");
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}
}  // namespace

System& System::Get() {
  // Never destroyed: windows may still exist while the program exits, and
  // their procedures must not run during static destruction.
  static System* instance = new System;
  return *instance;
}

Display& System::display() {
  if (!FDisplay) {
    if (!opener)
      throw EOSError(
          "This program links no display backend (Brix::Platform, or one of "
          "Brix::X11 and Brix::Headless)");
    // The stored error counts only for the opener that raised it, so a newly set opener gets its
    // own attempt.
    if (FOpenFailure && FFailedOpener == opener) std::rethrow_exception(FOpenFailure);
    try {
      FDisplay = opener();
    } catch (...) {
      FFailedOpener = opener;
      FOpenFailure = std::current_exception();
      throw;
    }
  }
  return *FDisplay;
}

// Windows go first, while the old display is still in place for their procedures to use. Clearing
// the queue, timers and input afterwards also removes whatever those procedures left there.
// Registered classes and the opener stay.
void System::Reset(std::unique_ptr<Display> d) {
  DestroyAllWindows();
  queue.Reset();
  timers.Clear();
  input.Reset();
  FOpenFailure = nullptr;
  FDisplay = std::move(d);
}

void System::DestroyAllWindows() {
  // The list is read afresh each turn because destroying a window also destroys the windows it
  // owns. Stopping at a refusal avoids looping forever on the same window.
  while (!FTopLevels.empty()) {
    Window* w = FTopLevels.back();
    if (!WindowTree::Destroy(w)) break;
  }
}

const WindowClass* System::FindClass(const char* name) const {
  auto it = FClasses.find(Lower(name));
  return it == FClasses.end() ? nullptr : &it->second;
}

bool System::AddClass(WindowClass cls) {
  std::string key = Lower(cls.name.c_str());
  if (key.empty() || FClasses.count(key)) return false;
  // Windows point at the class stored here; map entries keep their address when others are added
  // or removed.
  FClasses.emplace(key, std::move(cls));
  return true;
}

bool System::RemoveClass(const char* name) {
  std::string key = Lower(name);
  auto it = FClasses.find(key);
  if (it == FClasses.end()) return false;
  for (const Window* w : FLive)
    if (w->cls == &it->second) return false;
  FClasses.erase(it);
  return true;
}

// A child window is only recorded as live; a new top-level window starts at the top of the stack.
void System::AddWindow(Window* w) {
  FLive.insert(w);
  if (w->IsTopLevel()) FTopLevels.push_back(w);
}

void System::RemoveWindow(Window* w) {
  FLive.erase(w);
  std::erase(FTopLevels, w);
}

void System::RaiseTopLevel(Window* w) {
  auto it = std::find(FTopLevels.begin(), FTopLevels.end(), w);
  if (it == FTopLevels.end()) return;
  FTopLevels.erase(it);
  FTopLevels.push_back(w);
}

Window* System::FindBySurface(SurfaceId id) const {
  for (Window* w : FTopLevels)
    if (w->surface == id) return w;
  return nullptr;
}

// Liveness is tested before w is dereferenced, so the handle of a destroyed window yields 0. The
// procedure may destroy w, so callers must test IsLive again before using it afterwards.
LRESULT Deliver(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!System::Get().IsLive(w) || !w->proc) return 0;
  return w->proc(w, msg, wParam, lParam);
}

// ---- library settings ----

void SetDisplayOpener(DisplayOpener opener, DisplayPreparer preparer) {
  System& sys = System::Get();
  sys.opener = opener;
  sys.preparer = preparer;
}

void PrepareDisplay() noexcept {
  System& sys = System::Get();
  if (sys.preparer && !sys.HasDisplay()) sys.preparer();
}

void UseDisplay(std::unique_ptr<Display> display) { System::Get().Reset(std::move(display)); }

Display& CurrentDisplay() { return System::Get().display(); }
bool HasDisplay() { return System::Get().HasDisplay(); }

void SetTimerLimit(std::size_t limit) { System::Get().timerLimit = limit; }
std::size_t TimerLimit() { return System::Get().timerLimit; }

bool SupportsTooltipWindows() { return System::Get().display().SupportsKind(SurfaceKind::Tooltip); }

bool SupportsPopupMenuWindows() {
  return System::Get().display().SupportsKind(SurfaceKind::PopupMenu);
}

std::optional<int> TrackSystemPopupMenu(HWND owner, const std::vector<SystemMenuItem>& items,
                                        POINT pt, UINT alignment) {
  System& sys = System::Get();
  // The surface belongs to the top-level window, so a child owner is resolved to its root; without
  // a live owner 0 is passed.
  const SurfaceId surface = sys.IsLive(owner) ? owner->Root()->surface : 0;
  return sys.display().SystemPopupMenu(surface, items, pt, alignment);
}

int GetStartupShowCommand() { return System::Get().display().StartupShowCommand(); }

bool DisplayShowsIcons() { return System::Get().display().ShowsIcons(); }

void SetApplicationIcon(const gfx::Surface& argb) {
  System& sys = System::Get();
  sys.appIcon = argb;
  for (Window* w : sys.TopLevels())
    if (w->surface && w->ownIcon.Empty()) sys.display().SetIcon(w->surface, argb);
}

// The icon is kept on the top-level window even when hwnd is a child. An empty icon brings back
// the application's.
void SetWindowIcon(HWND hwnd, const gfx::Surface& argb) {
  System& sys = System::Get();
  if (!sys.IsLive(hwnd)) return;
  Window* root = hwnd->Root();
  root->ownIcon = argb;
  if (root->surface) sys.display().SetIcon(root->surface, argb.Empty() ? sys.appIcon : argb);
}

gfx::Surface SnapshotWindow(HWND hwnd) {
  if (!System::Get().IsLive(hwnd)) throw EInvalidOperation("SnapshotWindow: no such window");
  const Window* root = hwnd->Root();
  const POINT lo = hwnd->ClientOriginInRoot();
  const SIZE ls = hwnd->ClientSize();
  // The back buffer is in device pixels, so the client rectangle is scaled before its size is
  // taken.
  const RECT d = gfx::ToDevice(RECT{lo.x, lo.y, lo.x + ls.cx, lo.y + ls.cy}, root->scale);
  const POINT o{d.left, d.top};
  const SIZE s{d.Width(), d.Height()};
  gfx::Surface out(s.cx, s.cy);
  for (int y = 0; y < s.cy; ++y)
    for (int x = 0; x < s.cx; ++x) {
      // The back buffer can be smaller than the client area (see WM_BACKBUFFERFAILED), so points
      // outside it are not read.
      int bx = o.x + x, by = o.y + y;
      if (bx >= 0 && by >= 0 && bx < root->back.Width() && by < root->back.Height())
        out.SetPixel(x, y, root->back.Pixel(bx, by));
    }
  return out;
}

// The first matching style decides the frame width, so WS_THICKFRAME wins over the others.
// WS_OVERLAPPEDWINDOW gives 4 on each side plus 26 for the caption, hence {4, 30, 4, 4}.
RECT FrameInsets(DWORD style, DWORD) {
  if (style & WS_CHILD) return {};
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = 4;
  else if (style & WS_DLGFRAME)
    frame = 3;
  else if (style & WS_BORDER)
    frame = 1;
  // WS_CAPTION is two bits, and both must be set: WS_BORDER alone gives no caption.
  int caption = (style & WS_CAPTION) == WS_CAPTION ? 26 : 0;
  return {frame, frame + caption, frame, frame};
}

}  // namespace win
