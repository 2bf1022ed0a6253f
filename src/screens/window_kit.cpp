// The pieces of a list window.
#include "screens/window_kit.h"

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/style.h"
#include "runtime/error.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"

namespace screens {

namespace {

// Read afresh at each call, so every window piece uses the current program's base style set.
const osnovkax::StyleSet& style() { return app::proc().program.style.base; }

} // namespace

void begin(WindowFrame& w)
{
    // The caller's work area is saved here. open_register and close_register select it again.
    w.radno = rt::SELECT();
    gui::DC_DOTHOTKEY(180);
}

bool open_register(const std::function<bool()>& open, int radno, const std::string& notice)
{
    // The notice counter is read before the open step. A change afterwards shows that the step
    // itself gave the table-not-available notice. Only then is the window's own notice added.
    const long notices = osnovka::proc().table_notices;
    if (open())
        return true;
    // The caller's area is selected again only on failure. After a successful open, the register's
    // area stays selected.
    rt::SELECT(radno);
    if (osnovka::proc().table_notices != notices)
        osnovka::S_NET(notice);
    return false;
}

void heading(WindowFrame& w, const std::string& text, double row, double col)
{
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCSAYGET);
    e.caption = text;
    e.row = row;
    e.col = col;
    e.font = gui::Font("14.Verdana Bold");
    e.colors = gui::ColorPair{10, gui::kNoColor};
}

void browse_box(WindowFrame& w, double row)
{
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCSTATIC);
    e.id = "oBrowBox";
    e.static_type = gui::StaticType::RecessedBox;
    e.row = row;
    e.col = 2;
    e.width = w.HOR;
    e.height = w.VER;
}

gui::Element& browse(WindowFrame& w, const std::string& alias, int scheme)
{
    // w.alias must be set before any column() call, because a field column copies the alias when
    // it is made. browse therefore comes before the columns.
    w.alias = alias;
    const gui::ColorPair colors = osnovkax::BROWSER_COLOR(scheme);
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCBROWSE);
    e.id = "oBrowse";
    e.parent = "oBrowBox";
    e.row = .1;
    e.col = .5;
    // Offset by .1 and .5 and one cell smaller in each direction, the view sits inside the HOR x
    // VER box.
    e.width = w.HOR - 1;
    e.height = w.VER - 1;
    e.workarea = alias;
    e.font = osnovka::FONT_CODEPAGE(14, "Consolas", 238, true);   // of22
    e.colors = colors;
    // The handler captures w by reference, so w must outlive the dialog. It does while run_window
    // runs in the same window function.
    e.row_change = [&w] { gui::DC_GETREFRESH(w.GetList); };
    return e;
}

void column(WindowFrame& w, const Column& c)
{
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCBROWSECOL);
    e.parent = "oBrowse";
    e.caption = c.caption;
    e.width = c.width;
    e.tooltip = c.tooltip;
    // An empty message falls back to the tooltip in the status line.
    e.message = c.message.empty() ? c.tooltip : c.message;
    e.font = c.font;
    // A computed `value` wins over `field`. Otherwise the alias and field are copied into the
    // getter, so a later change to w.alias does not move this column.
    if (c.value) {
        e.link.get = c.value;
    } else {
        const std::string alias = w.alias;
        const std::string field = c.field;
        e.link.get = [alias, field] { return rt::FIELDGET(alias, field); };
    }
}

void toolbar(WindowFrame& w, const std::string& id, double row, int buttons)
{
    // The toolbar's width is shared evenly among its buttons. With the default HOR 85 and 5
    // buttons, BS is 17.
    w.BS = w.HOR / buttons;
    w.toolbar_id = id;
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCTOOLBAR);
    e.id = id;
    e.row = row;
    e.col = 2;
    e.width = w.HOR;
    e.height = 3;
    e.button_width = w.BS;
    e.button_height = 3;
}

gui::Element& button(WindowFrame& w, const std::string& caption, const std::string& message, gui::Action action,
                     gui::Dyn<bool> when)
{
    // Uses toolbar_id and BS from the last toolbar() call, so toolbar() must be called first.
    gui::Element& e = toolbar_button(w.GetList, w.toolbar_id, caption, style().of3, style().aCUR);
    style_colors(e, style());
    // The size is set after toolbar_button, which leaves the toolbar's own button size.
    e.width = w.BS;
    e.height = 3;
    e.message = message;
    e.action = std::move(action);
    e.when = std::move(when);
    return e;
}

gui::Element& push_button(WindowFrame& w, const std::string& caption, double row, double col, double width,
                          double height, const std::string& message, gui::Action action)
{
    // Calls the list-level push_button with its default kind, Large.
    gui::Element& e = push_button(w.GetList, caption, {row, col, width, height}, style().of3, style().aCUR);
    style_colors(e, style());
    e.message = message;
    e.action = std::move(action);
    return e;
}

gui::Action then_refresh(WindowFrame& w, std::function<void()> op)
{
    // `op` is moved into the action and w is taken by reference. The refresh and the focus move
    // run only after `op` returns.
    return [&w, op = std::move(op)] {
        op();
        gui::DC_GETREFRESH(w.GetList);
        gui::SET_FOCUS(w.oBrowse());
    };
}

gui::Action then_refresh_or_close(WindowFrame& w, std::function<bool()> op)
{
    return [&w, op = std::move(op)] {
        // When `op` gives false, the window closes and the refresh is skipped.
        if (!op()) {
            close_window(w);
            return;
        }
        gui::DC_GETREFRESH(w.GetList);
        gui::SET_FOCUS(w.oBrowse());
    };
}

gui::Action then_repaint(WindowFrame& w, std::function<void()> op)
{
    return [&w, op = std::move(op)] {
        op();
        // Repaints only the view's rows, without the whole-dialog refresh that then_refresh does.
        gui::BROWSE_REFRESHALL(w.oBrowse());
    };
}

void close_window(WindowFrame& w)
{
    gui::DC_READGUIEVENT(gui::DCGUI_EXIT, w.GetList);
}

void hot_key(WindowFrame& w, int code, gui::Action action)
{
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCHOTKEY);
    e.key = code;
    e.action = std::move(action);
}

void help_key(WindowFrame& w, std::function<void()> help)
{
    hot_key(w, gui::K_F1, std::move(help));
}

void print_key(WindowFrame& w, std::function<void()> print)
{
    hot_key(w, gui::K_F3, std::move(print));
}

void status_line(WindowFrame& w, double row)
{
    gui::Element& e = gui::DC_GETTEMPLATE(w.GetList, gui::DCMESSAGEBOX);
    e.id = "oMsgBox";
    e.row = row;
    e.col = 2;
    e.width = w.HOR;
    e.height = 2;
    e.font = style().of4;
    e.colors = gui::ColorPair{12, gui::kNoColor};
}

DialogFonts helv_fonts() { return {gui::Font("8.Helv"), gui::Font("8.Helv Bold")}; }

void run_window(WindowFrame& w, gui::Dyn<std::string> title, const DialogFonts& fonts)
{
    // The Esc key is appended before the dialog runs, so it is part of the list the dialog reads.
    hot_key(w, gui::K_ESC, [&w] { close_window(w); });
    gui::DialogOptions options;
    options.title = std::move(title);
    options.font = fonts.font;
    options.label_font = fonts.label_font;
    options.background = gui::rgb(255, 225, 121);   // co18
    options.focus = "oBrowse";
    options.grow_lists = true;
    run_dialog(w.GetList, options);
}

void close_register(WindowFrame& w, bool all)
{
    try {
        // With `all`, every table is closed. Otherwise only SIFARNIK1 is closed, and only when it
        // can be selected.
        if (all)
            rt::DBCLOSEALL();
        else if (rt::SELECT("SIFARNIK1"))
            rt::DBCLOSEAREA();
    } catch (const rt::Error& e) {
        // A runtime error while closing is shown in a box instead of being passed on.
        osnovka::C__GRESKA(std::string("LISTA NIJE ISPRAVNO ZATVORENA;") + e.what()
                               + ";Proverite podatke liste kada je ponovo otvorite.",
                           "STOP", "", "G3");
    }
    // Runs after both the normal path and the error path, so the caller's area is always selected
    // again.
    rt::SELECT(w.radno);
}

std::string count_text(const std::string& alias)
{
    const int area = rt::AREA(alias);
    // Work area 0 means the alias is not open. "0" is returned without selecting anything.
    if (area == 0)
        return "0";
    // The keeper is made before SELECT(area), so it guards the caller's current selection.
    rt::AreaKeeper keep;
    rt::SELECT(area);
    return std::to_string(rt::RECCOUNT());
}

} // namespace screens
