// The system's side of accessibility: one IAccessible object per object of
// our trees, handed to the system for a window's WM_GETOBJECT and read by
// assistive technology in this process or, marshalled by the system, in
// another; and the events that say what changed. Only the system's headers
// are included here (see AccessibleHost.h).
//
// Each object keeps only its node's number and the window; every call asks
// the source afresh. A top-level object's children are objects of their own;
// deeper text and menu items without children (a status bar's panels) are
// the system's "simple elements" of their parent, named by their index from
// 1. Any node
// is also reachable from its window's top-level object by the negative of
// its number, which is the child id the events carry.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <ole2.h>
#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "AccessibleHost.h"

namespace win::host {

namespace {

// mingw-w64's import library has IID_IAccessible as a function thunk, not
// the GUID: its address is not the interface's id. __uuidof is.
const IID& kIAccessible = __uuidof(IAccessible);

BSTR ToBstr(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  BSTR out = SysAllocStringLen(nullptr, UINT(std::max(n, 0)));
  if (out && n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out, n);
  return out;
}

// A text property: S_FALSE and no string when it is empty.
HRESULT TextResult(const std::string& text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = ToBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

LONG SystemRole(NodeRole role) {
  switch (role) {
    case NodeRole::Client:
      return ROLE_SYSTEM_CLIENT;
    case NodeRole::Dialog:
      return ROLE_SYSTEM_DIALOG;
    case NodeRole::Pane:
      return ROLE_SYSTEM_PANE;
    case NodeRole::StatusBar:
      return ROLE_SYSTEM_STATUSBAR;
    case NodeRole::StaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case NodeRole::ProgressBar:
      return ROLE_SYSTEM_PROGRESSBAR;
    case NodeRole::ToolTip:
      return ROLE_SYSTEM_TOOLTIP;
    case NodeRole::MenuPopup:
      return ROLE_SYSTEM_MENUPOPUP;
    case NodeRole::MenuItem:
      return ROLE_SYSTEM_MENUITEM;
    case NodeRole::Separator:
      return ROLE_SYSTEM_SEPARATOR;
  }
  return ROLE_SYSTEM_CLIENT;
}

LONG SystemStates(unsigned states) {
  static constexpr std::pair<unsigned, LONG> kStates[] = {
      {NodeState::Unavailable, STATE_SYSTEM_UNAVAILABLE},
      {NodeState::Focused, STATE_SYSTEM_FOCUSED},
      {NodeState::Focusable, STATE_SYSTEM_FOCUSABLE},
      {NodeState::Invisible, STATE_SYSTEM_INVISIBLE},
      {NodeState::Checked, STATE_SYSTEM_CHECKED},
      {NodeState::Sizeable, STATE_SYSTEM_SIZEABLE},
      {NodeState::ReadOnly, STATE_SYSTEM_READONLY}};
  LONG out = 0;
  for (const auto& [ours, system] : kStates)
    if (states & ours) out |= system;
  return out;
}

DWORD SystemEvent(NodeChange change) {
  switch (change) {
    case NodeChange::NameChanged:
      return EVENT_OBJECT_NAMECHANGE;
    case NodeChange::ValueChanged:
      return EVENT_OBJECT_VALUECHANGE;
    case NodeChange::StateChanged:
      return EVENT_OBJECT_STATECHANGE;
    case NodeChange::Created:
      return EVENT_OBJECT_CREATE;
    case NodeChange::Destroyed:
      return EVENT_OBJECT_DESTROY;
    case NodeChange::Reordered:
      return EVENT_OBJECT_REORDER;
    case NodeChange::Focused:
      return EVENT_OBJECT_FOCUS;
  }
  return EVENT_OBJECT_REORDER;
}

void SetChildId(VARIANT* v, LONG id) {
  V_VT(v) = VT_I4;
  V_I4(v) = id;
}

class Object;

// What the objects share with the host, and keep after it is gone: the
// source (null once the host is gone) and the object of each node.
struct Link {
  AccessibleSource* source = nullptr;
  std::map<NodeId, Object*> objects;
};

// One node's object. Its own references count; the host keeps a plain
// pointer, dropped when the last reference goes.
class Object final : public IAccessible, public IOleWindow {
 public:
  Object(std::shared_ptr<Link> link, NodeId node, HWND window)
      : FLink(std::move(link)), FNode(node), FWindow(window) {
    FLink->objects[node] = this;
  }

  // The object of `node` in `window`, made when there is none; with a
  // reference for the caller.
  static Object* For(const std::shared_ptr<Link>& link, NodeId node, HWND window) {
    auto it = link->objects.find(node);
    if (it != link->objects.end() && !it->second->FDetached) {
      it->second->AddRef();
      return it->second;
    }
    return new Object(link, node, window);
  }

  // Answers "not connected" from now on, and lets the system's holders go.
  void Detach() {
    if (FDetached) return;
    FDetached = true;
    auto it = FLink->objects.find(FNode);
    if (it != FLink->objects.end() && it->second == this) FLink->objects.erase(it);
    AddRef();  // the holders' references may be the last
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    Release();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == kIAccessible)
      *out = static_cast<IAccessible*>(this);
    else if (riid == __uuidof(IOleWindow))
      *out = static_cast<IOleWindow*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&FRefs)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&FRefs);
    if (left == 0) {
      auto it = FLink->objects.find(FNode);
      if (it != FLink->objects.end() && it->second == this) FLink->objects.erase(it);
      delete this;
    }
    return ULONG(left);
  }

  // IDispatch: the interface is called directly; names are not looked up.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IOleWindow: the window the object lives in.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = FWindow;
    return Connected() ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, [](const NodeFacts& f) { return f.name; });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Text(child, value, [](const NodeFacts& f) { return f.hasValue ? f.value : ""; });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Text(child, text, [](const NodeFacts& f) { return f.description; });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return Text(child, text, [](const NodeFacts&) { return std::string(); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Text(child, text, [](const NodeFacts&) { return std::string(); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
    return Text(child, text, [](const NodeFacts&) { return std::string(); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override {
    return Connected() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override {
    return Connected() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Object() = default;

  AccessibleSource* Source() const { return FDetached ? nullptr : FLink->source; }
  bool Connected() const {
    NodeFacts facts;
    return Source() && IsWindow(FWindow) && Source()->Describe(FNode, facts);
  }
  bool IsTopLevel() const { return Source() && Source()->Parent(FNode) == 0; }

  // The node a child id names: this one for CHILDID_SELF, a child by its
  // index from 1, and, of a top-level object, any node of its window by the
  // negative of its number. 0 when none.
  NodeId Resolve(const VARIANT& child) const {
    AccessibleSource* source = Source();
    if (!source || V_VT(&child) != VT_I4) return 0;
    const LONG id = V_I4(&child);
    if (id == CHILDID_SELF) return FNode;
    if (id > 0) {
      const std::vector<NodeId> children = source->Children(FNode);
      return id <= LONG(children.size()) ? children[std::size_t(id - 1)] : 0;
    }
    const NodeId node = NodeId(-id);
    if (IsTopLevel() && node != FNode && source->SurfaceOf(node) == source->SurfaceOf(FNode))
      return node;
    return 0;
  }

  // The facts of the node `child` names; the error to answer when there is
  // none (gone, or no such child).
  HRESULT FactsOf(const VARIANT& child, NodeFacts& facts) const {
    if (!Source() || !IsWindow(FWindow) || !Source()->Describe(FNode, facts))
      return CO_E_OBJNOTCONNECTED;
    const NodeId node = Resolve(child);
    if (!node || !Source()->Describe(node, facts)) return E_INVALIDARG;
    return S_OK;
  }

  template <typename Get>
  HRESULT Text(const VARIANT& child, BSTR* out, Get get) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    NodeFacts facts;
    const HRESULT hr = FactsOf(child, facts);
    return FAILED(hr) ? hr : TextResult(get(facts), out);
  }

  // A child (by node) as the system wants it in a VARIANT: an object of its
  // own, or the index from 1 of a simple element of this object.
  void PutChild(NodeId child, VARIANT* out) const {
    VariantInit(out);
    if (child == FNode) return SetChildId(out, CHILDID_SELF);
    AccessibleSource* source = Source();
    const std::vector<NodeId> children = source->Children(FNode);
    auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end() && IsSimple(child))
      return SetChildId(out, LONG(it - children.begin()) + 1);
    V_VT(out) = VT_DISPATCH;
    V_DISPATCH(out) = static_cast<IAccessible*>(For(FLink, child, FWindow));
  }

  // A child that is an element of this object rather than an object: text
  // or a menu's item without children of its own (a status bar's panel),
  // below a top-level object's children, which are objects.
  bool IsSimple(NodeId child) const {
    AccessibleSource* source = Source();
    NodeFacts facts;
    if (IsTopLevel() || source->Parent(child) != FNode || !source->Describe(child, facts))
      return false;
    const bool element = facts.role == NodeRole::StaticText || facts.role == NodeRole::MenuItem ||
                         facts.role == NodeRole::Separator;
    return element && source->Children(child).empty();
  }

  std::shared_ptr<Link> FLink;
  NodeId FNode;
  HWND FWindow;
  LONG FRefs = 1;
  bool FDetached = false;
};

HRESULT Object::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  const NodeId up = Source()->Parent(FNode);
  if (up) {
    *parent = static_cast<IAccessible*>(For(FLink, up, FWindow));
    return S_OK;
  }
  // A top-level object's parent is the system's object of the window.
  return CreateStdAccessibleObject(FWindow, OBJID_WINDOW, __uuidof(IDispatch),
                                   reinterpret_cast<void**>(parent));
}

HRESULT Object::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  *count = LONG(Source()->Children(FNode).size());
  return S_OK;
}

HRESULT Object::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  const NodeId node = Resolve(child);
  if (!node) return E_INVALIDARG;
  if (node == FNode) {
    AddRef();
    *out = static_cast<IAccessible*>(this);
    return S_OK;
  }
  // By its index, a simple element is no object (S_FALSE); by its number
  // (an event's child id), every node is.
  if (V_I4(&child) > 0 && IsSimple(node)) return S_FALSE;
  *out = static_cast<IAccessible*>(For(FLink, node, FWindow));
  return S_OK;
}

HRESULT Object::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  VariantInit(role);
  NodeFacts facts;
  const HRESULT hr = FactsOf(child, facts);
  if (FAILED(hr)) return hr;
  SetChildId(role, SystemRole(facts.role));
  return S_OK;
}

HRESULT Object::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  NodeFacts facts;
  const HRESULT hr = FactsOf(child, facts);
  if (FAILED(hr)) return hr;
  SetChildId(state, SystemStates(facts.states));
  return S_OK;
}

HRESULT Object::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  VariantInit(focus);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  NodeFacts facts;
  if (Source()->Describe(FNode, facts) && (facts.states & NodeState::Focused)) {
    SetChildId(focus, CHILDID_SELF);
    return S_OK;
  }
  for (NodeId child : Source()->Children(FNode))
    if (Source()->Describe(child, facts) && (facts.states & NodeState::Focused)) {
      PutChild(child, focus);
      return S_OK;
    }
  return S_FALSE;
}

HRESULT Object::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  NodeFacts facts;
  const HRESULT hr = FactsOf(child, facts);
  if (FAILED(hr)) return hr;
  if (!facts.placed) return S_FALSE;
  POINT origin{facts.bounds.left, facts.bounds.top};
  ClientToScreen(FWindow, &origin);
  *left = origin.x;
  *top = origin.y;
  *width = facts.bounds.right - facts.bounds.left;
  *height = facts.bounds.bottom - facts.bounds.top;
  return S_OK;
}

// First and last child from the object itself; the next and previous
// sibling of a simple element among its parent's children, or of the object
// among its own parent's.
HRESULT Object::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  VariantInit(end);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  const NodeId from = Resolve(start);
  if (!from) return E_INVALIDARG;
  AccessibleSource* source = Source();
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
    if (from != FNode) return S_FALSE;  // a simple element has no children
    const std::vector<NodeId> children = source->Children(FNode);
    if (children.empty()) return S_FALSE;
    PutChild(direction == NAVDIR_FIRSTCHILD ? children.front() : children.back(), end);
    return S_OK;
  }
  if (direction != NAVDIR_NEXT && direction != NAVDIR_PREVIOUS) return DISP_E_MEMBERNOTFOUND;
  const NodeId parent = from == FNode ? source->Parent(FNode) : FNode;
  if (!parent) return S_FALSE;  // a top-level object's siblings are the system's
  const std::vector<NodeId> siblings = source->Children(parent);
  auto it = std::find(siblings.begin(), siblings.end(), from);
  if (it == siblings.end()) return S_FALSE;
  if (direction == NAVDIR_NEXT ? it + 1 == siblings.end() : it == siblings.begin()) return S_FALSE;
  const NodeId to = direction == NAVDIR_NEXT ? *(it + 1) : *(it - 1);
  if (parent == FNode) {
    PutChild(to, end);
  } else {
    V_VT(end) = VT_DISPATCH;
    V_DISPATCH(end) = static_cast<IAccessible*>(For(FLink, to, FWindow));
  }
  return S_OK;
}

// The child under a point of the screen (the caller goes on into an object
// it is given), the object itself, or nothing outside it.
HRESULT Object::accHitTest(LONG x, LONG y, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  POINT p{x, y};
  ScreenToClient(FWindow, &p);
  const auto inside = [&p](const NodeFacts& f) {
    return f.placed && !(f.states & NodeState::Invisible) && p.x >= f.bounds.left &&
           p.x < f.bounds.right && p.y >= f.bounds.top && p.y < f.bounds.bottom;
  };
  NodeFacts facts;
  if (!Source()->Describe(FNode, facts) || !inside(facts)) return S_FALSE;
  const std::vector<NodeId> children = Source()->Children(FNode);
  for (auto it = children.rbegin(); it != children.rend(); ++it)  // the topmost first
    if (Source()->Describe(*it, facts) && inside(facts)) {
      PutChild(*it, out);
      return S_OK;
    }
  SetChildId(out, CHILDID_SELF);
  return S_OK;
}

}  // namespace

struct AccessibleHost::Impl {
  std::shared_ptr<Link> link = std::make_shared<Link>();
  bool comStarted = false;  // this thread's apartment is ours to end
  bool comTried = false;
};

AccessibleHost::AccessibleHost(AccessibleSource& source) : FImpl(std::make_unique<Impl>()) {
  FImpl->link->source = &source;
}

AccessibleHost::~AccessibleHost() {
  std::vector<Object*> objects;
  for (const auto& [node, object] : FImpl->link->objects) objects.push_back(object);
  for (Object* object : objects) object->Detach();
  FImpl->link->objects.clear();
  FImpl->link->source = nullptr;
  if (FImpl->comStarted) CoUninitialize();
}

bool AccessibleHost::AnswerObjectRequest(void* window, std::uint32_t surface, std::uintptr_t wParam,
                                         std::intptr_t lParam, std::intptr_t& result) {
  // The object id comes as a 32-bit value in a wider parameter.
  if (LONG(DWORD(lParam)) != OBJID_CLIENT) return false;
  // The system marshals the object into this thread's apartment, which is
  // started here, once, as the apartment of the windows' thread.
  if (!FImpl->comTried) {
    FImpl->comTried = true;
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    FImpl->comStarted = SUCCEEDED(hr);
  }
  const NodeId root = FImpl->link->source->Root(surface);
  if (!root) return false;
  Object* object = Object::For(FImpl->link, root, static_cast<HWND>(window));
  result = LresultFromObject(kIAccessible, WPARAM(wParam), static_cast<IAccessible*>(object));
  object->Release();  // the system holds its own reference now
  return true;
}

void AccessibleHost::Notify(void* window, NodeChange change, NodeId node) {
  const bool topLevel = FImpl->link->source->Parent(node) == 0;
  NotifyWinEvent(SystemEvent(change), static_cast<HWND>(window), OBJID_CLIENT,
                 topLevel ? CHILDID_SELF : -LONG(node));
}

void AccessibleHost::Detach(NodeId node) {
  auto it = FImpl->link->objects.find(node);
  if (it != FImpl->link->objects.end()) it->second->Detach();
}

}  // namespace win::host
