/*
 * Builds the main window's change-mode panel. SHIFT_PANEL resets the panel's flags and colours and
 * appends two overlapping frames. It then adds a row of date, crew-group and three shift buttons,
 * a row of four machine buttons and a row of four work-order buttons, all children of oBOX1.
 * Captions, colours and enable rules given as lambdas are read again on each refresh. The date and
 * group actions therefore switch to shift mode just by changing flags and refreshing. Choosing a
 * shift, a work order or an accepted machine sets xIZLAZ and closes the window.
 */
#include "mainwindow/shift_panel.h"

#include "app/process.h"
#include "mainwindow/process.h"
#include "platform/gui/dialog.h"
#include "runtime/date.h"
#include "shifts/shift_choice.h"
#include "shifts/shift_dialogs.h"

namespace mainwindow {

namespace {

// Values 1 to 3 give mas1 to mas3, and any other value gives mas4. The returned reference points
// into the shared working context.
const std::string& machine_caption(int n)
{
    const app::WorkingContext& ctx = app::proc().ctx;
    switch (n) {
    case 1: return ctx.mas1;
    case 2: return ctx.mas2;
    case 3: return ctx.mas3;
    default: return ctx.mas4;
    }
}

// One of the two frames over the same area; which one shows depends on the mode.
gui::Element& frame(gui::GetList& GetList, const WindowLayout& layout, const char* id)
{
    // The frame is placed at layout.x, layout.y + 2 with size HOR by VER, so SHIFT_PANEL must set
    // HOR and VER before calling frames.
    gui::Element& box = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    box.static_type = gui::StaticType::GroupBox;
    box.row = layout.x;
    box.col = layout.y + 2;
    box.width = layout.HOR;
    box.height = layout.VER;
    box.id = id;
    return box;
}

void frames(gui::GetList& GetList, const WindowLayout& layout)
{
    // The two hide rules are opposite, so exactly one frame shows: oBOX1 outside ticket-entry
    // mode, oBOX2 inside it.
    frame(GetList, layout, "oBOX1").hide = [] { return app::proc().program.kuponi___ON; };
    gui::Element& box2 = frame(GetList, layout, "oBOX2");
    box2.colors = gui::ColorPair{10, gui::kNoColor};
    box2.hide = [] { return !app::proc().program.kuponi___ON; };
}

// A touch button of height 4 in the change-mode frame, in the style's base font.
gui::Element& panel_button(gui::GetList& GetList, const app::ProgramStyle& style, double row, double col, double width)
{
    gui::Element& button = touch_button(GetList, style, {}, {row, col, width, 4}, style.base.of1);
    button.parent = "oBOX1";
    return button;
}

constexpr gui::Color kChanged = 3;   // palette colour of a panel button whose value changed

void shift_row(gui::GetList& GetList, const WindowLayout& layout)
{
    const app::ProgramStyle& style = app::proc().program.style;
    // Five buttons of 18.5 fill the frame's width: 5 × 18.5 = 92.5 = HOR.
    const double ooo = 18.5;

    gui::Element& date = panel_button(GetList, style, layout.xg, layout.yg, ooo);
    date.caption = [] { return "DATUM;" + rt::DTOC(app::proc().ctx.datum___startasmene); };
    date.colors = [] { return gui::ColorPair{proc().win.b11, proc().win.b22}; };
    date.id = "oDATUM";
    // Pressing the date enables every shift button and disables the machine and order buttons. It
    // refreshes so the panel shows this before the dialog opens, and marks the button with
    // kChanged only when the dialog reports a change. The flags stay as set until SHIFT_PANEL runs
    // again.
    date.action = [&GetList] {
        proc().win.UKLJUCI_BUTTON_SMENE = true;
        proc().win.UKLJUCI_BUTTON_MASINE = false;
        gui::DC_GETREFRESH(GetList);
        if (shifts::IZMENA_DATUMA_SMENE(gui::object(GetList, "oDATUM")))
            proc().win.b22 = kChanged;
    };

    gui::Element& group = panel_button(GetList, style, layout.xg, layout.yg + ooo, ooo);
    group.caption = [] { return "GRUPA;" + app::proc().ctx.grupa___smene; };
    group.colors = [] { return gui::ColorPair{proc().win.b11, proc().win.b33}; };
    group.when = [] { return app::proc().program.button_grupa_onoff; };
    group.id = "oGRUPA";
    group.action = [&GetList] {
        proc().win.UKLJUCI_BUTTON_SMENE = true;
        proc().win.UKLJUCI_BUTTON_MASINE = false;
        gui::DC_GETREFRESH(GetList);
        if (shifts::IZMENA_GRUPE_SMENE(gui::object(GetList, "oGRUPA")))
            proc().win.b33 = kChanged;
    };

    // current is fixed when the panel is built and only chooses the highlight colour. The when
    // rule reads broj___smene live, so with shift 2 current, only SMENA 2 is enabled until the
    // date or group is pressed.
    const int current = static_cast<int>(app::proc().ctx.broj___smene);
    for (int n = 1; n <= 3; ++n) {
        // Shift n sits at column (n + 1) × 18.5, after the date at 0 and the group at 18.5: SMENA
        // 1 is at 37 and SMENA 3 at 74.
        gui::Element& shift = panel_button(GetList, style, layout.xg, layout.yg + (n + 1) * ooo, ooo);
        shift.caption = "SMENA " + std::to_string(n);
        shift.colors = gui::ColorPair{style.base.co1, current == n ? style.base.co2 : style.co17};
        shift.when = [n] { return proc().win.UKLJUCI_BUTTON_SMENE || app::proc().ctx.broj___smene == n; };
        shift.action = [&GetList, n] {
            shifts::IZMENA_BROJA_SMENE(n);
            proc().win.xIZLAZ = true;
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        };
    }
}

void machine_rows(gui::GetList& GetList, WindowLayout& layout)
{
    const app::ProgramStyle& style = app::proc().program.style;
    const double ooo = 23.1;
    const int active = static_cast<int>(app::proc().ctx.broj___masine);

    // The machine row is at 5: the shift row at 0 is 4 high, plus a gap of 1. Four buttons of 23.1
    // span 92.4 of the 92.5 width.
    layout.xg += 4 + 1;
    for (int n = 1; n <= 4; ++n) {
        gui::Element& machine = panel_button(GetList, style, layout.xg, layout.yg + (n - 1) * ooo, ooo);
        machine.caption = [n] { return "MAŠINA " + std::to_string(n) + ";" + machine_caption(n); };
        machine.colors = gui::ColorPair{style.base.co1, active == n ? style.base.co2 : style.co10};
        machine.when = [] { return proc().win.UKLJUCI_BUTTON_MASINE; };
        machine.action = [&GetList, n] {
            // The window restarts only when the machine change returns true; otherwise xIZLAZ is
            // cleared and the window stays open.
            const bool qqqq = shifts::IZMENA_BROJA_MASINE(n);
            proc().win.xIZLAZ = qqqq;
            if (qqqq)
                gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        };
    }

    layout.xg += 4;
    for (int n = 1; n <= 4; ++n) {
        gui::Element& order = panel_button(GetList, style, layout.xg, layout.yg + (n - 1) * ooo, ooo);
        order.caption = "Proizvodni nalog;za radnu mašinu " + std::to_string(n);
        order.font = style.of1a;
        order.colors = gui::ColorPair{style.base.co1, style.base.co2};
        // Only the order button under the active machine is enabled, and only while machine mode
        // is on.
        order.when = [n] {
            return app::proc().ctx.broj___masine == n && proc().win.UKLJUCI_BUTTON_MASINE;
        };
        order.action = [&GetList, n] {
            shifts::IZMENA_BROJA_NALOGA(n);
            proc().win.xIZLAZ = true;
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        };
    }
}

} // namespace

void SHIFT_PANEL(gui::GetList& GetList, WindowLayout& layout)
{
    MainWindowState& win = proc().win;
    // Every build starts in machine mode with base colours, so change marks and shift mode from an
    // earlier run of the window do not carry over.
    win.UKLJUCI_BUTTON_MASINE = true;
    win.UKLJUCI_BUTTON_SMENE = false;
    win.b11 = app::proc().program.style.base.co1;
    win.b22 = app::proc().program.style.base.co2;
    win.b33 = app::proc().program.style.base.co2;
    layout.HOR = 92.5;
    layout.VER = 25;
    frames(GetList, layout);
    layout.xg = 0;
    layout.yg = 0;
    shift_row(GetList, layout);
    machine_rows(GetList, layout);
}

} // namespace mainwindow
