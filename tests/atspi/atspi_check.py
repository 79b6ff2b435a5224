#!/usr/bin/python3
"""Reads a program through AT-SPI as a screen reader does (pyatspi) and
checks what it finds. Prints the tree as a table, one object a line:
path, role, name, states, value, text, extents.

  atspi_check.py demo NAME     the demo: its tree, the clock panel's name and
                               the progress value changing, as events
  atspi_check.py probe NAME    tests/atspi/AtspiProbe.cpp: label, hint and
                               popup menu, driven with xdotool
  atspi_check.py wayland NAME  the demo on Wayland: extents relative to the window
  atspi_check.py absent NAME   no application NAME is registered (3 s)
  atspi_check.py present NAME  application NAME is registered

Exits 0 when every check holds, 1 (after saying which failed) otherwise.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
events = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)
    return condition


def pump(seconds):
    """Runs the event loop for a while, so listeners hear what came."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def listen(*kinds):
    def heard(event):
        data = event.any_data
        if event.type == "object:property-change:accessible-value":
            data = event.source.queryValue().currentValue  # what a screen reader reads then
        events.append((event.type, event.source, event.detail1, data))
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)


def find_app(name, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        pump(0.2)
    return None


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def value(obj):
    try:
        v = obj.queryValue()
    except NotImplementedError:
        return None
    return (v.minimumValue, v.currentValue, v.maximumValue)


def text(obj):
    try:
        t = obj.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def extents(obj):
    try:
        e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None
    return (e.x, e.y, e.width, e.height)


def table(app):
    """Every object under app: {path: (object, role, name, states, value, text, extents)}."""
    rows = {}

    def walk(obj, path):
        rows[path] = (obj, obj.getRoleName(), obj.name, states(obj), value(obj), text(obj),
                      extents(obj))
        for i in range(obj.childCount):
            walk(obj.getChildAtIndex(i), path + "/" + str(i))

    app.clear_cache()
    walk(app, "")
    for path, (_, role, name, st, val, txt, ext) in sorted(rows.items()):
        print("%-10s %-16s %-26r %-60s value=%s text=%r extents=%s" %
              (path or "/", role, name, ",".join(sorted(st)), val, txt, ext))
    return rows


def check_indexes(rows):
    for path, row in rows.items():
        if path:
            check(row[0].getIndexInParent() == int(path.rsplit("/", 1)[1]),
                  "%s: its index in its parent" % path)


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


def heard(kind, source, predicate=lambda e: True):
    return [e for e in events if e[0] == kind and e[1] == source and predicate(e)]


def demo(name):
    listen("object:property-change:accessible-name", "object:property-change:accessible-value",
           "object:text-changed", "object:state-changed", "window:activate")
    app = find_app(name)
    if not check(app is not None, "application %s is registered" % name):
        return
    check(app.getRoleName() == "application", "the application's role")
    check(app.get_toolkit_name() == "Brix" and app.get_toolkit_version() != "",
          "toolkit name and version: %s %s" % (app.get_toolkit_name(), app.get_toolkit_version()))
    rows = table(app)
    clock = re.compile(r"^\d\d:\d\d:\d\d$")
    expected = [
        # path, role, name (text or pattern), states that must be set, states that must not
        ("/0", "frame", "TBrixStatusBar Example", {"active", "focused", "showing", "visible", "enabled", "resizable"}, set()),
        ("/0/0", "status bar", "", {"showing", "visible", "enabled"}, set()),
        ("/0/0/0", "label", "Panel1", {"showing", "visible"}, set()),
        ("/0/0/1", "label", "", {"showing"}, set()),
        ("/0/0/2", "label", "", {"showing"}, set()),
        ("/0/0/3", "label", clock, {"showing"}, set()),
        ("/0/0/4", "progress bar", "", {"showing", "visible"}, set()),
    ]
    check(sorted(rows) == sorted([""] + [e[0] for e in expected]),
          "the tree is the frame, the bar, its four panels and the progress bar (no grip)")
    for path, role, label, must, mustnt in expected:
        if not check(path in rows, path + " exists"):
            continue
        _, r, n, st, val, txt, ext = rows[path]
        named = bool(label.match(n)) if hasattr(label, "match") else n == label
        check(r == role and named, "%s: %s %r (is %s %r)" % (path, role, getattr(label, "pattern", label), r, n))
        check(must <= st and not (mustnt & st), "%s: states %s" % (path, ",".join(sorted(must))))
        check(ext is not None and ext[2] > 0 and ext[3] > 0, path + ": has extents")
        if role == "label":
            check(txt == n, path + ": its Text is its name")
    check_indexes(rows)
    frame_ext = rows["/0"][6]
    for path in ("/0/0", "/0/0/0", "/0/0/3", "/0/0/4"):
        check(inside(rows[path][6], frame_ext), path + " lies within the frame")
    val = rows["/0/0/4"][4]
    check(val is not None and val[0] == 0 and val[2] == 100 and 0 <= val[1] <= 100,
          "the progress bar's value: minimum 0, maximum 100, current between (%s)" % (val,))

    pump(3.5)
    panel = rows["/0/0/3"][0]
    bar = rows["/0/0/4"][0]
    names = [e[3] for e in heard("object:property-change:accessible-name", panel)]
    check(len(names) >= 2 and len(set(names)) == len(names) and all(clock.match(str(n)) for n in names),
          "the clock panel's name changed every second: %s" % names)
    inserted = heard("object:text-changed:insert", panel)
    check(len(inserted) >= 2, "the clock panel's text changes (%d inserts)" % len(inserted))
    values = [e[3] for e in heard("object:property-change:accessible-value", bar)]
    check(len(values) >= 2 and len(set(values)) >= 2, "the progress value moved: %s" % values)
    panel.clear_cache()
    check(clock.match(panel.name) is not None and panel.name == names[-1] if names else False,
          "the panel's name is the last one told (%s)" % panel.name)

    # The objects in bulk (org.a11y.atspi.Cache), as screen readers read a
    # new program: every object of the table, with its parent, role and name.
    items = cache_items()
    by_path = {item[0][1]: item for item in items}
    check(len(items) == len(rows) - 1, "the cache lists every object (%d)" % len(items))
    frame_items = [i for i in items if i[6] == "TBrixStatusBar Example"]
    check(len(frame_items) == 1 and frame_items[0][7] == 23 and frame_items[0][2][1].endswith("/root")
          and frame_items[0][4] == 1, "the cache's frame: role, parent, one child")
    panel_items = [i for i in items if i[7] == 29]
    check(len(panel_items) == 4 and all(by_path.get(i[2][1], [None] * 8)[7] == 54 for i in panel_items),
          "the cache's four panels are labels whose parent is the status bar")

    # Requests out of range are answered, and the program goes on. (Setting
    # the read-only value is refused too, but libatspi 2.46 aborts on the
    # refusal itself.)
    try:
        panel.queryText().getText(-7, 1000)
        panel.queryComponent().getAccessibleAtPoint(-1, -1, pyatspi.DESKTOP_COORDS)
    except Exception:
        pass
    app.clear_cache()
    check(app.childCount == 1 and app.getChildAtIndex(0).name == "TBrixStatusBar Example",
          "after out-of-range requests the program still answers")


def cache_items():
    """GetItems of the one application on the accessibility bus."""
    from gi.repository import Gio
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, None, 0, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    apps = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                         "org.a11y.atspi.Accessible", "GetChildren", None, None, 0, -1,
                         None).unpack()[0]
    name = apps[0][0]
    return bus.call_sync(name, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", None,
                         None, 0, -1, None).unpack()[0]


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def top_level(app, role, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        app.clear_cache()
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRoleName() == role and "showing" in states(child):
                return child
        pump(0.1)
    return None


def probe(name):
    listen("object:property-change:accessible-name", "object:children-changed",
           "object:state-changed", "window:activate")
    app = find_app(name)
    if not check(app is not None, "application %s is registered" % name):
        return
    rows = table(app)
    check(rows.get("/0", (None, ""))[1] == "frame" and rows["/0"][2] == "Accessibility probe",
          "/0 is the frame 'Accessibility probe'")
    labels = [r for p, r in rows.items() if r[1] == "label"]
    check(len(labels) == 1 and labels[0][2] == "Ready" and labels[0][5] == "Ready",
          "one label, its caption as name and text")
    panels = [r for p, r in rows.items() if r[1] == "panel"]
    check(len(panels) == 1 and panels[0][6] is not None, "one panel (the control) with extents")
    check_indexes(rows)
    label = labels[0][0]
    end = time.time() + 6
    while time.time() < end and not heard("object:property-change:accessible-name", label):
        pump(0.1)
    label.clear_cache()
    check(label.name == "Changed", "the label's new caption: %r" % label.name)
    check(any(e[3] == "Changed" for e in heard("object:property-change:accessible-name", label)),
          "the label's name change was heard")

    x, y, w, h = panels[0][6]
    xdotool("mousemove", x + w // 2, y + h // 2)
    xdotool("mousemove", x + w // 2 + 3, y + h // 2 + 3)
    tip = top_level(app, "tool tip")
    if check(tip is not None, "a tool tip shows over the control"):
        check(tip.name == "Probe hint", "the tool tip's name: %r" % tip.name)

    xdotool("click", 3)
    menu = top_level(app, "popup menu")
    if check(menu is not None, "the popup menu shows on a right click"):
        rows = table(app)
        menu_path = [p for p, r in rows.items() if r[0] == menu][0]
        items = [rows["%s/%d" % (menu_path, i)] for i in range(menu.childCount)]
        expected = [
            ("menu item", "Open", {"enabled", "sensitive", "showing"}, {"checked"}),
            ("check menu item", "Checked item", {"checkable", "checked", "enabled"}, set()),
            ("menu item", "Disabled item", {"showing"}, {"enabled", "sensitive"}),
            ("separator", "", set(), set()),
            ("radio menu item", "Radio item", {"checkable", "enabled"}, {"checked"}),
        ]
        check(len(items) == len(expected), "the menu has %d items (%d)" % (len(expected), len(items)))
        for (role, n, must, mustnt), row in zip(expected, items):
            check(row[1] == role and row[2] == n and must <= row[3] and not (mustnt & row[3]),
                  "menu item %r: %s, states %s, not %s" % (n, role, ",".join(sorted(must)), ",".join(sorted(mustnt))))
        check(any(e[3] == menu for e in heard("object:children-changed:add", app)),
              "the menu's arrival was heard (children-changed:add)")
        xdotool("key", "Escape")
        end = time.time() + 5
        while time.time() < end and not heard("object:children-changed:remove", app, lambda e: e[3] == menu):
            pump(0.1)
        check(bool(heard("object:children-changed:remove", app, lambda e: e[3] == menu)),
              "the menu's going was heard (children-changed:remove)")

    # The window moved by another program: its extents follow.
    frame = app.getChildAtIndex(0)
    before = extents(frame)
    window = subprocess.run(["xdotool", "search", "--name", "^Accessibility probe$"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    client = extents(panels[0][0])
    xdotool("windowmove", window, 300, 250)
    end = time.time() + 5
    while time.time() < end and extents(frame) == before:
        pump(0.1)
    after = extents(frame)
    control = extents(panels[0][0])
    # The client area is the X window, now at (300, 250); the control lies
    # at (40, 40) in it; the frame around it moved as much.
    check(control == (340, 290, 200, 120), "the control's extents follow the move: %s" % (control,))
    check(after[2:] == before[2:] and after[0] - before[0] == control[0] - client[0]
          and after[1] - before[1] == control[1] - client[1],
          "the frame's extents moved with it: %s -> %s" % (before, after))


def wayland(name):
    """On Wayland: the same tree, with extents relative to the window."""
    app = find_app(name)
    if not check(app is not None, "application %s is registered" % name):
        return
    rows = table(app)
    frame = rows.get("/0")
    if not check(frame is not None and frame[1] == "frame", "/0 is the frame"):
        return
    fx, fy, fw, fh = frame[6]
    check((fx, fy) == (0, 0) and fw > 0 and fh > 0,
          "the frame's extents start at the window's corner: %s" % (frame[6],))
    for path in ("/0/0", "/0/0/0", "/0/0/3", "/0/0/4"):
        check(path in rows and inside(rows[path][6], frame[6]),
              "%s lies within the window, relative to it: %s" % (path, rows.get(path, [None] * 7)[6]))
    check(rows["/0/0"][6][1] > 0, "the bar lies below the window's top")


def main():
    mode, name = sys.argv[1], sys.argv[2]
    if mode == "demo":
        demo(name)
    elif mode == "probe":
        probe(name)
    elif mode == "wayland":
        wayland(name)
    elif mode == "absent":
        pump(3)
        check(find_app(name, seconds=0.5) is None, "no application %s is registered" % name)
    elif mode == "present":
        check(find_app(name) is not None, "application %s is registered" % name)
    else:
        sys.exit("unknown mode " + mode)
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
