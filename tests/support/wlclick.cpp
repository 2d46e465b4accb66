// Double-clicks at a point of a wlroots compositor's output, through a
// virtual pointer: the headless compositor of the tests has no devices.
// usage: glyvant_wlclick X Y WIDTH HEIGHT (the output's size)
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
// Both stay null until the registry listener binds them during the first roundtrip; main gives up
// if either is still null after it.
wl_seat *seat = nullptr;
zwlr_virtual_pointer_manager_v1 *pointers = nullptr;

// Called for each global the compositor announces. The first seat is kept and later ones are
// passed over; version 1 of each interface is requested.
const wl_registry_listener kRegistry = {
    .global = [](void *, wl_registry *r, uint32_t name, const char *interface, uint32_t) {
        if (!strcmp(interface, wl_seat_interface.name) && !seat)
            seat = static_cast<wl_seat *>(wl_registry_bind(r, name, &wl_seat_interface, 1));
        else if (!strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
            pointers = static_cast<zwlr_virtual_pointer_manager_v1 *>(
                wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const uint32_t x = uint32_t(atoi(argv[1])), y = uint32_t(atoi(argv[2])), w = uint32_t(atoi(argv[3])),
                   h = uint32_t(atoi(argv[4]));
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, nullptr);
    // Waits until the compositor has handled the registry request, so the globals it announced
    // have reached the listener.
    wl_display_roundtrip(display);
    if (!seat || !pointers)
        return 1;
    zwlr_virtual_pointer_v1 *p = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    // Event times in milliseconds, counted by the program itself: the buttons go out at 41, 81,
    // 121 and 161, so the second press follows the first by 80 ms.
    uint32_t t = 1;
    // The position is relative to the given extent: X 100 with WIDTH 400 lands a quarter of the
    // way across the output.
    zwlr_virtual_pointer_v1_motion_absolute(p, t, x, y, w, h);
    zwlr_virtual_pointer_v1_frame(p);
    wl_display_roundtrip(display);
    usleep(200000); // the client sees the pointer enter before the buttons
    for (int click = 0; click < 2; ++click)
        for (uint32_t state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            t += 40;
            zwlr_virtual_pointer_v1_button(p, t, BTN_LEFT, state);
            // The frame closes the group of events, so each press and each release arrives as a
            // step of its own.
            zwlr_virtual_pointer_v1_frame(p);
            wl_display_roundtrip(display);
            usleep(40000);
        }
    zwlr_virtual_pointer_v1_destroy(p);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
