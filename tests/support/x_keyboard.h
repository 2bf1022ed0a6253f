#pragma once
// A keyboard and a pointer on an X display, as a person (or a barcode scanner) uses them: key
// presses and clicks go to the X server (XTest), which hands them to whichever window has the
// keyboard or stands under the pointer, with the focus changes that follow. libX11 and libXtst
// are loaded when used; usable() is false where either is missing or the display cannot be
// reached.
#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace test_support {

class XKeyboard {
public:
    // On `display` ("" : the DISPLAY of the environment).
    explicit XKeyboard(const std::string& display = "")
    {
        x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<Open>(::dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<Close>(::dlsym(x11_, "XCloseDisplay"));
        flush_ = reinterpret_cast<Flush>(::dlsym(x11_, "XFlush"));
        to_code_ = reinterpret_cast<ToCode>(::dlsym(x11_, "XKeysymToKeycode"));
        key_ = reinterpret_cast<FakeKey>(::dlsym(xtst_, "XTestFakeKeyEvent"));
        button_ = reinterpret_cast<FakeButton>(::dlsym(xtst_, "XTestFakeButtonEvent"));
        motion_ = reinterpret_cast<FakeMotion>(::dlsym(xtst_, "XTestFakeMotionEvent"));
        if (!open_ || !close_ || !flush_ || !to_code_ || !key_ || !button_ || !motion_)
            return;
        const char* env = std::getenv("DISPLAY");
        const std::string name = display.empty() ? (env ? env : "") : display;
        if (!name.empty())
            dpy_ = open_(name.c_str());
    }
    ~XKeyboard()
    {
        if (dpy_)
            close_(dpy_);
        if (xtst_)
            ::dlclose(xtst_);
        if (x11_)
            ::dlclose(x11_);
    }
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool usable() const { return dpy_ != nullptr; }

    // Presses and lets go of a key by its keysym (0xff1b Escape, 0xff0d Return, '0'..'9').
    void press(unsigned long keysym) const
    {
        if (!dpy_)
            return;
        const unsigned code = to_code_(dpy_, keysym);
        key_(dpy_, code, 1, 0);
        key_(dpy_, code, 0, 0);
        flush_(dpy_);
    }
    // Types digits and capitals, then Return when `enter` (as a scanner ends a barcode).
    void type(const std::string& text, bool enter) const
    {
        for (char c : text)
            press(static_cast<unsigned char>(c));
        if (enter)
            press(kReturn);
    }
    // Moves the pointer to (x, y) of the screen and clicks the left button there.
    void click(int x, int y) const
    {
        if (!dpy_)
            return;
        motion_(dpy_, -1, x, y, 0);
        button_(dpy_, 1, 1, 0);
        button_(dpy_, 1, 0, 0);
        flush_(dpy_);
    }

    static constexpr unsigned long kEscape = 0xff1b;
    static constexpr unsigned long kReturn = 0xff0d;

private:
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Flush = int (*)(void*);
    using ToCode = unsigned char (*)(void*, unsigned long);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* dpy_ = nullptr;
    Open open_ = nullptr;
    Close close_ = nullptr;
    Flush flush_ = nullptr;
    ToCode to_code_ = nullptr;
    FakeKey key_ = nullptr;
    FakeButton button_ = nullptr;
    FakeMotion motion_ = nullptr;
};

} // namespace test_support
