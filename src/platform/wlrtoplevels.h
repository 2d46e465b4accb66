#pragma once
// Insertion on wlroots compositors (sway, Hyprland, …): which toplevel was
// active before ours and its activation (zwlr_foreign_toplevel_manager_v1),
// and typing the text into it through a virtual keyboard
// (zwp_virtual_keyboard_v1) whose keymap carries the text's characters. A
// connection of its own to the compositor: it serves a Wayland window and an
// Xwayland one alike, and sees Wayland and X windows.
#include "pastesequence.h"

#include <QObject>
#include <QStringList>
#include <memory>

class WlrToplevels : public QObject, public ForeignWindows {
    Q_OBJECT
public:
    // Connects to the compositor of WAYLAND_DISPLAY; null when there is none
    // or it lacks either protocol. ourAppIds: the app ids our windows carry.
    static std::unique_ptr<WlrToplevels> connectTo(const QStringList &ourAppIds);
    ~WlrToplevels() override;

    // Activates our toplevel of that title (the compositor may refuse a
    // window's own request without a token, never this one).
    void activateOurs(const QString &title);
    // What typePaste() types.
    void setText(const QString &t) { text = t; }

    ForeignWindow previousWindow() override;
    ForeignWindow activeWindow() override;
    void requestActive(ForeignWindow w) override;
    bool canTypePaste() override;
    bool modifiersHeld() override;
    // Types the text, a key once the compositor has taken the one before,
    // then gives the seat its own keymap back. Into an X window of the
    // session (Xwayland has it active) Ctrl+V goes through XTest instead:
    // Xwayland takes a keymap of ours at a time nothing tells.
    void typePaste() override;
    std::optional<PasteResult> typed() override { return typing; }

    struct State;
    // The compositor has taken the key event sent last.
    void keyTaken();

private:
    explicit WlrToplevels(std::unique_ptr<State> state);
    void pump();
    void sendNextKey();
    bool pasteIntoXWindow();

    std::unique_ptr<State> d;
    QString text;
    std::optional<PasteResult> typing = PasteResult::Pasted;
};

// The keymap that types these characters: one key per distinct character,
// keycodes from 9 on (key k of the text is evdev code index + 1).
QByteArray TypingKeymap(const QList<char32_t> &characters);
