/*
 * Reports the Caps Lock state through a replaceable reader, which by default asks the X server for
 * a keyboard indicator. An unknown state is an empty optional, so callers can tell it from "off".
 */
#include "framework/CapsLock.h"

#include <QGuiApplication>

#include <utility>

#ifdef ZANDREL_HAVE_XKB
#include <X11/XKBlib.h>
#endif

namespace {

std::optional<bool> ReadIndicator() {
#ifdef ZANDREL_HAVE_XKB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return std::nullopt;
    // Xlib sets the extension up on first use; reading an indicator is no such use.
    static const bool bXkb = [pDisplay] {
        // The version numbers are passed both ways: the library's go in and the server's come
        // back. The answer is kept for the life of the process.
        int nOpcode = 0, nEvent = 0, nError = 0, nMajor = XkbMajorVersion, nMinor = XkbMinorVersion;
        return XkbQueryExtension(pDisplay, &nOpcode, &nEvent, &nError, &nMajor, &nMinor) != False;
    }();
    if (!bXkb)
        return std::nullopt;
    // By its name: the indicator's number differs between keyboard maps.
    static const Atom caps = XInternAtom(pDisplay, "Caps Lock", False);
    Bool bOn = False;
    if (!XkbGetNamedIndicator(pDisplay, caps, nullptr, &bOn, nullptr, nullptr))
        return std::nullopt;
    return bOn != False;
#else
    return std::nullopt;
#endif
}

ZCapsLockReader& Reader() {
    static ZCapsLockReader s_reader = ReadIndicator;
    return s_reader;
}

} // namespace

std::optional<bool> CapsLockOn() {
    return Reader() ? Reader()() : std::nullopt;
}

ZCapsLockReader SetCapsLockReader(ZCapsLockReader fn) {
    // An empty function brings the default reader back, and the previous reader is returned so
    // that it can be reinstalled.
    return std::exchange(Reader(), fn ? std::move(fn) : ZCapsLockReader(ReadIndicator));
}
