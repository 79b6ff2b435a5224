#include <brix/windows/atspi/AtspiBridge.h>

#include <errno.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <brix/windows/WinUser.h>
#include <brix/windows/atspi/AtspiService.h>

#ifndef BRIX_VERSION_STRING
#define BRIX_VERSION_STRING "0"
#endif

namespace win::atspi {

namespace {

constexpr UINT kWakeMs = 500;
constexpr UINT kStartDelayMs = 200;
constexpr DWORD kRecopyMs = 1000;

// Does nothing: its message makes the queue serve the bridge.
void Wake(HWND, UINT, UINT_PTR, DWORD) {}

}  // namespace

AtspiBridge& AtspiBridge::Instance() {
  static AtspiBridge* bridge = new AtspiBridge;
  return *bridge;
}

std::string AtspiBridge::SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  if (stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  return "unix:path=" + socket;
}

void AtspiBridge::Start() {
  if (FService || FTimer) return;
  if (SessionBusAddress().empty()) return;
  // A moment after the window shows: its first frames do not share the
  // processor with loading libdbus and connecting to the session bus.
  FTimer = SetTimer(nullptr, 0, kStartDelayMs, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Instance().FTimer = 0;
    Instance().StartThread();
  });
}

void AtspiBridge::StartThread() {
  std::string address = SessionBusAddress();
  if (address.empty()) return;
  FService = new AtspiService(address,
                              Identity{program_invocation_short_name, "Brix", BRIX_VERSION_STRING});
  // Until the thread knows whether anyone could ask.
  FTimer = SetTimer(nullptr, 0, kWakeMs, &Wake);
}

void AtspiBridge::Service() {
  if (!FService) return;
  bool watching = FService->Watching() || !FService->Answered();
  if (watching && !FTimer) {
    FTimer = SetTimer(nullptr, 0, kWakeMs, &Wake);
  } else if (!watching && FTimer) {
    KillTimer(nullptr, FTimer);
    FTimer = 0;
  }
  bool wanted = FService->Wanted();
  if (wanted != FRegistered) {
    FRegistered = wanted;
    FIds.Clear();
    FLast = Snapshot();
    if (wanted) {
      RegisterAccessibilityBridge(this);
      FDirty = true;
    } else {
      UnregisterAccessibilityBridge(this);
      FDirty = false;
    }
  }
  if (!FRegistered) return;
  // Moves and sizes are told of no object: a copy a second catches them.
  DWORD now = GetTickCount();
  if (!FDirty && now - FLastCopy < kRecopyMs) return;
  FDirty = false;
  FLastCopy = now;
  Snapshot next = TakeSnapshot(TopLevelAccessibles(), FIds, AccessibleExtentsAreWindowRelative());
  std::vector<Event> events = Changes(FLast, next);
  FLast = next;
  FService->Publish(std::move(next), std::move(events));
}

void AtspiBridge::Notify(Accessible& object, AccessibleEvent event) {
  if (event == AccessibleEvent::Destroyed) FIds.Forget(&object);
  FDirty = true;
}

}  // namespace win::atspi
