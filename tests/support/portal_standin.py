#!/usr/bin/python3
"""A stand-in for xdg-desktop-portal's RemoteDesktop interface on the session
bus of DBUS_SESSION_BUS_ADDRESS: it answers every request through a Request
object's Response signal, as the portal does, and records each call as a line
of JSON in RECORD. On the key press of V it asks the caller what its
clipboard holds (org.glyvant.Test.Clipboard at /glyvant/test), so that the
record shows the text a Ctrl+V pastes. Each key event is recorded with the
time it arrived and the time it was answered."""
import argparse
import codecs
import json
import sys
import time

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.RemoteDesktop">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SelectDevices">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="NotifyKeyboardKeycode">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="i" name="keycode" direction="in"/>
      <arg type="u" name="state" direction="in"/>
    </method>
    <method name="NotifyKeyboardKeysym">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="i" name="keysym" direction="in"/>
      <arg type="u" name="state" direction="in"/>
    </method>
    <property name="AvailableDeviceTypes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
SESSION_XML = """
<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
    <signal name="Closed"><arg type="a{sv}" name="details"/></signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
KEY_V = 47


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--record", required=True)
    ap.add_argument("--ready", required=True, help="file written once the name is owned")
    ap.add_argument("--version", type=int, default=2)
    ap.add_argument("--start-response", type=int, default=0, help="0 granted, 1 refused by the user, 2 other")
    ap.add_argument("--token-prefix", default="restore")
    ap.add_argument("--key-answer-ms", type=int, default=0, help="answer each key event this much later")
    ap.add_argument("--restore-token", help="the token Start gives (a string, backslash escapes decoded)")
    ap.add_argument("--restore-token-length", type=int, help="Start gives a token of this many characters")
    ap.add_argument("--restore-token-bytes", action="store_true", help="the token goes as bytes (ay)")
    ap.add_argument("--deny-keys", type=lambda v: [int(k) for k in v.split(",")], default=[],
                    help="key codes whose events answer AccessDenied")
    ap.add_argument("--fail-keys", type=lambda v: [int(k) for k in v.split(",")], default=[],
                    help="key codes whose events answer Failed")
    ap.add_argument("--silent-keys", type=lambda v: [int(k) for k in v.split(",")], default=[],
                    help="key codes whose events are never answered")
    ap.add_argument("--close-at-key", type=int, help="the session is closed at the press of this key code")
    ap.add_argument("--close-after-start", action="store_true", help="the session is closed right after Start")
    args = ap.parse_args()

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    record = open(args.record, "a", buffering=1)
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    session_node = Gio.DBusNodeInfo.new_for_xml(SESSION_XML)
    state = {"tokens": 0, "sessions": {}}

    def log(entry):
        entry.setdefault("t", time.monotonic())
        record.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def plain(options):
        return {k: (v.unpack() if isinstance(v, GLib.Variant) else v) for k, v in options.items()}

    def request_path(sender, token):
        return "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)

    def respond(path, code, results):
        # After the method's return, as the portal does.
        def emit():
            bus.emit_signal(None, path, "org.freedesktop.portal.Request", "Response",
                            GLib.Variant("(ua{sv})", (code, results)))
            return False
        GLib.idle_add(emit)

    def close_session(path):
        # The desktop ends the session: its Closed signal, then it is gone.
        log({"call": "Session.Closed", "session": path})
        bus.emit_signal(None, path, "org.freedesktop.portal.Session", "Closed", GLib.Variant("(a{sv})", ({},)))
        registration = state["sessions"].pop(path, None)
        if registration is not None:
            bus.unregister_object(registration)
        return False

    def session_call(conn, sender, path, iface, method, params, invocation):
        log({"call": "Session." + method, "session": path})
        invocation.return_value(None)
        state["sessions"].pop(path, None)

    def session_prop(conn, sender, path, iface, prop):
        return GLib.Variant("u", 1)

    def call(conn, sender, path, iface, method, params, invocation):
        p = params.unpack()
        if method == "CreateSession":
            opts = plain(p[0])
            log({"call": method, "options": opts})
            handle = request_path(sender, opts["handle_token"])
            session = "/org/freedesktop/portal/desktop/session/%s/%s" % (
                sender[1:].replace(".", "_"), opts["session_handle_token"])
            state["sessions"][session] = bus.register_object(
                session, session_node.interfaces[0], session_call, session_prop, None)
            invocation.return_value(GLib.Variant("(o)", (handle,)))
            respond(handle, 0, {"session_handle": GLib.Variant("s", session)})
        elif method == "SelectDevices":
            opts = plain(p[1])
            log({"call": method, "session": p[0], "options": opts})
            handle = request_path(sender, opts["handle_token"])
            invocation.return_value(GLib.Variant("(o)", (handle,)))
            respond(handle, 0, {})
        elif method == "Start":
            opts = plain(p[2])
            log({"call": method, "session": p[0], "parent_window": p[1], "options": opts})
            handle = request_path(sender, opts["handle_token"])
            invocation.return_value(GLib.Variant("(o)", (handle,)))
            results = {}
            if args.start_response == 0:
                results["devices"] = GLib.Variant("u", 1)
                if args.version >= 2:
                    state["tokens"] += 1
                    token = "%s-%d" % (args.token_prefix, state["tokens"])
                    if args.restore_token is not None:
                        token = codecs.decode(args.restore_token, "unicode_escape")
                    if args.restore_token_length is not None:
                        token = ("t" * args.restore_token_length)
                    if args.restore_token_bytes:
                        results["restore_token"] = GLib.Variant("ay", token.encode())
                    else:
                        results["restore_token"] = GLib.Variant("s", token)
            respond(handle, args.start_response, results)
            if args.close_after_start:
                GLib.idle_add(lambda: close_session(p[0]))
        elif method in ("NotifyKeyboardKeycode", "NotifyKeyboardKeysym"):
            entry = {"call": method, "session": p[0], "key": p[2], "pressed": p[3], "t": time.monotonic()}
            if method == "NotifyKeyboardKeycode" and p[2] == KEY_V and p[3] == 1:
                try:
                    reply = bus.call_sync(sender, "/glyvant/test", "org.glyvant.Test", "Clipboard", None,
                                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 3000, None)
                    entry["clipboard"] = reply.unpack()[0]
                except GLib.Error as e:
                    entry["clipboard_error"] = e.message
            key, pressed = p[2], p[3]
            if key in args.silent_keys:
                entry["unanswered"] = True
                log(entry)
                state.setdefault("unanswered", []).append(invocation)  # kept, never answered
                return
            if args.close_at_key == key and pressed == 1:
                entry["closed"] = True
                close_session(p[0])

            def answer():
                entry["answered"] = time.monotonic()
                if key in args.deny_keys:
                    entry["denied"] = True
                    log(entry)
                    invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied", "keys not allowed")
                    return False
                if key in args.fail_keys:
                    entry["failed"] = True
                    log(entry)
                    invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", "the key failed")
                    return False
                log(entry)
                invocation.return_value(None)
                return False
            if args.key_answer_ms:
                # A busy desktop: the next call may arrive meanwhile.
                GLib.timeout_add(args.key_answer_ms, answer)
            else:
                answer()
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get_prop(conn, sender, path, iface, prop):
        log({"call": "Get", "property": prop})
        if prop == "version":
            return GLib.Variant("u", args.version)
        return GLib.Variant("u", 1 | 2)

    bus.register_object("/org/freedesktop/portal/desktop", node.interfaces[0], call, get_prop, None)
    loop = GLib.MainLoop()

    def acquired(conn, name):
        open(args.ready, "w").write("ready\n")

    def lost(conn, name):
        print("portal stand-in: could not own " + name, file=sys.stderr)
        loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, acquired, lost)
    loop.run()


if __name__ == "__main__":
    main()
