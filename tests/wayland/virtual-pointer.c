// A pointer for tests on wlroots compositors, whose headless seat has none:
// one virtual pointer device for the whole run, driven by lines on stdin.
//
//   move_abs X Y   to (X, Y) in the output's coordinates
//   move DX DY     by (DX, DY)
//   press [B]      presses button B (evdev code; the left button by default)
//   release [B]    lets it go
//   quit           removes the device and ends
//
// Each command is sent as one pointer frame, followed by a round trip, and
// answered with "ok" on stdout once the compositor has it (or "error: ..."),
// so the driver knows the event is in before it looks. End of input is quit.
// Exit status 1 when no compositor or no virtual pointer manager is there.
#define _POSIX_C_SOURCE 200809L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <wayland-client.h>

#include "virtual-pointer-client-protocol.h"

enum { kLeftButton = 0x110 };

struct state {
  struct wl_seat* seat;
  struct wl_output* output;
  struct zwlr_virtual_pointer_manager_v1* manager;
  int32_t width, height;  // the output's current mode
};

static void output_geometry(void* data, struct wl_output* output, int32_t x, int32_t y, int32_t pw,
                            int32_t ph, int32_t subpixel, const char* make, const char* model,
                            int32_t transform) {
  (void)data, (void)output, (void)x, (void)y, (void)pw, (void)ph, (void)subpixel, (void)make,
      (void)model, (void)transform;
}

static void output_mode(void* data, struct wl_output* output, uint32_t flags, int32_t width,
                        int32_t height, int32_t refresh) {
  (void)output, (void)refresh;
  struct state* s = data;
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    s->width = width;
    s->height = height;
  }
}

static void output_done(void* data, struct wl_output* output) { (void)data, (void)output; }
static void output_scale(void* data, struct wl_output* output, int32_t factor) {
  (void)data, (void)output, (void)factor;
}

// Bound at version 2: no name or description events.
static const struct wl_output_listener output_listener = {
    .geometry = output_geometry, .mode = output_mode, .done = output_done, .scale = output_scale};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)version;
  struct state* s = data;
  if (strcmp(interface, wl_seat_interface.name) == 0 && !s->seat) {
    s->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, wl_output_interface.name) == 0 && !s->output) {
    s->output = wl_registry_bind(registry, name, &wl_output_interface, 2);
    wl_output_add_listener(s->output, &output_listener, s);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    s->manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  }
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual-pointer: no Wayland compositor (WAYLAND_DISPLAY)\n");
    return 1;
  }
  struct state s = {0};
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &s);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);  // the output's mode
  if (!s.manager) {
    fprintf(stderr, "virtual-pointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
    return 1;
  }
  if (s.width <= 0 || s.height <= 0) {
    fprintf(stderr, "virtual-pointer: no output with a current mode\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.manager, s.seat);
  wl_display_roundtrip(display);

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    char verb[32] = "";
    double a = 0, b = 0;
    const int n = sscanf(line, "%31s %lf %lf", verb, &a, &b);
    if (n < 1) continue;
    const char* error = NULL;
    if (strcmp(verb, "quit") == 0) {
      break;
    } else if (strcmp(verb, "move_abs") == 0 && n == 3) {
      if (a < 0 || b < 0 || a > s.width || b > s.height)
        error = "outside the output";
      else
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)a, (uint32_t)b,
                                                (uint32_t)s.width, (uint32_t)s.height);
    } else if (strcmp(verb, "move") == 0 && n == 3) {
      zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_double(a),
                                     wl_fixed_from_double(b));
    } else if ((strcmp(verb, "press") == 0 || strcmp(verb, "release") == 0) && n <= 2) {
      const uint32_t button = n == 2 ? (uint32_t)a : kLeftButton;
      zwlr_virtual_pointer_v1_button(
          pointer, now_ms(), button,
          verb[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      error = "unknown command or wrong arguments";
    }
    if (!error) {
      zwlr_virtual_pointer_v1_frame(pointer);
      if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "virtual-pointer: the compositor went away\n");
        return 1;
      }
      printf("ok\n");
    } else {
      printf("error: %s: %s", error, line);
      if (!strchr(line, '\n')) printf("\n");
    }
    fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  // Bound at version 1, these have no destructor requests: freed here only.
  wl_proxy_destroy((struct wl_proxy*)s.manager);
  if (s.output) wl_output_destroy(s.output);
  if (s.seat) wl_seat_destroy(s.seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
