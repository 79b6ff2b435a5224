/// @file
/// The AT-SPI bridge's own thread: it watches the session bus for
/// assistive technology asking for the tree (org.a11y.Status), and while it
/// does, owns the connection to the accessibility bus, registers the
/// program with the registry, answers every query from the last snapshot
/// the GUI thread handed over, and sends the events that came with it.
/// The GUI thread never waits for it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <brix/windows/atspi/AtspiTree.h>

typedef struct _GMainContext GMainContext;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusNodeInfo GDBusNodeInfo;
typedef struct _GVariant GVariant;

namespace win::atspi {

struct GioLibrary;

/// What the application object says of the program.
struct Identity {
  std::string name;     ///< the program's name
  std::string toolkit;  ///< "Brix"
  std::string version;  ///< the library's version
};

/// The thread and everything it owns. Made by the GUI thread (which then
/// only calls Wanted and Publish); never destroyed, so the thread can run
/// until the program ends.
class AtspiService {
 public:
  /// Starts the thread, which connects to the session bus at `sessionBus`.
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
  /// Hands the tree and the events since the last one to the thread (GUI
  /// thread, while Wanted).
  void Publish(Snapshot snapshot, std::vector<Event> events);

  /// The thread's answers (AtspiObjects.cpp): a method call on the object
  /// of `path`, and a property of it; null for what the object lacks.
  ///@{
  GVariant* Call(const char* path, const char* interface, const char* method, GVariant* args);
  GVariant* Property(const char* path, const char* interface, const char* name);
  ///@}
  /// The interfaces the object of `path` has, or an empty list when there is
  /// no such object.
  std::vector<const char*> Interfaces(const char* path) const;

 private:
  void Run();
  void ConnectSession();
  void StatusOwnerChanged(bool present);
  void ReadStatus();
  void StatusRead(GVariant* properties);
  static const char* InterfaceXml();
  void SetEnabled(bool enabled);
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

  // The thread's alone.
  GioLibrary* FGio = nullptr;
  GDBusConnection* FSession = nullptr;
  GDBusConnection* FBus = nullptr;
  GDBusNodeInfo* FInterfaces = nullptr;
  unsigned FSubtree = 0;
  unsigned FCacheObject = 0;
  bool FEnabled = false;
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
