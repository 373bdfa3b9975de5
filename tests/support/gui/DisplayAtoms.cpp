// Kept apart from any JUCE header: Xlib's Font and Time clash with juce::Font and juce::Time.
#include "tests/support/gui/DisplayAtoms.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace tarnello::test
{
namespace
{
// The one connection that every function here shares; nothing in this file closes it, so the atoms
// interned on it stay alive on the server. Each input function returns false while it is null.
Display* keptOpen = nullptr;
bool opened = false;
} // namespace

void prepareDisplayForJuce()
{
    const char* name = std::getenv ("DISPLAY");
    // A second call returns early instead of opening another connection.
    if (name == nullptr || *name == '\0' || keptOpen != nullptr)
        return;

    keptOpen = XOpenDisplay (name);
    if (keptOpen == nullptr)
        return;
    opened = true;

    const char* atoms[] = { "WM_PROTOCOLS",
                            "WM_TAKE_FOCUS",
                            "WM_DELETE_WINDOW",
                            "_NET_WM_PING",
                            "WM_STATE",
                            "WM_CHANGE_STATE",
                            "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_STATE",
                            "_NET_WM_NAME",
                            "_NET_WM_ICON",
                            "_NET_WM_PID",
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            "_NET_WM_WINDOW_TYPE_COMBO",
                            "_NET_WM_STATE_SKIP_TASKBAR",
                            "_NET_WM_STATE_ABOVE",
                            "_MOTIF_WM_HINTS",
                            "_NET_WM_USER_TIME",
                            "_NET_FRAME_EXTENTS",
                            "_NET_ACTIVE_WINDOW",
                            "UTF8_STRING",
                            "XdndAware",
                            "CLIPBOARD",
                            "TARGETS" };
    // With only_if_exists False, XInternAtom creates any atom that is missing.
    for (const auto* atom : atoms)
        XInternAtom (keptOpen, atom, False);
    // XSync waits until the server has handled every request, so the atoms exist before JUCE
    // connects.
    XSync (keptOpen, False);
}

bool hasDisplay()
{
    return opened;
}

bool movePointerTo (int x, int y)
{
    if (keptOpen == nullptr)
        return false;
    XTestFakeMotionEvent (keptOpen, -1, x, y, CurrentTime);
    XSync (keptOpen, False);
    return true;
}

bool clickPointer (int button)
{
    if (keptOpen == nullptr)
        return false;
    // A press followed at once by a release makes a single click; the button stays up afterwards.
    XTestFakeButtonEvent (keptOpen, (unsigned int) button, True, CurrentTime);
    XTestFakeButtonEvent (keptOpen, (unsigned int) button, False, CurrentTime);
    XSync (keptOpen, False);
    return true;
}

bool pressPointer (int button, bool down)
{
    if (keptOpen == nullptr)
        return false;

    XTestFakeButtonEvent (keptOpen, (unsigned int) button, down ? True : False, CurrentTime);
    XSync (keptOpen, False);
    return true;
}

namespace
{
bool fakeKey (KeySym keysym)
{
    const auto keycode = XKeysymToKeycode (keptOpen, keysym);
    // Keycode 0 means that no key in the keyboard map produces this keysym.
    if (keycode == 0)
        return false;

    // The keyboard map's plain symbol for the key: any other needs Shift.
    int perKeycode = 0;
    KeySym* symbols = XGetKeyboardMapping (keptOpen, keycode, 1, &perKeycode);
    // When the key's first symbol differs from the one asked for, Shift is needed; for example,
    // '!' on a key whose first symbol is '1'.
    const bool shifted = symbols != nullptr && perKeycode > 0 && symbols[0] != keysym;
    XFree (symbols);
    const auto shift = XKeysymToKeycode (keptOpen, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (keptOpen, shift, True, CurrentTime);
    XTestFakeKeyEvent (keptOpen, keycode, True, CurrentTime);
    XTestFakeKeyEvent (keptOpen, keycode, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent (keptOpen, shift, False, CurrentTime);
    return true;
}
} // namespace

bool typeText (const char* text)
{
    if (keptOpen == nullptr)
        return false;

    bool all = true;
    // Latin-1 characters are their own keysyms.
    for (const char* c = text; *c != '\0'; ++c)
        all = fakeKey ((KeySym) (unsigned char) *c) && all;
    XSync (keptOpen, False);
    return all;
}

bool pressKey (const char* keysymName)
{
    if (keptOpen == nullptr)
        return false;

    const auto keysym = XStringToKeysym (keysymName);
    // A name that XStringToKeysym does not know gives NoSymbol, and nothing is sent.
    const bool sent = keysym != NoSymbol && fakeKey (keysym);
    XSync (keptOpen, False);
    return sent;
}

bool holdAltKey (bool down)
{
    if (keptOpen == nullptr)
        return false;

    const auto keycode = XKeysymToKeycode (keptOpen, XK_Alt_L);
    if (keycode == 0)
        return false;

    // The key stays held until this is called again with down false.
    XTestFakeKeyEvent (keptOpen, keycode, down ? True : False, CurrentTime);
    XSync (keptOpen, False);
    return true;
}
} // namespace tarnello::test
