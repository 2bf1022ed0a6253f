#include "mainwindow/shift_panel.h"

#include "app/process.h"
#include "mainwindow/state.h"
#include "platform/gui/dialog.h"
#include "runtime/date.h"
#include "shifts/shift_choice.h"
#include "shifts/shift_dialogs.h"

namespace mainwindow {

namespace {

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

void frames(gui::GetList& GetList, const WindowLayout& layout)
{
    gui::Element& box1 = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    box1.static_type = gui::StaticType::GroupBox;
    box1.row = layout.x;
    box1.col = layout.y + 2;
    box1.width = layout.HOR;
    box1.height = layout.VER;
    box1.id = "oBOX1";
    box1.hide = [] { return proc().win.kuponi___ON; };

    gui::Element& box2 = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    box2.static_type = gui::StaticType::GroupBox;
    box2.row = layout.x;
    box2.col = layout.y + 2;
    box2.width = layout.HOR;
    box2.height = layout.VER;
    box2.id = "oBOX2";
    box2.colors = gui::ColorPair{10, gui::kNoColor};
    box2.hide = [] { return !proc().win.kuponi___ON; };
}

void shift_row(gui::GetList& GetList, const WindowLayout& layout)
{
    const WindowStyle& style = proc().win.style;
    const double ooo = 18.5;

    gui::Element& date = touch_button(GetList, style);
    date.caption = [] { return "DATUM;" + rt::DTOC(app::proc().ctx.datum___startasmene); };
    date.row = layout.xg;
    date.col = layout.yg;
    date.width = ooo;
    date.height = 4;
    date.parent = "oBOX1";
    date.font = style.base.of1;
    date.colors = [] { return gui::ColorPair{proc().win.b11, proc().win.b22}; };
    date.id = "oDATUM";
    date.action = [&GetList] {
        proc().win.UKLJUCI_BUTTON_SMENE = true;
        proc().win.UKLJUCI_BUTTON_MASINE = false;
        gui::DC_GETREFRESH(GetList);
        shifts::IZMENA_DATUMA_SMENE(gui::object(GetList, "oDATUM"));
    };

    gui::Element& group = touch_button(GetList, style);
    group.caption = [] { return "GRUPA;" + app::proc().ctx.grupa___smene; };
    group.row = layout.xg;
    group.col = layout.yg + ooo;
    group.width = ooo;
    group.height = 4;
    group.parent = "oBOX1";
    group.font = style.base.of1;
    group.colors = [] { return gui::ColorPair{proc().win.b11, proc().win.b33}; };
    group.when = [] { return proc().win.button_grupa_onoff; };
    group.id = "oGRUPA";
    group.action = [&GetList] {
        proc().win.UKLJUCI_BUTTON_SMENE = true;
        proc().win.UKLJUCI_BUTTON_MASINE = false;
        gui::DC_GETREFRESH(GetList);
        shifts::IZMENA_GRUPE_SMENE(gui::object(GetList, "oGRUPA"));
    };

    const int current = static_cast<int>(app::proc().ctx.broj___smene);
    for (int n = 1; n <= 3; ++n) {
        gui::Element& shift = touch_button(GetList, style);
        shift.caption = "SMENA " + std::to_string(n);
        shift.row = layout.xg;
        shift.col = layout.yg + (n + 1) * ooo;
        shift.width = ooo;
        shift.height = 4;
        shift.parent = "oBOX1";
        shift.font = style.base.of1;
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
    const WindowStyle& style = proc().win.style;
    const double ooo = 23.1;
    const int active = static_cast<int>(app::proc().ctx.broj___masine);

    layout.xg += 4 + 1;
    for (int n = 1; n <= 4; ++n) {
        gui::Element& machine = touch_button(GetList, style);
        machine.caption = [n] { return "MAŠINA " + std::to_string(n) + ";" + machine_caption(n); };
        machine.row = layout.xg;
        machine.col = layout.yg + (n - 1) * ooo;
        machine.width = ooo;
        machine.height = 4;
        machine.parent = "oBOX1";
        machine.font = style.base.of1;
        machine.colors = gui::ColorPair{style.base.co1, active == n ? style.base.co2 : style.co10};
        machine.when = [] { return proc().win.UKLJUCI_BUTTON_MASINE; };
        machine.action = [&GetList, n] {
            const bool qqqq = shifts::IZMENA_BROJA_MASINE(n);
            proc().win.xIZLAZ = qqqq;
            if (qqqq)
                gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        };
    }

    layout.xg += 4;
    for (int n = 1; n <= 4; ++n) {
        gui::Element& order = touch_button(GetList, style);
        order.caption = "Proizvodni nalog;za radnu mašinu " + std::to_string(n);
        order.row = layout.xg;
        order.col = layout.yg + (n - 1) * ooo;
        order.width = ooo;
        order.height = 4;
        order.parent = "oBOX1";
        order.font = style.of1a;
        order.colors = gui::ColorPair{style.base.co1, style.base.co2};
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
    win.UKLJUCI_BUTTON_MASINE = true;
    win.UKLJUCI_BUTTON_SMENE = false;
    win.b11 = win.style.base.co1;
    win.b22 = win.style.base.co2;
    win.b33 = win.style.base.co2;
    layout.HOR = 92.5;
    layout.VER = 25;
    frames(GetList, layout);
    layout.xg = 0;
    layout.yg = 0;
    shift_row(GetList, layout);
    machine_rows(GetList, layout);
}

} // namespace mainwindow
