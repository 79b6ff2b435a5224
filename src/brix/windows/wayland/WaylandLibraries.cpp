// Forwarders of the Wayland libraries' functions into the libraries opened
// at run time (see WaylandLibraries.h). Each family is a table of function
// pointers bound by name in one go; the forwarders have hidden visibility,
// so that only this library's calls reach them and another library's (such
// as libdecor's own calls of libwayland-client) go straight to the system's.
//
// wl_proxy_marshal_flags, which the generated protocol code calls for every
// request, takes the request's arguments as a variable list; the library's
// array form takes them as wl_argument values, read here from the list by
// the request's signature (one letter per argument, as the protocol's
// descriptions give it), found through the proxy's interface name.
#include <brix/windows/wayland/WaylandLibraries.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <libdecor.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <brix/base/SystemLibrary.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#define BRIX_HIDDEN __attribute__((visibility("hidden")))

// X(return type, name, (parameters), (arguments))
#define BRIX_WAYLAND_CLIENT_CALLS(X)                                                       \
  X(wl_display*, wl_display_connect, (const char* name), (name))                           \
  X(void, wl_display_disconnect, (wl_display * d), (d))                                    \
  X(int, wl_display_get_fd, (wl_display * d), (d))                                         \
  X(int, wl_display_flush, (wl_display * d), (d))                                          \
  X(int, wl_display_roundtrip, (wl_display * d), (d))                                      \
  X(int, wl_display_dispatch, (wl_display * d), (d))                                       \
  X(int, wl_display_dispatch_pending, (wl_display * d), (d))                               \
  X(int, wl_display_prepare_read, (wl_display * d), (d))                                   \
  X(void, wl_display_cancel_read, (wl_display * d), (d))                                   \
  X(int, wl_display_read_events, (wl_display * d), (d))                                    \
  X(int, wl_display_get_error, (wl_display * d), (d))                                      \
  X(int, wl_proxy_add_listener, (wl_proxy * p, void (**listener)(void), void* data),       \
    (p, listener, data))                                                                   \
  X(void, wl_proxy_destroy, (wl_proxy * p), (p))                                           \
  X(std::uint32_t, wl_proxy_get_version, (wl_proxy * p), (p))                              \
  X(void*, wl_proxy_get_user_data, (wl_proxy * p), (p))                                    \
  X(void, wl_proxy_set_user_data, (wl_proxy * p, void* data), (p, data))                   \
  X(const char*, wl_proxy_get_class, (wl_proxy * p), (p))                                  \
  X(wl_proxy*, wl_proxy_marshal_array_flags,                                               \
    (wl_proxy * p, std::uint32_t opcode, const wl_interface* iface, std::uint32_t version, \
     std::uint32_t flags, wl_argument* args),                                              \
    (p, opcode, iface, version, flags, args))

// Each of these lists is expanded three times: into the fields of a table, into the binding of
// those fields and into the forwarders. One new row therefore adds a function everywhere it is
// needed. The parameters and arguments stand in parentheses so that their commas do not split the
// row into more macro arguments.
#define BRIX_XKBCOMMON_CALLS(X)                                                                    \
  X(xkb_context*, xkb_context_new, (xkb_context_flags flags), (flags))                             \
  X(void, xkb_context_unref, (xkb_context * c), (c))                                               \
  X(xkb_keymap*, xkb_keymap_new_from_string,                                                       \
    (xkb_context * c, const char* text, xkb_keymap_format format, xkb_keymap_compile_flags flags), \
    (c, text, format, flags))                                                                      \
  X(void, xkb_keymap_unref, (xkb_keymap * k), (k))                                                 \
  X(int, xkb_keymap_key_repeats, (xkb_keymap * k, xkb_keycode_t key), (k, key))                    \
  X(xkb_state*, xkb_state_new, (xkb_keymap * k), (k))                                              \
  X(void, xkb_state_unref, (xkb_state * s), (s))                                                   \
  X(xkb_state_component, xkb_state_update_mask,                                                    \
    (xkb_state * s, xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,       \
     xkb_layout_index_t dl, xkb_layout_index_t ll, xkb_layout_index_t lk),                         \
    (s, depressed, latched, locked, dl, ll, lk))                                                   \
  X(xkb_keysym_t, xkb_state_key_get_one_sym, (xkb_state * s, xkb_keycode_t key), (s, key))         \
  X(std::uint32_t, xkb_state_key_get_utf32, (xkb_state * s, xkb_keycode_t key), (s, key))          \
  X(int, xkb_state_mod_name_is_active,                                                             \
    (xkb_state * s, const char* name, xkb_state_component type), (s, name, type))

// The types in a row must agree with the library's header, which is included above: the forwarder
// defines the very function declared there, and functions with C linkage cannot be overloaded, so
// a row that differs does not compile.
#define BRIX_LIBDECOR_CALLS(X)                                                                   \
  X(libdecor*, libdecor_new, (wl_display * d, libdecor_interface * iface), (d, iface))           \
  X(void, libdecor_unref, (libdecor * c), (c))                                                   \
  X(libdecor_frame*, libdecor_decorate,                                                          \
    (libdecor * c, wl_surface * s, libdecor_frame_interface * iface, void* data),                \
    (c, s, iface, data))                                                                         \
  X(void, libdecor_frame_unref, (libdecor_frame * f), (f))                                       \
  X(void, libdecor_frame_set_parent, (libdecor_frame * f, libdecor_frame * parent), (f, parent)) \
  X(void, libdecor_frame_set_title, (libdecor_frame * f, const char* title), (f, title))         \
  X(void, libdecor_frame_set_app_id, (libdecor_frame * f, const char* id), (f, id))              \
  X(void, libdecor_frame_unset_capabilities, (libdecor_frame * f, libdecor_capabilities c),      \
    (f, c))                                                                                      \
  X(void, libdecor_frame_popup_grab, (libdecor_frame * f, const char* seat), (f, seat))          \
  X(void, libdecor_frame_popup_ungrab, (libdecor_frame * f, const char* seat), (f, seat))        \
  X(void, libdecor_frame_translate_coordinate,                                                   \
    (libdecor_frame * f, int x, int y, int* fx, int* fy), (f, x, y, fx, fy))                     \
  X(void, libdecor_frame_set_min_content_size, (libdecor_frame * f, int w, int h), (f, w, h))    \
  X(void, libdecor_frame_set_max_content_size, (libdecor_frame * f, int w, int h), (f, w, h))    \
  X(void, libdecor_frame_resize,                                                                 \
    (libdecor_frame * f, wl_seat * seat, std::uint32_t serial, libdecor_resize_edge edge),       \
    (f, seat, serial, edge))                                                                     \
  X(void, libdecor_frame_commit,                                                                 \
    (libdecor_frame * f, libdecor_state * s, libdecor_configuration * c), (f, s, c))             \
  X(void, libdecor_frame_set_minimized, (libdecor_frame * f), (f))                               \
  X(void, libdecor_frame_set_maximized, (libdecor_frame * f), (f))                               \
  X(void, libdecor_frame_unset_maximized, (libdecor_frame * f), (f))                             \
  X(void, libdecor_frame_map, (libdecor_frame * f), (f))                                         \
  X(xdg_surface*, libdecor_frame_get_xdg_surface, (libdecor_frame * f), (f))                     \
  X(xdg_toplevel*, libdecor_frame_get_xdg_toplevel, (libdecor_frame * f), (f))                   \
  X(libdecor_state*, libdecor_state_new, (int w, int h), (w, h))                                 \
  X(void, libdecor_state_free, (libdecor_state * s), (s))                                        \
  X(bool, libdecor_configuration_get_content_size,                                               \
    (libdecor_configuration * c, libdecor_frame * f, int* w, int* h), (c, f, w, h))              \
  X(bool, libdecor_configuration_get_window_state,                                               \
    (libdecor_configuration * c, libdecor_window_state * s), (c, s))

namespace win {

namespace {

// The field takes its type from the header's declaration, which is why ret and params go unused
// here. The leading :: selects the global function instead of the field of the same name.
#define BRIX_POINTER(ret, name, params, args) decltype(&::name) name = nullptr;
// For xkb_state_new this becomes library.Bind(calls.xkb_state_new, "xkb_state_new"). The names
// library and calls are those of the surrounding lambda's parameters, which must not be renamed on
// their own.
#define BRIX_BIND(ret, name, params, args) library.Bind(calls.name, #name);

// One library with its table.
template <class Calls>
struct Opened {
  // The pointers in calls lead into this library, so the two are kept together and share one
  // lifetime.
  os::SystemLibrary library;
  Calls calls;
};

// Holds one pointer per row, under the function's own name, so that a forwarder can find its
// target by that name alone.
struct ClientCalls {
  BRIX_WAYLAND_CLIENT_CALLS(BRIX_POINTER)
};
struct XkbCalls {
  BRIX_XKBCOMMON_CALLS(BRIX_POINTER)
};
struct DecorCalls {
  BRIX_LIBDECOR_CALLS(BRIX_POINTER)
};

// Set once a family is loaded; the forwarders are reached only after that.
const ClientCalls* gClient = nullptr;
const XkbCalls* gXkb = nullptr;
const DecorCalls* gDecor = nullptr;

// Returns the table for one family, opening the library and binding its names on the first call.
// The static belongs to the instantiation, and each family has its own Calls type and its own
// lambda, so the three libraries do not share it.
template <class Calls, class BindAll>
const Calls* Open(const char* fileName, BindAll bindAll) {
  // Kept for the rest of the run: proxies and frames outlive any one display.
  static std::unique_ptr<Opened<Calls>> opened;
  if (!opened) {
    // The table is filled in a local and published only when every name has been bound. If opening
    // or binding throws, opened stays null and the next call starts afresh instead of finding a
    // half-filled table.
    std::unique_ptr<Opened<Calls>> o(new Opened<Calls>{os::SystemLibrary(fileName), {}});
    bindAll(o->library, o->calls);
    opened = std::move(o);
  }
  // The table lives on the heap and is not replaced once set, so repeated loads return the same
  // address and the global pointers stay good.
  return &opened->calls;
}

// Our descriptions of the interfaces the display's proxies can have, by
// the name the library reports for a proxy. A protocol the display comes to
// use adds its interfaces here (and its generated code in src/CMakeLists.txt).
const wl_interface* const kInterfaces[] = {
    &wl_display_interface,
    &wl_registry_interface,
    &wl_callback_interface,
    &wl_compositor_interface,
    &wl_shm_pool_interface,
    &wl_shm_interface,
    &wl_buffer_interface,
    &wl_data_offer_interface,
    &wl_data_source_interface,
    &wl_data_device_interface,
    &wl_data_device_manager_interface,
    &wl_shell_interface,
    &wl_shell_surface_interface,
    &wl_surface_interface,
    &wl_seat_interface,
    &wl_pointer_interface,
    &wl_keyboard_interface,
    &wl_touch_interface,
    &wl_output_interface,
    &wl_region_interface,
    &wl_subcompositor_interface,
    &wl_subsurface_interface,
    &xdg_wm_base_interface,
    &xdg_positioner_interface,
    &xdg_surface_interface,
    &xdg_toplevel_interface,
    &xdg_popup_interface,
    &zxdg_decoration_manager_v1_interface,
    &zxdg_toplevel_decoration_v1_interface,
    &wp_viewporter_interface,
    &wp_viewport_interface,
    &wp_fractional_scale_manager_v1_interface,
    &wp_fractional_scale_v1_interface,
};

// Finds the description by comparing names, since the library reports a proxy's class as a string.
// The proxy is the one the request is sent on, not the object it may create: binding a global
// looks up wl_registry, whatever is being bound. The result is never null.
const wl_interface* InterfaceOf(wl_proxy* proxy) {
  const char* name = gClient->wl_proxy_get_class(proxy);
  for (const wl_interface* i : kInterfaces)
    if (std::strcmp(i->name, name) == 0) return i;
  // Only a proxy of an interface this file does not know: a build fault.
  std::fprintf(stderr, "No description of the Wayland interface %s\n", name);
  // Without a signature neither the number nor the types of the arguments are known, so the
  // variable list cannot be read and the request cannot be sent.
  std::abort();
}

}  // namespace

// The pointer is assigned after Open returns, so a load that throws leaves it as it was. This
// family has to be loaded before any protocol request is made, because wl_proxy_marshal_flags
// below reads gClient as well.
void LoadWaylandLibraries() {
  gClient = Open<ClientCalls>("libwayland-client.so.0",
                              [](const os::SystemLibrary& library, ClientCalls& calls) {
                                BRIX_WAYLAND_CLIENT_CALLS(BRIX_BIND)
                              });
}

// Must run before the first xkb_ call, whose forwarder reads gXkb without checking it.
void LoadXkbcommon() {
  gXkb = Open<XkbCalls>("libxkbcommon.so.0", [](const os::SystemLibrary& library, XkbCalls& calls) {
    BRIX_XKBCOMMON_CALLS(BRIX_BIND)
  });
}

// WaylandLibdecorToplevel::NewContext calls this ahead of libdecor_new, so whoever holds a context
// from there can use the frame functions.
void LoadLibdecor() {
  gDecor = Open<DecorCalls>(
      "libdecor-0.so.0",
      [](const os::SystemLibrary& library, DecorCalls& calls) { BRIX_LIBDECOR_CALLS(BRIX_BIND) });
}

}  // namespace win

// The row for wl_display_flush becomes a hidden function of that name whose body is return
// win::gClient->wl_display_flush(d). Rows that return void need no macro of their own, since C++
// lets a void function return a void expression.
#define BRIX_FORWARD_CLIENT(ret, name, params, args) \
  extern "C" BRIX_HIDDEN ret name params { return win::gClient->name args; }
// There is one macro per family because a list hands its macro just the four parts of a row, with
// no room to say which table to use.
#define BRIX_FORWARD_XKB(ret, name, params, args) \
  extern "C" BRIX_HIDDEN ret name params { return win::gXkb->name args; }
// The pointer is read at each call, so the forwarders can be linked in long before the library is
// opened.
#define BRIX_FORWARD_DECOR(ret, name, params, args) \
  extern "C" BRIX_HIDDEN ret name params { return win::gDecor->name args; }

// Expanded outside namespace win, so that these are the global functions the headers declare and
// the generated protocol code calls.
BRIX_WAYLAND_CLIENT_CALLS(BRIX_FORWARD_CLIENT)
BRIX_XKBCOMMON_CALLS(BRIX_FORWARD_XKB)
BRIX_LIBDECOR_CALLS(BRIX_FORWARD_DECOR)

extern "C" BRIX_HIDDEN wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode,
                                                        const wl_interface* iface,
                                                        std::uint32_t version, std::uint32_t flags,
                                                        ...) {
  // Protocol messages carry at most 20 arguments.
  wl_argument args[20];
  // Counts the arguments stored, not the letters read: the two differ when the signature holds
  // marks that stand for no argument.
  int count = 0;
  std::va_list list;
  va_start(list, flags);
  // The opcode is the request's index in the interface's methods. The letters must be followed in
  // order, because va_arg has to take each value with the type it was passed as. wl_registry.bind,
  // for example, has the signature "usun": a number, a string, a number and a new object, which
  // fill args[0] to args[3]. The bound on count keeps the writes inside the array.
  for (const char* s = win::InterfaceOf(proxy)->methods[opcode].signature; *s && count < 20; ++s) {
    switch (*s) {
      case 'i':
        args[count++].i = va_arg(list, std::int32_t);
        break;
      case 'u':
        args[count++].u = va_arg(list, std::uint32_t);
        break;
      case 'f':
        // A wl_fixed_t is a 32-bit integer with 8 fraction bits, so it passes through the list
        // unchanged, where a floating-point value would have been widened to double; 1.5 travels
        // as 384.
        args[count++].f = va_arg(list, wl_fixed_t);
        break;
      case 's':
        args[count++].s = va_arg(list, const char*);
        break;
      case 'o':
      // Shares the case of 'o' because the generated code passes a null pointer here, which must
      // be taken off the list like any other argument. The library puts the object it creates from
      // iface in this place.
      case 'n':  // a new object: its place holds null
        args[count++].o = va_arg(list, wl_object*);
        break;
      case 'a':
        args[count++].a = va_arg(list, wl_array*);
        break;
      case 'h':
        // A file descriptor, passed as a plain int. In wl_shm.create_pool, "nhi", it follows the
        // new pool's place and precedes the size.
        args[count++].h = va_arg(list, std::int32_t);
        break;
      default:  // '?' (may be null) and the version an argument came in
        // Neither takes anything from the list nor advances count. "?oii", the signature of
        // wl_surface.attach, fills three places, and "4iiii", that of wl_surface.damage_buffer,
        // fills four; reading a value for the mark would shift all those after it.
        break;
    }
  }
  // The list can be closed before the call, since the values now stand in args. Strings and arrays
  // are held there as pointers to the caller's data, which is still alive during the call.
  va_end(list);
  // Returns the new proxy for a request that creates an object and null for the others. The flags
  // go through untouched, so a request that also destroys its proxy does so inside the library;
  // the proxy must not be used after this call.
  return win::gClient->wl_proxy_marshal_array_flags(proxy, opcode, iface, version, flags, args);
}
