/// @file
/// The AT-SPI bridge's GUI-thread half: the accessibility watcher the
/// platform library sets (it starts the bridge's thread when the first
/// window shows, where a session bus exists), and while assistive
/// technology asks for the tree, the bridge that copies it for the thread
/// whenever it changed.
#pragma once

#include <brix/windows/Accessible.h>
#include <brix/windows/atspi/AtspiTree.h>

namespace win::atspi {

class AtspiService;

/// The watcher and bridge of AT-SPI (one per process: Instance).
class AtspiBridge : public AccessibilityWatcher, public AccessibilityBridge {
 public:
  /// The process's bridge, never destroyed (its thread runs until the end).
  static AtspiBridge& Instance();

  /// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the
  /// runtime folder's `bus` socket where it exists; empty when neither.
  static std::string SessionBusAddress();

  /// With a session bus, starts the thread 200 ms later (a thread timer);
  /// without one, nothing at all.
  void Start() override;
  /// Follows the thread's answer to whether the tree is wanted, and hands
  /// it a new copy of the tree when something changed (and once a second,
  /// for the moves and sizes no object tells of). While the session
  /// has the accessibility bus launcher, a timer wakes the message loop
  /// twice a second, so an idle program still hears that assistive
  /// technology asks for it (the displays wait on their connections alone).
  void Service() override;
  /// Forgets a destroyed object; marks the tree changed otherwise.
  void Notify(Accessible& object, AccessibleEvent event) override;

 private:
  AtspiBridge() = default;
  void StartThread();

  AtspiService* FService = nullptr;
  bool FRegistered = false;
  UINT_PTR FTimer = 0;
  DWORD FLastCopy = 0;
  bool FDirty = false;
  IdTable FIds;
  Snapshot FLast;
};

}  // namespace win::atspi
