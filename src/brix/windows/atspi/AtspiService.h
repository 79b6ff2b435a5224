/// @file
/// The AT-SPI bridge's own threads: one watches the session bus with
/// libdbus for assistive technology asking for the tree (org.a11y.Status);
/// once it does, another, on GIO, owns the connection to the accessibility
/// bus, registers the program with the registry, answers every query from
/// the last snapshot the GUI thread handed over, and sends the events that
/// came with it. The GUI thread never waits for either.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <brix/windows/atspi/AtspiTree.h>

typedef struct _GMainContext GMainContext;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusNodeInfo GDBusNodeInfo;
typedef struct _GVariant GVariant;
typedef struct DBusConnection DBusConnection;

namespace win::atspi {

struct GioLibrary;
struct DbusLibrary;

/// What the application object says of the program.
struct Identity {
  std::string name;     ///< the program's name
  std::string toolkit;  ///< "Brix"
  std::string version;  ///< the library's version
};

/// The threads and everything they own. Made by the GUI thread (which then
/// only calls Wanted and Publish); never destroyed, so the threads can run
/// until the program ends.
class AtspiService {
 public:
  /// Starts the watching thread, which connects to the session bus at
  /// `sessionBus`; the GIO thread starts when accessibility first turns on.
  AtspiService(std::string sessionBus, Identity identity);
  AtspiService(const AtspiService&) = delete;
  AtspiService& operator=(const AtspiService&) = delete;

  /// Whether assistive technology asks for the tree and the accessibility
  /// bus is connected (any thread).
  bool Wanted() const { return FWanted.load(); }
  /// Whether the session bus has the accessibility bus launcher, whose
  /// status the thread follows (any thread).
  bool Watching() const { return FWatching.load(); }
  /// Whether the thread knows yet if there is such a launcher (any thread).
  bool Answered() const { return FAnswered.load(); }
  /// Hands the tree and the events since the last one to the GIO thread
  /// (GUI thread, while Wanted).
  void Publish(Snapshot snapshot, std::vector<Event> events);

  /// The GIO thread's answers (AtspiObjects.cpp): a method call on the object
  /// of `path`, and a property of it; null for what the object lacks.
  ///@{
  GVariant* Call(const char* path, const char* interface, const char* method, GVariant* args);
  GVariant* Property(const char* path, const char* interface, const char* name);
  ///@}
  /// The interfaces the object of `path` has, or an empty list when there is
  /// no such object.
  std::vector<const char*> Interfaces(const char* path) const;

 private:
  // The watching thread (libdbus).
  void Run();
  bool ConnectSession();
  void StatusOwnerChanged(bool present);
  void ReadStatus();
  std::string AccessibilityBusAddress();
  void SetEnabled(bool enabled);
  bool StartGio();
  // The GIO thread.
  static const char* InterfaceXml();
  void Follow();
  void ConnectAccessibilityBus(const std::string& address);
  void Disconnect();
  void Embed();
  void Take(Snapshot snapshot, std::vector<Event> events);
  void Emit(const Event& event);
  const Node* NodeAt(const char* path, bool& isApplication) const;
  GVariant* Reference(std::uint32_t id) const;
  GVariant* ApplicationCall(const char* method, GVariant* args);
  GVariant* AccessibleCall(const Node* node, const char* method, GVariant* args);
  GVariant* ComponentCall(const Node* node, const char* method, GVariant* args);
  GVariant* TextCall(const Node* node, const char* method, GVariant* args);
  GVariant* CacheItems();
  std::string PathOf(std::uint32_t id) const;

  std::string FSessionAddress;
  Identity FIdentity;
  std::atomic<bool> FWanted{false};
  std::atomic<bool> FWatching{false};
  std::atomic<bool> FAnswered{false};
  std::atomic<GMainContext*> FContext{nullptr};

  // What the watching thread asks of the GIO thread: the accessibility bus
  // to be on, at that address, or off.
  std::mutex FAskedLock;
  bool FAskedOn = false;
  std::string FAskedAddress;

  // The watching thread's alone.
  DbusLibrary* FDbus = nullptr;
  DBusConnection* FSession = nullptr;
  bool FOwnerChanged = false;  ///< org.a11y.Bus gained or lost its owner...
  bool FOwnerPresent = false;  ///< ... and has one now
  bool FStatusChanged = false;
  bool FEnabled = false;
  bool FGioFailed = false;

  // The GIO thread's alone (FGio is set before FContext, and then kept).
  GioLibrary* FGio = nullptr;
  GDBusConnection* FBus = nullptr;
  std::string FBusAddress;
  GDBusNodeInfo* FInterfaces = nullptr;
  unsigned FSubtree = 0;
  unsigned FCacheObject = 0;
  bool FEmbedding = false;
  bool FEmbedded = false;
  std::string FUniqueName;
  std::string FRegistryName;  ///< the registry's root, our application's parent
  std::string FRegistryPath;
  int FApplicationId = 0;
  Snapshot FSnapshot;
  bool FHaveSnapshot = false;

  friend struct ServiceCallbacks;
};

}  // namespace win::atspi
