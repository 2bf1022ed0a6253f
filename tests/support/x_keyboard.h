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
        sync_ = reinterpret_cast<Sync>(::dlsym(x11_, "XSync"));
        translate_ = reinterpret_cast<Translate>(::dlsym(x11_, "XTranslateCoordinates"));
        tree_ = reinterpret_cast<Tree>(::dlsym(x11_, "XQueryTree"));
        free_ = reinterpret_cast<Free>(::dlsym(x11_, "XFree"));
        root_of_ = reinterpret_cast<RootOf>(::dlsym(x11_, "XDefaultRootWindow"));
        input_focus_ = reinterpret_cast<InputFocus>(::dlsym(x11_, "XGetInputFocus"));
        if (!open_ || !close_ || !flush_ || !to_code_ || !key_ || !button_ || !motion_ || !sync_ || !translate_
            || !tree_ || !free_ || !root_of_ || !input_focus_)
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

    // Whether the window `window` (of any program on this display) is the one on top at (x, y)
    // of the screen, as the X server stands once what was asked of it so far is done: its
    // frame, where a window manager put one around it, or the window itself. A window manager
    // takes a closed window's frame away a moment after the window went; a tap meanwhile lands
    // on that frame.
    bool on_top_at(unsigned long window, int x, int y) const
    {
        if (!dpy_)
            return false;
        sync_(dpy_, 0);
        const unsigned long root = root_of_(dpy_);
        int tx = 0, ty = 0;
        unsigned long top = 0;
        if (!translate_(dpy_, root, root, x, y, &tx, &ty, &top) || top == 0)
            return false;
        // The window's ancestor that is a child of the root.
        for (unsigned long w = window;;) {
            unsigned long parent = 0;
            if (!parent_of(w, parent))
                return false;
            if (parent == root || parent == 0)
                return w == top;
            w = parent;
        }
    }

    // Whether the keyboard's focus is in the window `window` (the window itself or one inside it), as
    // the X server stands once what was asked of it so far is done. A window manager gives a new
    // window the focus a moment after it is shown; a key pressed meanwhile goes elsewhere.
    bool focus_within(unsigned long window) const
    {
        if (!dpy_)
            return false;
        sync_(dpy_, 0);
        unsigned long focus = 0;
        int revert = 0;
        input_focus_(dpy_, &focus, &revert);
        const unsigned long root = root_of_(dpy_);
        // None (0) and PointerRoot (1) are no window of a program.
        for (unsigned long w = focus; w > 1 && w != root;) {
            if (w == window)
                return true;
            if (!parent_of(w, w))
                return false;
        }
        return false;
    }

    static constexpr unsigned long kEscape = 0xff1b;
    static constexpr unsigned long kReturn = 0xff0d;

private:
    // The window that holds `window` (0 for the root): false where the server knows no such window.
    bool parent_of(unsigned long window, unsigned long& parent) const
    {
        unsigned long root = 0, above = 0, *children = nullptr;
        unsigned n = 0;
        if (!tree_(dpy_, window, &root, &above, &children, &n))
            return false;
        if (children)
            free_(children);
        parent = above;
        return true;
    }

    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Flush = int (*)(void*);
    using ToCode = unsigned char (*)(void*, unsigned long);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using Sync = int (*)(void*, int);
    using Translate = int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);
    using Tree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    using Free = int (*)(void*);
    using RootOf = unsigned long (*)(void*);
    using InputFocus = int (*)(void*, unsigned long*, int*);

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
    Sync sync_ = nullptr;
    Translate translate_ = nullptr;
    Tree tree_ = nullptr;
    Free free_ = nullptr;
    RootOf root_of_ = nullptr;
    InputFocus input_focus_ = nullptr;
};

} // namespace test_support
