// The dialog reader and the calls that act on open dialogs.
#include "platform/gui/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/gui/interaction.h"
#include "platform/gui/keys.h"
#include "platform/gui/pack.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace gui {

namespace {

// Keeps the dialog on the stack of open dialogs while it runs, also when an action
// throws through it.
struct OpenGuard {
    OpenDialog& dialog;
    explicit OpenGuard(OpenDialog& d) : dialog(d) { pack().open.push_back(&d); }
    ~OpenGuard()
    {
        // Marked before leaving the stack, so anything still holding this OpenDialog sees it
        // ended, also when run_dialog throws.
        dialog.closed = true;
        auto& open = pack().open;
        for (auto it = open.begin(); it != open.end(); ++it)
            if (*it == &dialog) {
                open.erase(it);
                break;
            }
        // The stack is one shorter now, so typing-window watches registered at this depth fire
        // here (see typing_window_may_have_closed).
        typing_window_may_have_closed();
    }
};

// Looks only among the open dialogs, so a Window handle of a dialog that has closed finds nothing
// and its callers do nothing or give an empty geometry.
OpenDialog* dialog_by_serial(int serial)
{
    for (OpenDialog* d : pack().open)
        if (d->serial == serial)
            return d;
    return nullptr;
}

// The open dialog and the index of the element an ObjectRef names; {nullptr, -1}
// when the dialog is not open or has no such element.
std::pair<OpenDialog*, int> resolve(const ObjectRef& ref)
{
    // Both lookups must succeed; a ref whose list has no open dialog, or whose id names no
    // element, yields {nullptr, -1} and every caller then does nothing.
    if (!ref.list)
        return {nullptr, -1};
    OpenDialog* d = find_open_dialog(*ref.list);
    if (!d)
        return {nullptr, -1};
    int i = find_element(*d, ref.id);
    return {i < 0 ? nullptr : d, i};
}

// Reads the rows of a table view again, then moves to the last row when to_last.
void reload_browse(const ObjectRef& browse, bool to_last)
{
    auto [d, i] = resolve(browse);
    if (!d)
        return;
    const RowSource& rows = rows_of(*d, i);
    // A row source without a reload function is only re-shown, not re-read.
    if (rows.reload)
        rows.reload();
    if (to_last) {
        // Rows are counted from 1, so with 5 rows go_to(5) lands on the last one; an empty table
        // is not moved.
        long count = rows.count();
        if (count > 0)
            rows.go_to(count);
    }
    // The backend is told even when nothing moved, so a reload alone is shown too.
    current_backend().browse_changed(*d, i);
}

} // namespace

bool DC_READGUI(GetList& list, const DialogOptions& options)
{
    OpenDialog dialog;
    // The serial is taken before anything else, so it is never shared by two dialogs, even nested
    // ones; Window handles carry it.
    dialog.serial = ++pack().serial;
    dialog.list = &list;
    dialog.options = options;
    dialog.geometry = options.geometry;
    // The work area current at the start is kept, for the dialog's own loop to go back to (see
    // ActionArea).
    dialog.area = rt::SELECT();
    // The first evaluation runs before the guard pushes the dialog, so an error here leaves no
    // dialog on the stack.
    evaluate_dialog(dialog, true);
    OpenGuard guard(dialog);
    // The caller gets the handle before the window runs, so its actions can already move or
    // measure it.
    if (options.window)
        *options.window = Window{dialog.serial};
    window_lays_out();
    current_backend().run_dialog(dialog);
    // True only when DCGUI_EXIT was raised through DC_READGUIEVENT; closing by the window's own
    // close button returns false.
    return dialog.close_requested;
}

void DC_READGUIEVENT(int event, GetList& list)
{
    // Every other event is ignored.
    if (event != DCGUI_EXIT)
        return;
    // The innermost dialog of the list is closed; an outer one of the same list stays open.
    OpenDialog* d = find_open_dialog(list);
    if (!d)
        return;
    d->close_requested = true;
    current_backend().close(*d);
}

// Only the list and the id are kept; each call resolves them anew, so a ref made before the dialog
// opens works once it is open.
ObjectRef object(GetList& list, const std::string& id)
{
    return ObjectRef{&list, id};
}

void DC_GETREFRESH(GetList& list)
{
    OpenDialog* d = find_open_dialog(list);
    if (!d)
        return;
    // false: a refresh, not the first evaluation; -1 tells the backend to show every element
    // again.
    evaluate_dialog(*d, false);
    current_backend().refresh(*d, -1);
}

void DC_GETREFRESH(const ObjectRef& element)
{
    auto [d, i] = resolve(element);
    if (!d)
        return;
    evaluate_element(*d, i, false);
    current_backend().refresh(*d, i);
}

void DC_GETREFRESH(const std::string& id)
{
    const auto& open = pack().open;
    // Innermost dialog first; only the first dialog with an element of that id is refreshed, even
    // when outer ones have one too.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        int i = find_element(**it, id);
        if (i >= 0) {
            evaluate_element(**it, i, false);
            current_backend().refresh(**it, i);
            return;
        }
    }
}

void DC_READVAR(const ObjectRef& element)
{
    auto [d, i] = resolve(element);
    if (!d)
        return;
    const Element& e = (*d->list)[static_cast<std::size_t>(i)];
    // An element without a linked variable keeps its state only on the screen.
    if (e.link.empty())
        return;
    // Only check boxes and radio buttons are copied back. An unchecked radio button writes
    // nothing, so the variable keeps the value of the checked one in its group.
    if (e.kind == DCCHECKBOX)
        e.link.set(rt::Value{d->state[static_cast<std::size_t>(i)].checked});
    else if (e.kind == DCRADIOBUTTON && d->state[static_cast<std::size_t>(i)].checked)
        e.link.set(rt::Value{e.radio_value});
}

rt::Date DC_POPDATE(const rt::Date& start)
{
    return current_backend().pop_date(start);
}

void DC_GETPOPUPCAPTION(const Font& font, const std::string& caption)
{
    // Only stored in the pack; nothing is shown by this call.
    pack().popup_font = font;
    pack().popup_caption = caption;
}

namespace {

// "https://...", "file://...", "mailto:...": a scheme of letters before "://" (or mailto:).
bool is_address(const std::string& target)
{
    std::size_t colon = target.find("://");
    // mailto: is tested first and needs no "://".
    if (target.rfind("mailto:", 0) == 0)
        return true;
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(target[i])))
            return false;
    return true;
}

// The media type of a file the programs open with the system's viewer, by its extension;
// empty for any other kind (then the opener alone decides).
std::string media_type(const std::filesystem::path& file)
{
    // The extension is lowercased first, so "A.PDF" counts as a PDF.
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".pdf")
        return "application/pdf";
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    return "";
}

// The folders of an XDG path list variable, or the fallback when it is unset or empty.
std::vector<std::filesystem::path> folders_of(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    const std::string list = value && *value ? value : fallback;
    std::vector<std::filesystem::path> out;
    // `at` may equal the size, so a last folder without a trailing colon is still taken. For
    // "/usr/bin:/bin": colon 8 gives "/usr/bin", then from 9 no colon is found (the size, 13) and
    // "/bin" is taken, then `at` is 14 and the loop ends.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t colon = std::min(list.find(':', at), list.size());
        // Empty entries, as in "a::b" or an empty fallback, add no folder.
        if (colon > at)
            out.emplace_back(list.substr(at, colon - at));
        at = colon + 1;
    }
    return out;
}

bool on_path(const std::string& program)
{
    // A folder counts only when the program there is executable by this process.
    for (const std::filesystem::path& folder : folders_of("PATH", "/usr/local/bin:/usr/bin:/bin"))
        if (::access((folder / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Whether an installed application (its .desktop entry in the XDG data folders) says it
// opens files of the media type.
bool application_for(const std::string& type)
{
    const char* home = std::getenv("HOME");
    // The user's own data folder comes first; with HOME unset its fallback is empty and only the
    // system folders are searched.
    std::vector<std::filesystem::path> folders =
        folders_of("XDG_DATA_HOME", home ? std::string(home) + "/.local/share" : "");
    for (const std::filesystem::path& f : folders_of("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.push_back(f);
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        // The error code makes a missing applications folder end only its own loop; subfolders are
        // not entered.
        for (std::filesystem::directory_iterator it(folder / "applications", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() != ".desktop")
                continue;
            std::ifstream in(it->path());
            for (std::string line; std::getline(in, line);)
                if (line.rfind("MimeType=", 0) == 0 && (";" + line.substr(9) + ";").find(";" + type + ";") != std::string::npos)
                    return true;
        }
    }
    return false;
}

// Why the file cannot be opened here, as the lines under its name; empty when a program
// of this machine opens it.
std::vector<std::string> why_not_opened(const std::filesystem::path& file)
{
    std::error_code ec;
    // Checked in order: the file exists, xdg-open is on PATH, and for a known media type an
    // installed application claims it. A file of any other type needs only xdg-open.
    if (!std::filesystem::is_regular_file(file, ec))
        return {"Fajl ne postoji."};
    const std::string type = media_type(file);
    // The viewer is named in the install hint only for a known media type.
    const std::string viewer = type == "application/pdf" ? "mupdf" : "feh";
    if (!on_path("xdg-open"))
        return {"Na ovom računaru nema programa koji otvara fajlove (xdg-open).",
                "Instalirati: apt-get install xdg-utils" + (type.empty() ? "" : " " + viewer)};
    if (!type.empty() && !application_for(type))
        return {"Na ovom računaru nema programa koji otvara ovakav fajl (" + type + ").",
                "Instalirati: apt-get install " + viewer};
    return {};
}

void cannot_open(const std::string& target, const std::vector<std::string>& why)
{
    Box box;
    box.kind = BoxKind::Error;
    box.title = "STOP";
    box.lines = {"Ne mogu da otvorim:", target};
    box.lines.insert(box.lines.end(), why.begin(), why.end());
    // Shown through show_box, so it counts among the open boxes while it stands.
    show_box(box);
}

} // namespace

void DC_SPAWNURL(const std::string& target)
{
    // Addresses go to the backend as they are; everything else is taken for a file.
    if (is_address(target)) {
        current_backend().spawn_url(target);
        return;
    }
    std::filesystem::path file = rt::resolve_path(target);
    // An empty resolved path is taken as failure, and the runtime's last error text is given as
    // the reason.
    if (file.empty()) {
        cannot_open(target, {rt::last_error()});
        return;
    }
    if (const std::vector<std::string> why = why_not_opened(file); !why.empty()) {
        cannot_open(target, why);
        return;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // The absolute path is handed on when it can be made; otherwise the resolved path as it is.
    current_backend().spawn_url((ec ? file : absolute).string());
}

int DC_ICONDEFAULT(int icon)
{
    // The previous value is returned, so a caller can set its own and restore it afterwards; the
    // same goes for DC_DOTHOTKEY.
    int previous = pack().icon;
    pack().icon = icon;
    return previous;
}

int DC_DOTHOTKEY(int key)
{
    int previous = pack().console_key;
    pack().console_key = key;
    return previous;
}

void CLEAR_TYPEAHEAD()
{
    current_backend().clear_typeahead();
}

void TONE(double frequency)
{
    current_backend().tone(frequency);
}

void BROWSE_REFRESHALL(const ObjectRef& browse)
{
    reload_browse(browse, false);
}

void BROWSE_GOBOTTOM(const ObjectRef& browse)
{
    reload_browse(browse, true);
}

void POST_KEY(const ObjectRef& element, int key)
{
    auto [d, i] = resolve(element);
    if (!d)
        return;
    const Element& e = (*d->list)[static_cast<std::size_t>(i)];
    // Ctrl+PgDn on a table view is handled here as re-reading its rows and going to the last row;
    // any other key goes to the dialog as a whole, not to this element.
    if (e.kind == DCBROWSE && key == K_CTRL_PGDN)
        BROWSE_GOBOTTOM(element);
    else
        dispatch_key(*d, key);
}

void SET_FOCUS(const ObjectRef& element)
{
    auto [d, i] = resolve(element);
    if (d)
        current_backend().focus(*d, i);
}

namespace {

// The shown state of element i, with room made for elements added to the list since the
// dialog last evaluated it.
ElementState& state_at(OpenDialog& d, int i)
{
    // Elements added to the list since the last evaluation get a default state, so `i` (already
    // checked against the list by resolve) stays in range.
    if (d.state.size() < d.list->size())
        d.state.resize(d.list->size());
    return d.state[static_cast<std::size_t>(i)];
}

} // namespace

void SET_CAPTION(const ObjectRef& element, const std::string& caption)
{
    auto [d, i] = resolve(element);
    if (!d)
        return;
    // Only this element is shown again; the dialog is not re-evaluated.
    state_at(*d, i).caption = caption;
    current_backend().refresh(*d, i);
}

void SET_FONT(const ObjectRef& element, const Font& font)
{
    auto [d, i] = resolve(element);
    if (!d)
        return;
    state_at(*d, i).font = font;
    current_backend().refresh(*d, i);
}

Window current_window()
{
    const auto& open = pack().open;
    // The innermost open dialog, or an empty handle when none is open.
    return open.empty() ? Window{} : Window{open.back()->serial};
}

Geometry window_geometry(Window window)
{
    OpenDialog* d = dialog_by_serial(window.serial);
    return d ? d->geometry : Geometry{};
}

void set_window_geometry(Window window, const Geometry& geometry)
{
    OpenDialog* d = dialog_by_serial(window.serial);
    if (!d)
        return;
    d->geometry = geometry;
    // The stored geometry changes first, so window_geometry answers the new value even before the
    // backend has moved the window.
    current_backend().set_geometry(*d, geometry);
}

Geometry desktop_free_area()
{
    return current_backend().free_area();
}

void set_keyboard_area(const Geometry& area)
{
    pack().keyboard = area;
}

Geometry keyboard_area()
{
    return pack().keyboard;
}

Geometry window_free_area()
{
    // With no keyboard area, or no screen, this is the whole free desktop.
    return area_beside(desktop_free_area(), pack().keyboard);
}

Geometry area_beside(const Geometry& free, const Geometry& k)
{
    // An empty free area or keyboard leaves the free area as it is.
    if (free.width <= 0 || free.height <= 0 || k.width <= 0 || k.height <= 0)
        return free;
    const int top = std::max(free.y, k.y), bottom = std::min(free.y + free.height, k.y + k.height);
    const int left = std::max(free.x, k.x), right = std::min(free.x + free.width, k.x + k.width);
    if (top >= bottom || left >= right)
        return free;   // the keyboard is off the free area
    // The largest of the parts above, below, left and right of it.
    const Geometry parts[] = {
        {free.x, free.y, free.width, top - free.y},
        {free.x, bottom, free.width, free.y + free.height - bottom},
        {free.x, free.y, left - free.x, free.height},
        {right, free.y, free.x + free.width - right, free.height},
    };
    const Geometry* largest = &parts[0];
    for (const Geometry& part : parts)
        if (part.width * part.height > largest->width * largest->height)
            largest = &part;
    return *largest;
}

void when_window_opens(std::function<void()> opened)
{
    // One hook per pack: each call replaces the one before. The same holds for the other when_
    // setters, and an empty function makes the matching call do nothing.
    pack().window_opens = std::move(opened);
}

void window_opened()
{
    if (pack().window_opens)
        pack().window_opens();
}

void when_window_lays_out(std::function<void()> lays_out)
{
    pack().window_lays_out = std::move(lays_out);
}

void window_lays_out()
{
    if (pack().window_lays_out)
        pack().window_lays_out();
}

void when_field_focused(std::function<void()> focused)
{
    pack().field_focused = std::move(focused);
}

void field_focused()
{
    if (pack().field_focused)
        pack().field_focused();
}

void move_current_window(int x, int y)
{
    const auto& open = pack().open;
    if (open.empty())
        return;
    OpenDialog& d = *open.back();
    // The size is taken from where the window stands now, not from the stored geometry, so only
    // the frame's corner moves.
    const Geometry now = current_backend().window_place(d);
    const Geometry moved{x, y, now.width, now.height};
    d.geometry = moved;
    current_backend().set_geometry(d, moved);
}

bool when_process_ends(int pid, std::function<void()> ended)
{
    return current_backend().watch_process(pid, std::move(ended));
}

Geometry typing_field_geometry()
{
    const auto& open = pack().open;
    // No geometry when no dialog is open or its innermost one has had no edit field focused yet.
    if (open.empty() || open.back()->typing < 0)
        return Geometry{0, 0, 0, 0};
    return current_backend().element_geometry(*open.back(), open.back()->typing);
}

void focus_typing_field()
{
    // An open box asking for text takes the focus before any dialog beneath it.
    if (current_backend().focus_open_box())
        return;
    const auto& open = pack().open;
    if (open.empty())
        return;
    OpenDialog& d = *open.back();
    // The control the focus moved to after the field comes first; otherwise the field last typed
    // into.
    const int at = d.focused >= 0 ? d.focused : d.typing;
    if (at >= 0)
        current_backend().focus(d, at);
}

namespace {

// An element the operator taps or types into.
bool is_tapped(const Element& e)
{
    switch (e.kind) {
    case DCPUSHBUTTON:
    case DCPUSHBUTTONXP:
    case DCADDBUTTON:
    case DCADDBUTTONXP:
    case DCCHECKBOX:
    case DCRADIOBUTTON:
    case DCBROWSE:
        return true;
    default:
        return is_edit_field(e);
    }
}

// A control or label that can belong to another control on the screen: its caption, its
// keypad, the name it shows (not a table view, a frame or a toolbar, which stand for
// themselves).
bool may_belong(const Element& e)
{
    switch (e.kind) {
    case DCSAYGET:
    case DCGET:
    case DCPUSHBUTTON:
    case DCPUSHBUTTONXP:
    case DCCHECKBOX:
    case DCRADIOBUTTON:
        return true;
    default:
        return false;
    }
}

Geometry united(const Geometry& a, const Geometry& b)
{
    // An empty rectangle adds nothing. E.g. {0,0,10,10} with {20,5,10,10} gives {0,0,30,15}.
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return Geometry{left, top, right - left, bottom - top};
}

bool inside(const Geometry& inner, const Geometry& outer)
{
    // Edges may touch: a rectangle equal to the outer one is inside it.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// `at` with what belongs to it among `shown`: what stands on its row (reaches into it
// from top to bottom: its caption beside it) and what stands right under it, within its
// width and no further down than its own height (its keypad, the name it shows).
Geometry with_its_own(const Geometry& at, const std::vector<Geometry>& shown)
{
    if (at.width <= 0 || at.height <= 0)
        return at;
    Geometry own = at;
    const int bottom = at.y + at.height;
    for (const Geometry& g : shown) {
        // On its row: any vertical overlap with the field. Under it: starting between its bottom
        // and one field-height lower, overlapping it horizontally. E.g. a field {100,50,80,20}, a
        // label {10,55,60,15} and a name {100,75,150,20} give {10,50,240,45}.
        const bool on_row = g.y < bottom && at.y < g.y + g.height;
        const bool under = g.y >= bottom && g.y <= bottom + at.height && g.x < at.x + at.width && at.x < g.x + g.width;
        if (on_row || under)
            own = united(own, g);
    }
    return own;
}

} // namespace

TypingPlace typing_place()
{
    TypingPlace place;
    // While a text box is open, only its own places are filled in, and the dialogs beneath are not
    // looked at.
    if (current_backend().open_box(place)) {
        place.box = true;
        return place;
    }
    const auto& open = pack().open;
    if (open.empty())
        return place;
    OpenDialog& d = *open.back();
    place.window = current_backend().window_place(d);
    // The field typed into, or the control the focus moved to after it.
    int typed_at = d.focused >= 0 ? d.focused : d.typing;
    if (typed_at >= 0)
        place.field = current_backend().element_geometry(d, typed_at);
    for (std::size_t i = 0; d.list && i < d.list->size(); ++i) {
        // The first element marked as the way out; later ones are not looked at.
        if ((*d.list)[i].way_out) {
            place.way_out = current_backend().element_geometry(d, static_cast<int>(i));
            break;
        }
    }
    // When the list has grown since the last evaluation, the states no longer match it and no
    // element is scanned, so the field, taps and next place stay as found above.
    const std::size_t shown = d.list && d.state.size() == d.list->size() ? d.list->size() : 0;
    bool edit_fields = false;
    // The field typed into (or, none yet, the first shown one) and the shown ones after it;
    // what may belong to them.
    std::vector<std::pair<int, Geometry>> later;
    std::vector<Geometry> belonging;
    for (std::size_t i = 0; i < shown; ++i) {
        const int index = static_cast<int>(i);
        const bool edit = is_edit_field((*d.list)[i]);
        edit_fields = edit_fields || edit;
        if (may_belong((*d.list)[i]) && !is_hidden(d, index)) {
            const Geometry at = current_backend().element_geometry(d, index);
            if (at.width > 0 && at.height > 0)
                belonging.push_back(at);
        }
        if (edit && !is_hidden(d, index)) {
            const Geometry at = current_backend().element_geometry(d, index);
            if (at.width > 0 && at.height > 0) {
                // With no field typed into yet, the first shown edit field becomes the field; only
                // edit fields after it can be the next one.
                if (typed_at < 0) {
                    typed_at = index;
                    place.field = at;
                } else if (index > typed_at) {
                    later.emplace_back(index, at);
                }
            }
        }
        // Taps are the shown, enabled buttons, check boxes, radio buttons, table views and edit
        // fields with a place on the screen.
        if (!is_tapped((*d.list)[i]) || is_hidden(d, index) || !is_enabled(d, index))
            continue;
        const Geometry at = current_backend().element_geometry(d, index);
        if (at.width > 0 && at.height > 0)
            place.taps.push_back(at);
    }
    place.field_own = with_its_own(place.field, belonging);
    // The field typed into next: the first after it that is not its own (the name shown
    // under a code is typed with the code).
    for (const auto& [index, at] : later) {
        // An edit field lying inside the field's own area is skipped, so the next place is the
        // first edit field after it that stands elsewhere.
        if (index > typed_at && !inside(at, place.field_own)) {
            place.next = at;
            break;
        }
    }
    place.next_own = with_its_own(place.next, belonging);
    // Both stay false when the dialog has no edit field; otherwise the dialog-wide protection
    // chooses one.
    place.typed = edit_fields && !d.protect;
    place.read_only = edit_fields && d.protect;
    return place;
}

void move_open_box(int x, int y)
{
    current_backend().move_open_box(x, y);
}

std::size_t when_typing_window_closes(std::function<void()> closed)
{
    Pack& p = pack();
    TypingPlace place;
    Pack::TypingWatch watch;
    // The watch stands for the innermost typing window: an open text box (depth = open boxes) or,
    // failing that, the innermost dialog (depth = open dialogs). With neither, nothing is
    // registered and only the current count is returned.
    if (current_backend().open_box(place))
        watch = Pack::TypingWatch{std::move(closed), true, static_cast<std::size_t>(p.open_boxes)};
    else if (!p.open.empty())
        watch = Pack::TypingWatch{std::move(closed), false, p.open.size()};
    else
        return p.typing_watch.size();
    std::vector<Pack::TypingWatch>& watches = p.typing_watch;
    const auto same = std::find_if(watches.begin(), watches.end(), [&watch](const Pack::TypingWatch& w) {
        return w.box == watch.box && w.depth == watch.depth;
    });
    // A watch of the same kind and depth is replaced, and every watch registered after it is
    // dropped as well, so each window has at most one.
    watches.erase(same, watches.end());
    watches.push_back(std::move(watch));
    return watches.size();
}

void typing_window_may_have_closed()
{
    // Innermost first; a watch run may watch the window beneath anew.
    for (;;) {
        std::vector<Pack::TypingWatch>& watches = pack().typing_watch;
        const auto closed = std::find_if(watches.rbegin(), watches.rend(), [](const Pack::TypingWatch& w) {
            // A window has closed once the count of its kind is below the depth it was watched at:
            // a dialog watch at depth 2 fires when one dialog is left.
            const std::size_t now = w.box ? static_cast<std::size_t>(pack().open_boxes) : pack().open.size();
            return now < w.depth;
        });
        if (closed == watches.rend())
            return;
        // The watch is taken off before its function runs, so a run that watches again, or calls
        // this again, does not find the same watch.
        const std::function<void()> run = std::move(closed->closed);
        // std::next(closed).base() is the forward iterator of the element `closed` points at.
        watches.erase(std::next(closed).base());
        // The loop goes on until no watch fires, so windows that closed together each fire,
        // innermost first.
        if (run)
            run();
    }
}

void room_wanted(const Geometry& size)
{
    if (pack().room_wanted)
        pack().room_wanted(size);
}

void room_given_back()
{
    if (pack().room_given_back)
        pack().room_given_back();
}

void when_room_wanted(std::function<void(const Geometry&)> wanted, std::function<void()> given_back)
{
    pack().room_wanted = std::move(wanted);
    pack().room_given_back = std::move(given_back);
}

} // namespace gui
