// The least a Wayland program does to show a window of the demo's client
// size (432 x 167) with one image: connect, bind wl_compositor, wl_shm and
// xdg_wm_base in one roundtrip, make an xdg_toplevel, commit once, answer
// the first configure with one wl_shm buffer of two colours and commit. It
// then answers the compositor until it is killed. The start-up scripts
// measure it beside the demo, the same way, as the Wayland floor.
//
//   bare_wayland_client [APP_ID, default "BrixBare"]
#define _GNU_SOURCE
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum { kWidth = 432, kHeight = 167 };

// The registry callback fills the first three pointers during main's roundtrip; one that stays
// null was not offered. `shown` lets only the first configure draw.
struct client {
  struct wl_compositor* compositor;
  struct wl_shm* shm;
  struct xdg_wm_base* wm_base;
  struct wl_surface* surface;
  int shown;
};

// Called once for each global the compositor announces. The compositor is bound at version 4
// because wl_surface_damage_buffer needs a surface of at least that version.
static void global(void* data, struct wl_registry* registry, uint32_t name, const char* iface,
                   uint32_t version) {
  struct client* c = data;
  (void)version;
  if (!strcmp(iface, wl_compositor_interface.name))
    c->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  else if (!strcmp(iface, wl_shm_interface.name))
    c->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  else if (!strcmp(iface, xdg_wm_base_interface.name))
    c->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}
// Does nothing but must exist: libwayland aborts when an event arrives for a null listener entry.
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {ping};

static void configure(void* data, struct xdg_surface* surface, uint32_t serial) {
  struct client* c = data;
  // The acknowledgement has to come before the commit that answers it. Later configures are only
  // acknowledged, and the first image stays.
  xdg_surface_ack_configure(surface, serial);
  if (c->shown) return;
  c->shown = 1;
  const int32_t stride = kWidth * 4, size = stride * kHeight;
  const int fd = memfd_create("bare", MFD_CLOEXEC);
  // A new memfd is empty. Without ftruncate to 1728 * 167 = 288576 bytes, writing through the
  // mapping would raise SIGBUS.
  if (fd < 0 || ftruncate(fd, size) < 0) _exit(1);
  uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) _exit(1);
  // The first 432 * 145 = 62640 pixels get one colour, the bottom 22 rows the other.
  for (int32_t i = 0; i < kWidth * kHeight; ++i)
    pixels[i] = i < kWidth * (kHeight - 22) ? 0xFFF0F0F0u : 0xFF3080C0u;
  munmap(pixels, (size_t)size);
  struct wl_shm_pool* pool = wl_shm_create_pool(c->shm, fd, size);
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
  // pool request was made, so both can go before the compositor has read anything.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(c->surface, buffer, 0, 0);
  wl_surface_damage_buffer(c->surface, 0, 0, kWidth, kHeight);
  // Attach and damage are pending state until this commit applies them together.
  wl_surface_commit(c->surface);
}
static const struct xdg_surface_listener surface_listener = {configure};

static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h,
                               struct wl_array* states) {
  (void)data, (void)t, (void)w, (void)h, (void)states;
}
static void toplevel_close(void* data, struct xdg_toplevel* t) { (void)data, (void)t; }
static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configure, toplevel_close};

int main(int argc, char** argv) {
  // Zeroing makes the null checks after the roundtrip meaningful. The listeners keep this address,
  // which stays valid as main never leaves its loop while they run.
  struct client c = {0};
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return 1;
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &c);
  // Returns once the server has handled the earlier requests, by which time the announcements have
  // reached the registry callback.
  wl_display_roundtrip(display);
  if (!c.compositor || !c.shm || !c.wm_base) return 1;
  xdg_wm_base_add_listener(c.wm_base, &wm_base_listener, &c);
  c.surface = wl_compositor_create_surface(c.compositor);
  struct xdg_surface* xdg_surface = xdg_wm_base_get_xdg_surface(c.wm_base, c.surface);
  xdg_surface_add_listener(xdg_surface, &surface_listener, &c);
  struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg_surface);
  xdg_toplevel_add_listener(toplevel, &toplevel_listener, &c);
  xdg_toplevel_set_app_id(toplevel, argc > 1 ? argv[1] : "BrixBare");
  xdg_toplevel_set_title(toplevel, argc > 1 ? argv[1] : "BrixBare");
  // This commit carries no buffer on purpose: it asks for the first configure, and xdg-shell
  // forbids attaching a buffer before that has been acknowledged.
  wl_surface_commit(c.surface);
  // Dispatch also sends queued requests before it waits, which is how the image committed in
  // configure gets out. It turns negative only when the connection fails.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 1;
}
