// The in-memory display: surfaces are plain buffers, input is whatever a test
// injects, the clock moves only when a test (or an idle wait) advances it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include <brix/windows/Display.h>

namespace win {

class HeadlessDisplay : public Display {
 public:
  struct SurfaceState {
    RECT clientRect;  // screen coordinates
    std::string title;
    std::string className;
    gfx::Surface presented;  // what the last presents left on "screen"
    gfx::Surface icon;
    CursorKind cursor = CursorKind::Arrow;
    SIZE minClient;
    SIZE maxClient;
    ShowState state = ShowState::Hidden;
    int presentCount = 0;
  };

  HeadlessDisplay();

  // ---- injection (screen coordinates) ----
  void MovePointer(int x, int y);
  void PressButton(PointerButton button);
  void ReleaseButton(PointerButton button);
  void Click(int x, int y, PointerButton button = PointerButton::Left);
  void PressKey(UINT vk, char32_t ch = 0);
  void ReleaseKey(UINT vk);
  void TypeKey(UINT vk, char32_t ch = 0);  // press and release
  void RequestClose(SurfaceId id);
  // Queued between input events: what follows arrives `ms` later, once the
  // loop waits (the clock moves on as it waits).
  void InjectDelay(std::uint64_t ms);

  // ---- clock ----
  void AdvanceClock(std::uint64_t ms) { FNowMs += ms; }
  void SetLocalTime(const WallClock& time);
  void SetStartupShowCommand(int cmd) { FStartupShow = cmd; }
  void SetScreenSize(SIZE size) { FScreen = size; }

  // ---- inspection ----
  const SurfaceState* Find(SurfaceId id) const;
  bool HasPendingInput() const { return !FQueue.empty(); }
  POINT Pointer() const { return FPointer; }
  SurfaceId GrabbedSurface() const { return FGrab; }

  // ---- Display ----
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override;
  void SetTitle(SurfaceId id, const std::string& title) override;
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override;
  void SetCursor(SurfaceId id, CursorKind shape) override;
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override;
  void SetShowState(SurfaceId id, ShowState state) override;
  void SetBounds(SurfaceId id, const RECT& clientRect) override;
  bool NextEvent(DisplayEvent& event, int timeoutMs) override;
  void GrabPointer(SurfaceId id) override { FGrab = id; }
  void UngrabPointer() override { FGrab = 0; }
  bool BeginSystemResize(SurfaceId, int, POINT) override { return false; }
  bool PointerButtonDown() override { return FButtonsDown != 0; }
  SIZE ScreenSize() override { return FScreen; }
  std::uint64_t MonotonicMs() override { return FNowMs; }
  WallClock LocalTime() override;
  int StartupShowCommand() override { return FStartupShow; }

 private:
  struct Pending {
    DisplayEvent event;
    std::uint64_t delay = 0;  // a pure delay entry when event.kind is None
  };
  void Queue(DisplayEvent event);
  void Deliver(DisplayEvent& event);
  void ResolvePointerTarget(DisplayEvent& event) const;
  SurfaceId SurfaceAt(POINT screen) const;

  std::map<SurfaceId, SurfaceState> FSurfaces;
  std::deque<SurfaceId> FStacking;  // back to front
  std::deque<Pending> FQueue;
  SurfaceId FNextId = 1;
  SurfaceId FGrab = 0;
  POINT FPointer;
  int FButtonsDown = 0;
  SIZE FScreen{1920, 1080};
  std::uint64_t FNowMs = 1000;
  std::uint64_t FWallBaseMs = 0;  // FNowMs when the wall clock was set
  WallClock FWall;
  int FStartupShow = 1;  // SW_SHOWNORMAL
};

}  // namespace win
