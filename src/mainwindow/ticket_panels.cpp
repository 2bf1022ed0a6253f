/*
 * Builds the main window's shift panels and buttons into one gui::GetList. It puts the small panel
 * and the ticket-entry row into oBOX1, the large panel and the change row into oBOX2, and one
 * button per ticket kind at column 95.5. Panel lines copy the working context's shift, machine and
 * worker values as text when they are built. The work-order lines instead keep lambdas that read
 * app::proc() when evaluated. small_panel must run first, because it reads and advances layout.xg,
 * which places the entry row. The button actions call into shifts or ticketlists and then
 * DC_GETREFRESH the same list, so that list must outlive its buttons.
 */
#include "mainwindow/ticket_panels.h"

#include <array>
#include <cstddef>

#include "app/process.h"
#include "mainwindow/process.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/window.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/ticket_kinds.h"
#include "ticketlists/kind_list.h"

namespace mainwindow {

namespace {

// STR gives the number's text and ALLTRIM drops any spaces around it, so a value such as shift 2
// sits right after its padded label.
std::string number_text(double n)
{
    return rt::ALLTRIM(rt::STR(n));
}

struct Line {
    double row;
    double col;
    std::string caption;
};

void lines(gui::GetList& GetList, const std::string& parent, const gui::Font& font, const std::vector<Line>& rows)
{
    for (const Line& l : rows) {
        gui::Element& e = panel_line(GetList, parent, l.row, l.col);
        e.caption = l.caption;
        e.font = font;
    }
}

void small_panel(gui::GetList& GetList, WindowLayout& layout)
{
    const app::WorkingContext& ctx = app::proc().ctx;
    // Consolas is monospaced, and the labels rely on it: each is padded with spaces so that the
    // values after it line up in one column.
    const gui::Font font = osnovka::FONT_CODEPAGE(11, "Consolas", 238, true);
    // Taking the 15 noted here (xg entering as 9), the ten lines fill rows 15 to 19 in columns 1
    // and 40, and the order line takes row 20.
    const double top = layout.xg + 6;   // 15: below the work-order buttons
    lines(GetList, "oBOX1", font,
          {{top, 1, "Datum smene           " + rt::DTOC(ctx.datum___startasmene)},
           {top + 1, 1, "Broj smene            " + number_text(ctx.broj___smene)},
           {top + 2, 1, "Vreme starta smene    " + ctx.vreme___startasmene},
           {top + 3, 1, "Vreme kraja smene     " + ctx.vreme___krajasmene},
           {top + 4, 1, "Grupa radnika u smeni " + ctx.grupa___smene},
           {top, 40, "Redni Broj mašine    " + number_text(ctx.broj___masine)},
           {top + 1, 40, "Oznaka-Marka mašine  " + ctx.oznaka___masine},
           {top + 2, 40, ctx.naziv___masine},
           {top + 3, 40, "Šef smene            " + ctx.sef___ime},
           {top + 4, 40, "Rukovalac mašinom    " + ctx.radnik___ime}});
    // Unlike the lines above, this caption is a lambda, so it reads ctx.oznaka___naloga through
    // app::proc() whenever it is evaluated rather than once at build time.
    gui::Element& order = panel_line(GetList, "oBOX1", top + 5, 40);
    order.caption = [] { return "Nalog  " + app::proc().ctx.oznaka___naloga; };
    order.font = font;
    order.id = "saynalogmali";
    // Leaves xg on the order line's row; TICKET_PANELS then adds 2 to it, which puts the entry row
    // on 22 in the example above.
    layout.xg = top + 5;
}

// A mode button and its arrow: the same action and tooltip.
void mode_row(gui::GetList& GetList, const std::string& parent, double row, const std::string& caption,
              const gui::Font& font, const std::string& arrows, const std::string& tooltip, double Bduz,
              const gui::Action& action)
{
    const app::ProgramStyle& style = app::proc().program.style;
    const auto add = [&](const std::string& text, double col, double width, const gui::Font& face) {
        gui::Element& e = touch_button(GetList, style, text, {row, col, width, 3}, face);
        e.parent = parent;
        e.colors = gui::ColorPair{style.base.co1, style.co20};
        e.tooltip = tooltip;
        e.action = action;
    };
    // The caption takes the first four fifths of Bduz and the arrows the last fifth, starting
    // where the caption ends, so the pair spans exactly Bduz: Bduz 92.6 gives 74.08 plus 18.52.
    add(caption, 0, 4 * Bduz / 5, font);
    add(arrows, 4 * Bduz / 5, Bduz / 5, gui::Font("36.Marlett"));
}

void large_panel(gui::GetList& GetList)
{
    const app::WorkingContext& ctx = app::proc().ctx;
    const app::ProgramStyle& style = app::proc().program.style;
    const gui::Font heading = osnovka::FONT_CODEPAGE(14, "Verdana", 238, true);
    const gui::ColorPair heading_colors{style.base.co0, style.base.co1};

    gui::Element& h1 = panel_line(GetList, "oBOX2", 2, 2);
    h1.caption = "SMENA, PROIZVODNA MAŠINA I PROIZVODNI NALOG";
    h1.font = heading;
    h1.colors = heading_colors;
    gui::Element& h2 = panel_line(GetList, "oBOX2", 3.2, 2);
    h2.caption = "ČIJI  K U P O N I  SE FORMIRAJU IZ OVOG PROGRAMA ";
    h2.font = heading;
    h2.colors = heading_colors;
    gui::Element& glyph = panel_line(GetList, "oBOX2", 3.2, 2 + 83);
    glyph.caption = "4";
    glyph.font = gui::Font("36.Marlett");
    glyph.colors = heading_colors;

    const gui::Font font = osnovka::FONT_CODEPAGE(16, "Consolas", 238, true);
    // Rows step by one inside a group and skip 7.2, 11.2, 15.2 and 18.2, which sets apart date and
    // number, times and group, machine, people, and the order.
    lines(GetList, "oBOX2", font,
          {{5.2, 2, "Datum smene           " + rt::DTOC(ctx.datum___startasmene)},
           {6.2, 2, "Broj smene            " + number_text(ctx.broj___smene)},
           {8.2, 2, "Vreme starta smene    " + ctx.vreme___startasmene},
           {9.2, 2, "Vreme kraja smene     " + ctx.vreme___krajasmene},
           {10.2, 2, "Grupa radnika u smeni " + ctx.grupa___smene},
           {12.2, 2, "Redni Broj mašine     " + number_text(ctx.broj___masine)},
           {13.2, 2, "Oznaka-Marka mašine   " + ctx.oznaka___masine},
           {14.2, 2, ctx.naziv___masine},
           {16.2, 2, "Šef smene             " + ctx.sef___ime},
           {17.2, 2, "Rukovalac mašinom     " + ctx.radnik___ime}});
    // TICKET_PANELS places the change row at 19.2 + 3 from this same row, so moving this line
    // means moving that row too.
    gui::Element& order = panel_line(GetList, "oBOX2", 19.2, 2);
    order.caption = [] { return "Nalog                 " + app::proc().ctx.oznaka___naloga; };
    order.font = font;
    order.id = "saynalogveliki";
}

// kind_buttons gives entry i to the button of shifts::TICKET_KINDS[i], so this order must follow
// that table's order; each caption ends with its kind letter.
const shifts::PerKind<const char*> kKindCaptions = std::to_array<const char*>({
    "K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)",
    "K U P O N I  Z A  P O T R O Š N I  M A T E R I J A L;UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI (M)",
    "K U P O N I  Z A  Z A S T O J  U  R A D U  M A Š I N E;KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE (Z)",
    "K U P O N I  Z A  P O L U P R O I Z V O D E;IZLAZ POLUPROIZVODA IZ RADNE MAŠINE (P)",
    "K U P O N I  Z A  G O T O V E  P R O I Z V O D E;IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE (G)",
});

void kind_buttons(gui::GetList& GetList, const WindowLayout& layout)
{
    const app::ProgramStyle& style = app::proc().program.style;
    double row = 0;
    for (std::size_t i = 0; i < shifts::TICKET_KINDS.size(); ++i) {
        gui::Element& button =
            touch_button(GetList, style, kKindCaptions[i], {row, 95.5, layout.Bduz, layout.Bsir}, style.base.of1);
        button.colors = gui::ColorPair{style.base.co1, style.base.co0};
        button.when = [] { return app::proc().program.kuponi___ON; };
        // The kind code is copied into the action because the loop's locals end with each pass;
        // GetList is captured by reference and must outlive the buttons.
        const std::string kind = shifts::TICKET_KINDS[i].code;
        button.action = [&GetList, kind] {
            ticketlists::KUPON1(kind);
            gui::DC_GETREFRESH(GetList);
        };
        row += layout.z;
    }
}

} // namespace

void PROMENI_SMENU_MASINU_NALOG(gui::GetList& GetList)
{
    // The flag is cleared and the list is refreshed before the list is ended, so the window
    // already shows change mode while END_LISTE_KUPON runs.
    app::proc().program.kuponi___ON = false;
    gui::DC_GETREFRESH(GetList);
    proc().win.brojac_pokusaja = 0;
    shifts::END_LISTE_KUPON(proc().win.brojac_pokusaja);
}

void TICKET_PANELS(gui::GetList& GetList, WindowLayout& layout)
{
    small_panel(GetList, layout);

    // The ticket-entry row, two rows below the panel.
    layout.xg += 2;
    // The reduction stays in layout after return: both mode rows and the kind buttons use the
    // narrowed width, for example 94.6 becomes 92.6.
    layout.Bduz -= 2;
    mode_row(GetList, "oBOX1", layout.xg, "KUPONI - UPIS U KUPONE", osnovka::FONT_CODEPAGE(20, "Verdana", 238, true),
             "444", " AKTIVIRAJ UPIS U KUPONE ZA SMENU I MAŠINU ", layout.Bduz, [&GetList] {
                 shifts::KUPON_BUTTON(GetList);
                 gui::DC_GETREFRESH(GetList);
             });

    large_panel(GetList);
    proc().win.brojac_pokusaja = 0;

    // The change row, three rows below the large panel's work-order line.
    mode_row(GetList, "oBOX2", 19.2 + 3, "PROMENI SMENU-MAŠINU-NALOG", osnovka::FONT_CODEPAGE(14, "Verdana", 238, true),
             "333", " AKTIVIRAJ IZMENU SMENE, MAŠINE I NALOGA ", layout.Bduz,
             [&GetList] { PROMENI_SMENU_MASINU_NALOG(GetList); });

    kind_buttons(GetList, layout);
}

} // namespace mainwindow
