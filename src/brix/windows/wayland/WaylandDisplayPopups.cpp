// The display's hints and menus: each an xdg_popup of its owner's surface,
// made when it shows and placed where the program put it relative to the
// owner, whose screen position is the program's own idea (the compositor
// does not tell). A menu grabs the seat; its dismissal by the compositor is
// reported as PopupDismissed.
#include <brix/windows/wayland/WaylandDisplay.h>

#include <vector>

#include <libdecor.h>
#include <wayland-client.h>

namespace win {

// The surface a popup is a popup of: its owner, or, for a menu owned by a
// hint (a popup that holds no grab, which a grabbing popup may not be a
// child of), the nearest owner above that is not a hint. Null when that
// does not show: a popup's parent must be mapped before it.
WaylandDisplay::Surface* WaylandDisplay::PopupParent(const Surface& s) {
  Surface* p = Find(s.owner);
  while (p && s.kind == SurfaceKind::PopupMenu && p->kind == SurfaceKind::Tooltip)
    p = Find(p->owner);
  if (!p || !p->configured || !(p->role || p->popup)) return nullptr;
  return p;
}

WaylandPopup::Place WaylandDisplay::PlaceOf(const Surface& s, const Surface& parent) const {
  const RECT& r = s.clientRect;
  const RECT& o = parent.clientRect;
  WaylandPopup::Place place;
  place.at = {r.left - o.left, r.top - o.top};
  place.size = {r.Width(), r.Height()};
  place.ownerSize = {o.Width(), o.Height()};
  if (parent.role) place.ownerOrigin = parent.role->ToGeometry({0, 0});
  return place;
}

// A menu holds the seat from the input event that opened it on; a menu
// whose parent is a libdecor frame also tells libdecor, so that a press on
// the frame dismisses it. Without a parent showing, a menu's grab is
// refused at once.
void WaylandDisplay::MapPopup(Surface& s) {
  Surface* parent = PopupParent(s);
  if (!parent) {
    if (s.kind == SurfaceKind::PopupMenu) DismissPopup(s);
    return;
  }
  Realize(s);
  SurfaceId id = s.id;
  WaylandPopup::Handlers h;
  h.configure = [this, id](POINT placed) { ApplyPopupConfigure(*Find(id), placed); };
  h.done = [this, id] { DismissPopup(*Find(id)); };
  WaylandPopup::Grab grab;
  if (s.kind == SurfaceKind::PopupMenu && FSeat) grab = {FSeat->Handle(), FSeat->GrabSerial()};
  xdg_surface* parentXdg = parent->role ? parent->role->XdgSurface() : parent->popup->XdgSurface();
  s.parent = parent->id;
  s.popup = std::make_unique<WaylandPopup>(FGlobals->WmBase(), s.surface, parentXdg,
                                           PlaceOf(s, *parent), grab, std::move(h));
  if (grab.seat && parent->role && parent->role->Frame()) {
    libdecor_frame_popup_grab(parent->role->Frame(), FSeat->Name().c_str());
    s.frameGrab = true;
  }
  s.popup->Map();
  Flush();
}

// Nested popups go in the reverse order they came in: the topmost first.
void WaylandDisplay::UnmapChildren(const Surface& s) {
  std::vector<SurfaceId> children;
  for (const auto& [id, c] : FSurfaces)
    if (c.popup && c.parent == s.id) children.push_back(id);
  for (SurfaceId id : children) Unmap(*Find(id));
}

void WaylandDisplay::ReleaseFrameGrab(Surface& s) {
  if (!s.frameGrab) return;
  s.frameGrab = false;
  Surface* parent = Find(s.parent);
  if (parent && parent->role && parent->role->Frame())
    libdecor_frame_popup_ungrab(parent->role->Frame(), FSeat ? FSeat->Name().c_str() : "");
}

// The popup goes where the program now puts it: moved by the compositor
// where it can (xdg_popup.reposition), else made again, from a surface
// without a buffer as a new role requires.
void WaylandDisplay::MovePopup(Surface& s) {
  Surface* parent = Find(s.parent);
  if (parent && s.popup->Reposition(PlaceOf(s, *parent))) return;
  Unmap(s);
  MapPopup(s);
}

// Where the compositor put the popup, relative to its parent, once it has
// flipped or slid it onto the output: the program learns of a move through
// a Configured event, in its own screen coordinates.
void WaylandDisplay::ApplyPopupConfigure(Surface& s, POINT placed) {
  bool first = !s.configured;
  s.configured = true;
  if (Surface* parent = Find(s.parent)) {
    RECT& r = s.clientRect;
    POINT at{parent->clientRect.left + placed.x, parent->clientRect.top + placed.y};
    if (at.x != r.left || at.y != r.top) {
      r = {at.x, at.y, at.x + r.Width(), at.y + r.Height()};
      DisplayEvent e;
      e.kind = DisplayEvent::Kind::Configured;
      e.surface = s.id;
      e.rect = r;
      Push(e);
    }
  }
  ShowConfigured(s, first);
}

// The compositor dismissed the popup (a press outside the program's
// surfaces ends a menu's grab), or its grab was refused: the role goes,
// and a menu is told to close.
void WaylandDisplay::DismissPopup(Surface& s) {
  if (s.kind == SurfaceKind::PopupMenu) {
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::PopupDismissed;
    e.surface = s.id;
    Push(e);
  }
  if (s.popup) Unmap(s);
}

// libdecor's frame was pressed while menus held the seat.
void WaylandDisplay::DismissGrabs() {
  std::vector<SurfaceId> menus;
  for (const auto& [id, s] : FSurfaces)
    if (s.popup && s.kind == SurfaceKind::PopupMenu) menus.push_back(id);
  for (SurfaceId id : menus)
    if (Surface* s = Find(id)) DismissPopup(*s);
  Flush();
}

}  // namespace win
