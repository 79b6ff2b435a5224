// The smallest useful Wayland window, to check the test bed without the
// library: an xdg-shell toplevel of one colour in wl_shm buffers.
//
// Usage: shm-window APP_ID WIDTH HEIGHT
//
// A left press anywhere hands a bottom-right resize to the compositor
// (xdg_toplevel.resize with the press's serial). Each size it draws is
// reported on stdout as "size W H", each pointer entry as "enter". It takes a new wl_pointer
// whenever the seat's pointer capability appears (a device added later, such as a virtual pointer)
// and drops it when the capability goes. It ends with status 0 when the compositor closes it, 1
// when the compositor goes away.
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum { kLeftButton = 0x110 };

// The state that callbacks share through their data pointer. main zeroes it, so a null object has
// not been bound or created yet.
struct window {
  struct wl_compositor* compositor;
  struct wl_shm* shm;
  struct wl_seat* seat;
  struct wl_pointer* pointer;
  struct xdg_wm_base* wm_base;
  struct wl_surface* surface;
  struct xdg_surface* xdg_surface;
  struct xdg_toplevel* toplevel;
  int32_t width, height;            // drawn
  // 0 leaves the choice to the client, which then keeps the drawn size.
  int32_t next_width, next_height;  // configured, not drawn yet
  int closed;
};

// Until this event the compositor may still read the buffer, so it is not destroyed right after
// the commit.
static void buffer_release(void* data, struct wl_buffer* buffer) {
  (void)data;
  wl_buffer_destroy(buffer);
}
static const struct wl_buffer_listener buffer_listener = {buffer_release};

// A fresh buffer per frame: it is destroyed when the compositor lets go.
static void draw(struct window* w) {
  // Four bytes a pixel: a 200 x 100 window has a stride of 800 and a size of 80000 bytes.
  const int32_t stride = w->width * 4, size = stride * w->height;
  const int fd = memfd_create("shm-window", MFD_CLOEXEC);
  // A new memfd is empty; it must get its size before the mapping is written, or the write raises
  // SIGBUS.
  if (fd < 0 || ftruncate(fd, size) < 0) {
    perror("shm-window: buffer");
    exit(1);
  }
  uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    perror("shm-window: mmap");
    exit(1);
  }
  // One colour throughout, so the rows can be filled as a single run. XRGB8888 ignores the top
  // byte.
  for (int32_t i = 0; i < w->width * w->height; ++i) pixels[i] = 0xFF3080C0u;
  munmap(pixels, (size_t)size);
  struct wl_shm_pool* pool = wl_shm_create_pool(w->shm, fd, size);
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, w->width, w->height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_buffer_add_listener(buffer, &buffer_listener, NULL);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
  // queued the request, so both can go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(w->surface, buffer, 0, 0);
  wl_surface_damage_buffer(w->surface, 0, 0, w->width, w->height);
  // Attach and damage are only pending state; the commit applies them together.
  wl_surface_commit(w->surface);
  printf("size %d %d\n", w->width, w->height);
  // Into a pipe stdout is fully buffered, so without the flush a waiting reader would not see the
  // line yet.
  fflush(stdout);
}

// A client that leaves pings unanswered may be treated as hung.
static void wm_base_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {wm_base_ping};

// Ends a configure sequence. The acknowledgement must come before the commit that draw makes.
// Started at 300 x 200, a configure of 0 x 0 draws 300 x 200, and a later 400 x 0 draws 400 x 200.
// It redraws even when the size is unchanged, and the first call puts up the first buffer.
static void xdg_surface_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
  struct window* w = data;
  xdg_surface_ack_configure(surface, serial);
  if (w->next_width > 0) w->width = w->next_width;
  if (w->next_height > 0) w->height = w->next_height;
  draw(w);
}
static const struct xdg_surface_listener xdg_surface_listener = {xdg_surface_configure};

// Only stores the size: the xdg_surface configure event that follows makes it take effect.
static void toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                               int32_t height, struct wl_array* states) {
  (void)toplevel, (void)states;
  struct window* w = data;
  w->next_width = width;
  w->next_height = height;
}
// Only sets a flag, so main destroys the objects after dispatch has returned and not inside one of
// their own callbacks.
static void toplevel_close(void* data, struct xdg_toplevel* toplevel) {
  (void)toplevel;
  ((struct window*)data)->closed = 1;
}
// Bound at version 1: no configure_bounds or capabilities events.
static const struct xdg_toplevel_listener toplevel_listener = {.configure = toplevel_configure,
                                                               .close = toplevel_close};

static void pointer_enter(void* data, struct wl_pointer* p, uint32_t serial,
                          struct wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  (void)data, (void)p, (void)serial, (void)surface, (void)x, (void)y;
  printf("enter\n");
  fflush(stdout);
}
// Empty, but needed: libwayland aborts when an event arrives whose listener entry is null.
static void pointer_leave(void* data, struct wl_pointer* p, uint32_t serial,
                          struct wl_surface* surface) {
  (void)data, (void)p, (void)serial, (void)surface;
}
static void pointer_motion(void* data, struct wl_pointer* p, uint32_t time, wl_fixed_t x,
                           wl_fixed_t y) {
  (void)data, (void)p, (void)time, (void)x, (void)y;
}
static void pointer_button(void* data, struct wl_pointer* p, uint32_t serial, uint32_t time,
                           uint32_t button, uint32_t state) {
  (void)p, (void)time;
  struct window* w = data;
  // Only the press starts a resize; the compositor checks the serial against the user's action, so
  // it is passed on unchanged.
  if (button == kLeftButton && state == WL_POINTER_BUTTON_STATE_PRESSED)
    xdg_toplevel_resize(w->toplevel, w->seat, serial, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT);
}
static void pointer_axis(void* data, struct wl_pointer* p, uint32_t time, uint32_t axis,
                         wl_fixed_t value) {
  (void)data, (void)p, (void)time, (void)axis, (void)value;
}
// The seat is bound at version 3, which sends no frame or axis detail events.
static const struct wl_pointer_listener pointer_listener = {.enter = pointer_enter,
                                                            .leave = pointer_leave,
                                                            .motion = pointer_motion,
                                                            .button = pointer_button,
                                                            .axis = pointer_axis};

// caps is the full current set, not a change. When a keyboard is added the pointer bit is simply
// sent again, and the test of w->pointer prevents a second wl_pointer.
static void seat_capabilities(void* data, struct wl_seat* seat, uint32_t caps) {
  struct window* w = data;
  const int has_pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (has_pointer && !w->pointer) {
    w->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(w->pointer, &pointer_listener, w);
  } else if (!has_pointer && w->pointer) {
    wl_pointer_release(w->pointer);
    // Cleared so that a pointer capability that returns gets a new object, and main does not
    // release the old one twice.
    w->pointer = NULL;
  }
}
static void seat_name(void* data, struct wl_seat* seat, const char* name) {
  (void)data, (void)seat, (void)name;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)version;
  struct window* w = data;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    // Version 4 is what provides wl_surface.damage_buffer, which draw uses.
    w->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    w->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && !w->seat) {
    // Only the first seat is taken. Version 3 is the lowest with wl_pointer.release.
    w->seat = wl_registry_bind(registry, name, &wl_seat_interface, 3);
    wl_seat_add_listener(w->seat, &seat_listener, w);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    w->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    xdg_wm_base_add_listener(w->wm_base, &wm_base_listener, w);
  }
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, so that ends in the usage message too.
  if (argc != 4 || atoi(argv[2]) <= 0 || atoi(argv[3]) <= 0) {
    fprintf(stderr, "usage: shm-window APP_ID WIDTH HEIGHT\n");
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "shm-window: no Wayland compositor (WAYLAND_DISPLAY)\n");
    return 1;
  }
  struct window w = {0};
  w.width = atoi(argv[2]);
  w.height = atoi(argv[3]);
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &w);
  // Returns once the compositor has answered everything sent so far, so global has run for each
  // interface it announced. A missing seat is accepted below: the window then just gets no pointer
  // input.
  wl_display_roundtrip(display);
  if (!w.compositor || !w.shm || !w.wm_base) {
    fprintf(stderr, "shm-window: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
    return 1;
  }
  w.surface = wl_compositor_create_surface(w.compositor);
  w.xdg_surface = xdg_wm_base_get_xdg_surface(w.wm_base, w.surface);
  xdg_surface_add_listener(w.xdg_surface, &xdg_surface_listener, &w);
  w.toplevel = xdg_surface_get_toplevel(w.xdg_surface);
  xdg_toplevel_add_listener(w.toplevel, &toplevel_listener, &w);
  xdg_toplevel_set_app_id(w.toplevel, argv[1]);
  xdg_toplevel_set_title(w.toplevel, argv[1]);
  // A commit without a buffer asks for the first configure. Attaching a buffer before that one is
  // acknowledged is a protocol error, so the first draw is left to xdg_surface_configure.
  wl_surface_commit(w.surface);
  while (!w.closed)
    if (wl_display_dispatch(display) < 0) {
      fprintf(stderr, "shm-window: the compositor went away\n");
      return 1;
    }
  // The order is fixed by the protocol: the toplevel goes before its xdg_surface, that before the
  // wl_surface, and xdg_wm_base only after its surfaces.
  xdg_toplevel_destroy(w.toplevel);
  xdg_surface_destroy(w.xdg_surface);
  wl_surface_destroy(w.surface);
  if (w.pointer) wl_pointer_release(w.pointer);
  if (w.seat) wl_seat_destroy(w.seat);  // bound at 3: no release request
  xdg_wm_base_destroy(w.wm_base);
  wl_shm_destroy(w.shm);
  wl_compositor_destroy(w.compositor);
  wl_registry_destroy(registry);
  // Sends the queued destroy requests and waits until the compositor has handled them, before the
  // connection closes.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
