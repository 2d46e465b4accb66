// Keys and clicks for a headless KWin, which has no input devices, through
// its fake input protocol (KWin 5.27 grants it to every client that asks
// when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). One connection for
// the whole run: the commands come one a line on standard input,
//   key CODE 1|0     a Linux key code pressed (1) or released (0)
//   tap CODE...      each pressed and released
//   combo MOD CODE   MOD held around CODE
//   click X Y        the left button at X,Y of the screen
//   dclick X Y       a double click there
// and each line is answered with "ok" once the compositor has had it.
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fake;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

// As a hand on a keyboard: a key event every 40 ms.
static void pause_ms(int ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static void key(struct wl_display *display, unsigned code, unsigned pressed)
{
    org_kde_kwin_fake_input_keyboard_key(fake, code, pressed);
    wl_display_flush(display);
    pause_ms(40);
}

static void click(struct wl_display *display, double x, double y, int times)
{
    org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(x), wl_fixed_from_double(y));
    wl_display_flush(display);
    pause_ms(100);
    for (int i = 0; i < times; i++) {
        org_kde_kwin_fake_input_button(fake, 0x110, 1);
        wl_display_flush(display);
        pause_ms(40);
        org_kde_kwin_fake_input_button(fake, 0x110, 0);
        wl_display_flush(display);
        pause_ms(40);
    }
}

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fputs("kwinkeys: no Wayland display\n", stderr);
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake) {
        fputs("kwinkeys: the compositor offers no org_kde_kwin_fake_input version 4\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "glyvant bench", "drives a headless session");
    wl_display_roundtrip(display);
    puts("ready");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        char *words[8];
        int n = 0;
        for (char *w = strtok(line, " \t\n"); w && n < 8; w = strtok(NULL, " \t\n"))
            words[n++] = w;
        if (n == 0)
            continue;
        if (strcmp(words[0], "key") == 0 && n == 3)
            key(display, (unsigned)atoi(words[1]), (unsigned)atoi(words[2]));
        else if (strcmp(words[0], "tap") == 0)
            for (int i = 1; i < n; i++) {
                key(display, (unsigned)atoi(words[i]), 1);
                key(display, (unsigned)atoi(words[i]), 0);
            }
        else if (strcmp(words[0], "combo") == 0 && n == 3) {
            key(display, (unsigned)atoi(words[1]), 1);
            key(display, (unsigned)atoi(words[2]), 1);
            key(display, (unsigned)atoi(words[2]), 0);
            key(display, (unsigned)atoi(words[1]), 0);
        } else if ((strcmp(words[0], "click") == 0 || strcmp(words[0], "dclick") == 0) && n == 3)
            click(display, atof(words[1]), atof(words[2]), words[0][0] == 'd' ? 2 : 1);
        else {
            fprintf(stderr, "kwinkeys: not understood: %s\n", words[0]);
            continue;
        }
        wl_display_roundtrip(display);
        puts("ok");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
