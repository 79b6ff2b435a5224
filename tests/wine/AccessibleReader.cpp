/*
 * Reads windows' accessible objects through IAccessible and copies their answers into plain rows.
 * A title leads through ClientOf to the window's client object, which Walk descends and Held
 * follows by path; Describe makes the Row for tree, screen point and event alike. Changes go from
 * the hook's callback into one shared list, and arrive while the Listener's thread handles
 * messages, so Pump has to run before Take can return any.
 */
#ifndef UNICODE
#define UNICODE
#endif
#include <oleacc.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "AccessibleReader.h"

namespace reader {

namespace {

// mingw-w64's import library has IID_IAccessible as a function thunk: its
// address is not the GUID.
const IID& kIAccessible = __uuidof(IAccessible);

std::string Utf8(BSTR text) {
  if (!text) return {};
  // The BSTR's own length is passed, so embedded nulls survive and n counts no terminator. An
  // empty text converts to 0 bytes.
  const int length = int(SysStringLen(text));
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

// A BSTR property's text, freed; `present` says whether there was one.
std::string Take(HRESULT hr, BSTR text, bool* present = nullptr) {
  // Success without a text, such as S_FALSE with null, counts as absent; an allocated but empty
  // BSTR counts as present.
  if (present) *present = hr == S_OK && text;
  std::string out = Utf8(text);
  SysFreeString(text);
  return out;
}

VARIANT ChildId(long id) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = id;
  return v;
}

// The system holds the apartment for the reader's calls.
struct Com {
  Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
};
void EnsureCom() { static Com com; }

Row Describe(IAccessible* acc, long child, const std::string& path) {
  Row r;
  r.path = path;
  r.element = child != CHILDID_SELF;
  const VARIANT id = ChildId(child);
  BSTR text = nullptr;
  HRESULT hr = acc->get_accName(id, &text);
  r.name = Take(hr, text);
  // Take has freed the last string; without the reset, a call that writes nothing would have it
  // freed twice.
  text = nullptr;
  hr = acc->get_accValue(id, &text);
  r.value = Take(hr, text, &r.hasValue);
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(acc->get_accRole(id, &v)) && V_VT(&v) == VT_I4) r.role = V_I4(&v);
  VariantClear(&v);
  char word[64] = {};
  GetRoleTextA(DWORD(r.role), word, sizeof(word));
  r.roleText = word;
  if (SUCCEEDED(acc->get_accState(id, &v)) && V_VT(&v) == VT_I4) r.state = ULONG(V_I4(&v));
  VariantClear(&v);
  acc->accLocation(&r.left, &r.top, &r.width, &r.height, id);
  if (!r.element) acc->get_accChildCount(&r.childCount);
  return r;
}

// Adds an object's row before its children's, depth first. An object child is walked through its
// own interface, a simple element described through its parent by child id.
void Walk(IAccessible* acc, const std::string& path, std::vector<Row>& rows) {
  rows.push_back(Describe(acc, CHILDID_SELF, path));
  const long count = rows.back().childCount;
  if (count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG got = 0;
  if (FAILED(AccessibleChildren(acc, 0, count, children.data(), &got))) return;
  // AccessibleChildren may fill fewer slots than asked for, so the loop stops at got. Paths count
  // from 1: i = 1 below "client" gives "client/2".
  for (LONG i = 0; i < got; ++i) {
    VARIANT& c = children[std::size_t(i)];
    const std::string childPath = path + "/" + std::to_string(i + 1);
    if (V_VT(&c) == VT_DISPATCH && V_DISPATCH(&c)) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(
              V_DISPATCH(&c)->QueryInterface(kIAccessible, reinterpret_cast<void**>(&inner)))) {
        Walk(inner, childPath, rows);
        inner->Release();
      }
    } else if (V_VT(&c) == VT_I4) {
      rows.push_back(Describe(acc, V_I4(&c), childPath));
    }
    VariantClear(&c);
  }
}

// On success the caller owns the reference and must release it; on failure error is filled.
IAccessible* ClientOf(const std::string& title, std::string& error) {
  EnsureCom();
  HWND hwnd = FindWindowA(nullptr, title.c_str());
  if (!hwnd) {
    error = "no window titled \"" + title + "\"";
    return nullptr;
  }
  IAccessible* acc = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(hwnd, DWORD(OBJID_CLIENT), kIAccessible,
                                                reinterpret_cast<void**>(&acc));
  if (FAILED(hr) || !acc) {
    char code[16];
    std::snprintf(code, sizeof(code), "%08lx", static_cast<unsigned long>(hr));
    error = std::string("AccessibleObjectFromWindow failed: ") + code;
    return nullptr;
  }
  return acc;
}

// The hook's callback takes no user pointer, so OnEvent and the Listener meet in this one list.
std::vector<Change>& Heard() {
  static std::vector<Change> heard;
  return heard;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
  IAccessible* acc = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(hwnd, DWORD(object), DWORD(child), &acc, &id)) || !acc)
    return;
  const Row r = Describe(acc, V_VT(&id) == VT_I4 ? V_I4(&id) : CHILDID_SELF, "");
  acc->Release();
  Heard().push_back({event, r.role, r.roleText, r.name, r.value});
}

}  // namespace

std::vector<Row> ReadTree(const std::string& title, std::string& error) {
  std::vector<Row> rows;
  if (IAccessible* acc = ClientOf(title, error)) {
    Walk(acc, "client", rows);
    acc->Release();
  }
  return rows;
}

std::string Table(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& r : rows) {
    // A dash marks a missing value, to tell it from one that is present but empty.
    out += r.path + " | " + r.roleText + " | " + r.name + " | " + (r.hasValue ? r.value : "-") +
           " | " + std::to_string(r.childCount) + "\n";
  }
  return out;
}

Row At(long x, long y, bool& found, std::string& error) {
  EnsureCom();
  IAccessible* acc = nullptr;
  VARIANT child;
  VariantInit(&child);
  const HRESULT hr = AccessibleObjectFromPoint(POINT{x, y}, &acc, &child);
  found = SUCCEEDED(hr) && acc;
  if (!found) {
    char code[16];
    std::snprintf(code, sizeof(code), "%08lx", static_cast<unsigned long>(hr));
    error = std::string("AccessibleObjectFromPoint failed: ") + code;
    return {};
  }
  Row r = Describe(acc, V_VT(&child) == VT_I4 ? V_I4(&child) : CHILDID_SELF, "");
  acc->Release();
  return r;
}

// One hook for the process, shared like the heard list, so a single Listener may live at a time.
static HWINEVENTHOOK gHook = nullptr;

Listener::Listener() {
  EnsureCom();
  Heard().clear();
  // The range also spans description changes, whose event number lies between these two. The zeros
  // select no particular process or thread.
  gHook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &OnEvent, 0,
                          0, WINEVENT_OUTOFCONTEXT);
}

Listener::~Listener() {
  // UnhookWinEvent must be called on the thread that set the hook.
  if (gHook) UnhookWinEvent(gHook);
  gHook = nullptr;
}

bool Listener::Listening() const { return gHook != nullptr; }

std::vector<Change> Listener::Take() { return std::exchange(Heard(), {}); }

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    // Sleeps until input arrives or 10 ms pass, so the deadline is checked without spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

struct Held::Impl {
  IAccessible* acc = nullptr;
  long child = CHILDID_SELF;
};

// Follows the path's indices down from the client object: an object
// child is held itself, a simple element through its parent.
Held::Held(const std::string& title, const std::string& path) : FImpl(std::make_unique<Impl>()) {
  std::string error;
  IAccessible* acc = ClientOf(title, error);
  std::size_t at = path.find('/');
  while (acc && at != std::string::npos) {
    const std::size_t next = path.find('/', at + 1);
    // For "client/2/1" the slashes are at 6 and 8: the first round reads "2", the second finds no
    // further slash and reads "1". A bare "client" skips the loop.
    const long index = std::stol(path.substr(at + 1, next - at - 1));
    at = next;
    IDispatch* child = nullptr;
    const HRESULT hr = acc->get_accChild(ChildId(index), &child);
    if (hr == S_OK && child) {
      IAccessible* inner = nullptr;
      // inner gets its own reference before child and the parent are released. If it stays null,
      // the loop ends and Valid() is false.
      child->QueryInterface(kIAccessible, reinterpret_cast<void**>(&inner));
      child->Release();
      acc->Release();
      acc = inner;
    } else if (hr == S_FALSE && at == std::string::npos) {
      // S_FALSE means the child has no object of its own. It is accepted as the last step alone,
      // and acc stays the parent.
      FImpl->child = index;
    } else {
      acc->Release();
      acc = nullptr;
    }
  }
  FImpl->acc = acc;
}

Held::~Held() {
  if (FImpl->acc) FImpl->acc->Release();
}

bool Held::Valid() const { return FImpl->acc != nullptr; }

// Needs Valid(), as acc is used unchecked. The HRESULT tells a failed call from an object without
// a name.
long Held::Name(std::string& name) const {
  BSTR text = nullptr;
  const HRESULT hr = FImpl->acc->get_accName(ChildId(FImpl->child), &text);
  name = Take(hr, text);
  return hr;
}

long Held::ChildCount(long& count) const {
  count = 0;
  return FImpl->acc->get_accChildCount(&count);
}

}  // namespace reader
