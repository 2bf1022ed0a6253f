#include "registers/machines/machines_card.h"

#include "app/crew_slots.h"
#include "app/process.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "registers/machines/machines_crew.h"
#include "registers/machines/machines_table.h"
#include "registers/workers/workers_picker.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/card_kit.h"
#include "screens/push_button.h"

namespace registers::machines {

namespace {

using rt::as_text;
using rt::FIELDGET;

gui::Element& crew_field(screens::CardFrame& c, const std::string& field, double col, double width)
{
    gui::Element& e = gui::DC_GETTEMPLATE(c.GetList, gui::DCGET);
    e.id = gui::DC_GETIDDEFAULT(field);
    e.row = c.row;
    e.col = col;
    e.width = width;
    e.font = screens::card_field_font();
    e.pointer = app::proc().program.style.base.aCUR;
    e.link = gui::DC_GETANCHORCB(c.alias, field);
    return e;
}

// The crew rows stand 2.25 rows apart, each with its replace button 2.125 rows high and
// 7 cells wide at its end (at least 45 x 45 px, a finger's target), and its fields
// centred on the button; the header stands one row above the first. A crew member's
// name field shows all the letters its table field holds; the current work order and
// the closing row stand in a second column right of the crew.
constexpr double kCrewTop = 14;
constexpr double kCrewPitch = 2.25;
constexpr double kSlotButtonHeight = 2.125;
constexpr double kSlotButtonWidth = 7;
constexpr double kNameCells = screens::card_text_cells(kCrewNameLetters);
constexpr double kBarcodeCol = 1 + kNameCells + 1;
constexpr double kStatusCol = kBarcodeCol + 18;
constexpr double kGroupCol = kStatusCol + 3;
constexpr double kSlotButtonCol = kGroupCol + 2;
constexpr double kRightCol = kSlotButtonCol + kSlotButtonWidth + 3;

double crew_row(int n) { return kCrewTop + 1 + kCrewPitch * (n - 1); }

// The header and the eight crew rows.
void crew_block(screens::CardFrame& c)
{
    c.row = kCrewTop;
    screens::card_label(c, "RUKOVAOCI MAŠINOM", 1, "Prezime i ime zaposlenog ");
    screens::card_label(c, "Barkod", kBarcodeCol + 6, " Barkod zaposlenog ");
    screens::card_label(c, "Oznaka", kStatusCol - 5, " R=Rukovaoc mašinom, S=Šef smene ");
    screens::card_label(c, "Grupa", kGroupCol - 1, " Grupa zaposlenih: A,B,C,D, koja predstavlja smenu ");
    for (int n = 1; n <= 8; ++n) {
        c.row = crew_row(n) + (kSlotButtonHeight - 1) / 2;
        const app::CrewSlotFields f = app::crew_slot_fields(n);
        crew_field(c, f.name, 1, kNameCells).picture = n == 1 ? "@L50" : "";
        crew_field(c, f.barcode, kBarcodeCol, 17);   // 13 digits in the fields' letters, wider than the grid's
        crew_field(c, f.status, kStatusCol, 2);
        crew_field(c, f.group, kGroupCol, 2).read_only = true;
        gui::Element& b =
            screens::push_button(c.GetList, "u", {crew_row(n), kSlotButtonCol, kSlotButtonWidth, kSlotButtonHeight},
                                 gui::Font("10.Marlett"), app::proc().program.style.base.aCUR);
        b.id = "ZAMENA" + std::to_string(n);
        b.flat = false;
        const std::string alias = c.alias;
        b.action = [&c, alias, f, n] {
            ZAMENA(c.GetList, as_text(FIELDGET(alias, f.status)), as_text(FIELDGET(alias, f.name)), n);
        };
    }
}

const char* const kQuestion[] = {
    "Ova operacija preuzeće iz registra radnika iz",
    "                LISTE RADNIKA NA RADNIM MAŠINAMA",
    "izabranog radnika kao rukovaoca (ili šefa) ove mašine:",
    nullptr,   // the designation
    "bez obzira na to koja je mašina upisana uz tog radnika,",
    "odnosno kojoj je mašini on dodeljen kao rukovaoc i bez",
    "obzira na to kojoj grupi radnika A,B,C, ili D pripada",
    " ",
    "Ovu operaciju treba koristiti samo u posebnim slučajevima",
    "kada dolazi do neočekivane zamene radnika na mašinama",
    "ili u smenama - inače je ne treba koristiti i menjati planski",
    "(programski) postavljene smene i radnike u smenama",
};   // each line followed by ";": the box ends with an empty line

const char* const kSlotGroup[8] = {"A", "A", "B", "B", "C", "C", "D", "D"};

} // namespace

bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse)
{
    screens::CardFrame c;
    if (!screens::card_locked(c))
        return false;
    screens::card_field_at(c, 1, "Redni broj", "REBROJ_", " Redni broj mašine (obavezan) ", "9");
    screens::card_field_at(c, 3, "NAZIV MAŠINE", "MNAZIV_", " Interni Naziv mašine ");
    screens::card_field_at(c, 5.5, "Oznaka mašine", "OZNAKA_", " Interna oznaka mašine ispisana na mašini ");
    screens::card_field_at(c, 7.5, "Inventarski broj - šifra mašine", "MBRINV_",
                            "Inventarski broj u knjizi osnovnih sredstava ispisan na mašini ", "99999");
    screens::card_field_at(c, 9.5, "Barkod mašine", "MBARCOD_", " Barkod EAN-13 ispisan na mašini ", "9999999999999");
    screens::card_field_at(c, 11.5, "UUID mašine", "UUID_", " Jedinstveni-unikatni broj mašine ").read_only = true;
    crew_block(c);
    // The current work order on the header's row, and the closing row at the foot of the
    // column, its buttons ending with the last crew row's button.
    c.row = kCrewTop;
    screens::card_label(c, "TRENUTNO U RADU", kRightCol, "");
    screens::card_field_at(c, kCrewTop + 1, "Proizvodni radni nalog - Oznaka", "NALOGO_",
                            " Interna Oznaka ili naziv proizvodnog radnog naloga ", "", kRightCol);
    screens::card_field_at(c, kCrewTop + 3.5, "Proizvodni radni nalog - Barcod", "NALOGB_",
                            " Interni Barcod EAN-13 proizvodnog radnog naloga ", "9999999999999", kRightCol);
    c.row = crew_row(8) + kSlotButtonHeight - 3 - 2;   // card_exit moves two rows down
    // The crew button stands left of "Exit", after the row's spacer.
    const screens::ClosingRow place{.blank_col = kRightCol, .exit_col = kRightCol + 42};
    screens::card_run(
          c, "Exit", "KARTICA RADNE MAŠINE", xgetlist, oBrowse,
          [&c, place] {
              gui::Element& crew = screens::card_button(c, "RUKOVAOCI;MAŠINOM", place.exit_col - 16, 16);
              crew.tooltip = " Preuzmi radnike iz Liste radnika na proizvodnim mašinama ";
              crew.action = [&c] { RADNICI_U_MASINU(c.GetList); };
          },
          place);
    return true;
}

void ZAMENA(gui::GetList& GetList, const std::string& oznaka, const std::string& pime, int br)
{
    const int radno = rt::SELECT();
    std::string question;
    for (const char* line : kQuestion)
        question += (line ? std::string(line) : rt::SPACE(43) + as_text(FIELDGET("OZNAKA_"))) + ";";
    if (!osnovka::C__NEDA(question, "RUKOVAOCI MAŠINOM", "", "G3"))
        return;
    const std::vector<rt::Value> picked = workers::RADNICI___SIFARNIK(oznaka, pime);
    rt::SELECT(radno);
    if (picked.size() == 5 && rt::as_logical(picked[0])) {
        const std::uint32_t recno = rt::RECNO();
        if (rt::RLOCK()) {
            const app::CrewSlotFields f = app::crew_slot_fields(br);
            rt::FIELDPUT(f.name, picked[2]);
            rt::FIELDPUT(f.barcode, picked[3]);
            rt::FIELDPUT(f.status, picked[4]);
            rt::FIELDPUT(f.group, std::string(kSlotGroup[br - 1]));
            rt::DBCOMMIT();
            rt::DBRUNLOCK(recno);   // this operation's level only: the card keeps its lock
        } else {
            osnovka::S_NET("LISTA RADNIH MAŠINA");
        }
    }
    gui::DC_GETREFRESH(GetList);
}

} // namespace registers::machines
