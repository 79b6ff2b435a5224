// The Win32 display's accessibility bridge: the window system's accessible
// tree (brix/windows/Accessible.h) given to the system's accessibility
// interface through AccessibleHost's plain types.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <brix/windows/Accessible.h>
#include <brix/windows/win32/AccessibleHost.h>
#include <brix/windows/win32/Win32Host.h>

namespace win {

/// Answers the system's requests for the objects of the host's windows, and
/// tells the system of each change. It registers itself as a bridge when
/// the system first asks for a window's client object, so a program nobody
/// reads makes no tree; from then on it follows the tree until the display
/// closes.
class Win32Accessibility final : public AccessibilityBridge, private host::AccessibleSource {
 public:
  explicit Win32Accessibility(host::Host& host);
  ~Win32Accessibility() override;
  Win32Accessibility(const Win32Accessibility&) = delete;
  Win32Accessibility& operator=(const Win32Accessibility&) = delete;

  void Notify(Accessible& object, AccessibleEvent event) override;

 private:
  host::NodeId Root(std::uint32_t surface) override;
  bool Describe(host::NodeId node, host::NodeFacts& facts) override;
  std::vector<host::NodeId> Children(host::NodeId node) override;
  host::NodeId Parent(host::NodeId node) override;
  std::uint32_t SurfaceOf(host::NodeId node) override;

  Accessible* Find(host::NodeId node) const;
  host::NodeId IdOf(Accessible* object);
  void Tell(Accessible& object, host::NodeChange change);
  void TellName(Accessible& object);

  host::Host& FHost;
  host::AccessibleHost FObjects;
  bool FRegistered = false;
  std::map<host::NodeId, Accessible*> FNodes;
  std::map<const Accessible*, host::NodeId> FIds;
  std::map<host::NodeId, std::string> FNamesTold;  ///< the last name each change was told with
  host::NodeId FNextId = 1;
};

}  // namespace win
