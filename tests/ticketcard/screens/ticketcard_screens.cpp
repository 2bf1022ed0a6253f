// Opens the list of "S" and then of "Z" tickets on a small data folder in real Qt
// windows and saves pictures of the whole screen: the kind list, the compact card and
// the ticket card of each kind, the card with its quantity keypad in use and the
// article picker it opens. A timer plays the operator: it looks at the window on top
// and presses the next button.
//   ticketcard_screens <output folder>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/barcode_digits.h"
#include "app/list_users.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "ticketcard/screens/screen_operator.h"
#include "ticketlists/kind_list.h"

namespace {

namespace fs = screenshots::fs;

// Creates the table with structure s, opens it exclusively under the alias MAKE, appends each row
// and puts its fields by name; an empty rows list leaves an empty table, as for KUPON2 and
// RADNICI.
void append(const std::string& file, const rt::Structure& s, const std::vector<std::vector<std::pair<const char*, rt::Value>>>& rows)
{
    rt::DBCREATE(file, s);
    rt::UseOptions opt;
    opt.shared = false;
    opt.alias = "MAKE";
    rt::USE(file, opt);
    for (const auto& row : rows) {
        rt::DBAPPEND();
        for (const auto& [k, v] : row)
            rt::FIELDPUT(k, v);
    }
    // Closes the MAKE area so no table stays open in it when the program under test opens these
    // files.
    rt::DBCLOSEAREA();
}

// Builds the small data folder the screens are taken on, under root, with the data folder made
// current.
void data_folder(const fs::path& root)
{
    screenshots::fresh_data_folder(root);
    // The temporary stream creates an empty file named sifarnik in the program folder and closes
    // it at the end of the statement.
    std::ofstream(root / "program" / "sifarnik");
    // The operator below recognizes the ticket card by a title beginning "LOC | ".
    app::proc().startup.APLIKACIJA = "LOC";
    // One day for every date field, so all tickets carry the same dates.
    const rt::Date day = rt::DATE();
    // One KUPON row; each barcode field is BARCOD13_KONTROLNIBROJ of its code, so MAT_BAR_ always
    // matches MAT_ID_, and every row names the shift list LISTA-1 registered at the end.
    const auto ticket = [&](const char* kind, const char* uuid, double zuva, const char* name, const char* id,
                            const char* unit, double qty) {
        return std::vector<std::pair<const char*, rt::Value>>{
            {"ZNAK_", std::string(kind)},   {"UUID_", std::string(uuid)},   {"ZUVA_", zuva},
            {"INIT_", std::string("X")},    {"MAS_ID_", std::string("M1/ZSW")},
            {"MAS_NAME_", std::string("PRESA ZA ŽICU")},                   {"MAT_ID_", std::string(id)},
            {"MAT_BAR_", app::BARCOD13_KONTROLNIBROJ(id)},                 {"MAT_NAME_", std::string(name)},
            {"MAT_MER_", std::string(unit)}, {"MAT_QTU_", qty},            {"MAT_DATE_", day},
            {"MAT_TIME_", std::string("10:15:00")},                        {"MAT_DATO_", day},
            {"MAT_TIMO_", std::string("10:45:00")},                        {"PRO_NALO_", std::string("RN-2026-015 ŽICA 5,5")},
            {"SEF_ID_", std::string("A")},   {"SEF_SME_", app::BARCOD13_KONTROLNIBROJ("23")},
            {"SEF_NAME_", std::string("Petrović Marko")},                  {"RAD_ID_", std::string("A")},
            {"RAD_NIK_", app::BARCOD13_KONTROLNIBROJ("1")},                {"RAD_NAME_", std::string("Jovanović Ana")},
            {"SMENA_", 1.0},                 {"SMEND_", day},               {"UUIDSMENE_", std::string("LISTA-1")}};
    };
    // Two S tickets and one Z ticket, so the list of each kind opened in main has rows.
    append("KUPON1.DBF", app::KUPON_STRUCTURE(),
           {ticket("S", "S-1", 2, "SIROVINE: ŽICA 5,5 mm", "10001", "TNE", 1.25),
            ticket("S", "S-2", 3, "SIROVINE: ŽICA 2,5 mm", "10002", "TNE", 0.5),
            ticket("Z", "Z-1", 6, "Zastoj zbog Kvara na elektrici", "00002", "Min", 30)});
    append("KUPON2.DBF", app::KUPON_STRUCTURE(), {});
    // The registers hold only the article 10001 of ticket S-1 and the reason 00002 of ticket Z-1;
    // the workers register is empty.
    append("SP_ROBE.DBF", registers::articles::ARTIKLI_STRUCTURE(),
           {{{"ROBS_", std::string("10001")}, {"ROBN_", std::string("SIROVINE: ŽICA 5,5 mm")}}});
    append("ZASTOJI.DBF", registers::downtime::ZASTOJI_STRUCTURE(),
           {{{"ZBRINV_", std::string("00002")}, {"ZNAZIV_", std::string("Zastoj zbog Kvara na elektrici")}}});
    append("RADNICI.DBF", registers::workers::RADNICI_STRUCTURE(), {});
    append("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE(),
           {{{"OZNAKA_", std::string("M1/ZSW")}, {"REBROJ_", 2.0}}});
    // The program works on the list of these tickets, as after its start.
    if (!app::register_list_user("LISTA-1"))
        throw std::runtime_error("the working list's user not registered: " + rt::last_error());
}

// The operator: one step each time the timer fires, by the title of the window on top.
class Operator : public screenshots::Operator {
public:
    Operator(fs::path out, std::string kind) : screenshots::Operator(std::move(out)), kind_(std::move(kind)) {}

private:
    // Picks its move by the title of the window on top. On the list, the flags send it through
    // VIDI for the compact card, then IZMENI for the ticket card, then EXIT, which ends the list.
    void step(QWidget* w) override
    {
        const QString title = w->windowTitle();
        if (title.startsWith("RADNI KUPONI (")) {
            if (!compact_seen_) {
                if (kind_ == "S")
                    shot("kind-list-S.png");
                press(w, "VIDI");
            } else if (!card_seen_) {
                press(w, "IZMENI");
            } else {
                press(w, "EXIT");
            }
        } else if (title == "KUPON (KARTICA OPERACIJE)") {
            shot("compact-card-" + kind_ + ".png");
            compact_seen_ = true;
            press(w, "EXIT");
        } else if (title.startsWith("LOC | ")) {
            // Stage 0 shoots the card, and for S also opens the quantity and presses three "+"
            // buttons. Each press is queued through click_later, so the four clicks run in order
            // on the event loop, and the keypad shot comes one tick (400 ms) later at stage 1.
            if (stage_ == 0) {
                shot("card-" + kind_ + ".png");
                card_seen_ = true;
                if (kind_ == "S") {
                    press(w, "R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA");
                    press(w, "+", 2);
                    press(w, "+", 2);
                    press(w, "+", 1);
                }
                stage_ = 1;
            } else if (stage_ == 1) {
                // The stage moves on before pressing, so a card still on top at the next tick goes
                // to the next step and does not repeat this one.
                stage_ = 2;
                if (kind_ == "S") {
                    shot("card-S-keypad.png");
                    press(w, QString(QChar(0x25C0)));   // the article picker beside the barcode
                } else {
                    press(w, "EXIT");
                }
            } else if (stage_ == 2) {
                // Stage 3 presses nothing more: the card has been told to close.
                stage_ = 3;
                press(w, "EXIT");
            }
        } else if (title.startsWith("LISTA ARTIKALA")) {
            shot("picker-articles.png");
            press(w, "EXIT");
        } else {
            // A message box ("SNIMLJENO"): its only button.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible()) {
                    screenshots::click_later(b);
                    break;
                }
        }
    }

    std::string kind_;
    // These flags stay set for the whole run of one kind, so each screen is shot only once.
    bool compact_seen_ = false;
    bool card_seen_ = false;
    int stage_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    return screenshots::run(argc, argv, "ticketcard_screens", [](const fs::path& out) {
        data_folder(out / "data-folder");
        for (const char* kind : {"S", "Z"}) {
            // A new operator for each kind, with its flags and stage at their start; it lives for
            // the whole KUPON1 call, and its timer fires only inside the event loops that call
            // runs.
            Operator op(out, kind);
            ticketlists::KUPON1(kind);
        }
    });
}
