// The tickets of one generated list, demo or working.
#include "app/barcode_digits.h"
#include "app/process.h"
#include "app/uuid.h"
#include "runtime/error.h"
#include "runtime/workarea.h"
#include "shifts/ticket_blank.h"
#include "shifts/ticket_numbers.h"
#include "shifts/year_archive.h"

namespace shifts {

namespace {

// One demo article: its id, name, unit and three quantities, copied unchanged into the MAT_ID_,
// MAT_NAME_, MAT_MER_, MAT_QTU_, MAT_QTO_ and MAT_QTI_ fields.
struct DemoArticle {
    const char* id;
    const char* name;
    double qtu, qto, qti;
    const char* unit;
};

// Tickets 2 to 7 of a demo list; what a ticket spent follows from what it received and
// what was left (derive_ticket_numbers), the figure here is not stored.
constexpr DemoArticle kDemo[6] = {
    {"00001", "ŽICA ČELIČNA 5,5 mm", 0.20, 0.00, 0.00, "TNE"},
    {"00001", "ŽICA ČELIČNA 5,5 mm", 4.00, 0.20, 4.00, "TNE"},
    {"00002", "LUBRIKANT SAPUN    ", 2.00, 0.00, 0.00, "KGR"},
    {"00002", "LUBRIKANT SAPUN    ", 12.00, 2.00, 10.00, "KGR"},
    {"10001", "PROMENA MATRICE 2.5 mm", 0.00, 0.00, 0.00, "MIN"},
    {"50002", "ŽICA ČELIČNA 2.5 mm", 3.95, 0.05, 0.00, "TNE"},
};

// The working-list descriptions of tickets 1 to 7, in ticket order.
constexpr const char* kWorkingNames[7] = {
    "repromaterijal prenet iz prethodne smene",
    "repromaterijal primljen u ovu smenu",
    "potrošni materijal prenet iz prethodne smene",
    "potrošni materijal primljen u ovu smenu",
    "zastoj-kvar-opravka-zamenadelova-podešavanje",
    "poluproizvod proizveden u ovoj smeni",
    "proizvod proizveden u ovoj smeni",
};

// Resets the article id and unit to a single space and the three quantities to zero; the working
// fill sets none of these, so its tickets keep exactly these values.
void clear_article(TicketRecord& r)
{
    r[tf::MAT_ID_] = " ";
    r[tf::MAT_QTU_] = 0.0;
    r[tf::MAT_QTO_] = 0.0;
    r[tf::MAT_QTI_] = 0.0;
    r[tf::MAT_MER_] = " ";
}

template <class Fill>
std::string append_list(const app::WorkingContext& ctx, const ObligatoryTimes& times, ListTickets& tickets,
                        Fill&& fill)
{
    rt::AreaKeeper keep;
    // A missing KUPON2 alias throws before any UUID is made or any record appended.
    if (!rt::SELECT("KUPON2"))
        throw rt::Error("Nema radnog područja KUPON2", "KUPON2.DBF", "NEW_TO_KUPON2");
    // The same UUID goes into every ticket of this list and is returned to the caller.
    const std::string UUIDSMENE = app::UUID();
    obligatory_tickets(tickets, ctx, times, UUIDSMENE);
    // Only tickets 1 to 7 are blanked, so ticket 0 keeps everything obligatory_tickets gave it,
    // and ticket 7 of a demo list stays blank because the demo fill stops at 6.
    for (int i = 1; i <= 7; ++i)
        clear_article(tickets[static_cast<std::size_t>(i)]);
    fill(tickets);
    // The numbers that follow from the others are stored as every merge stores them.
    for (TicketRecord& r : tickets) {
        // Deriving before appending means the stored record already holds the derived figures.
        derive_ticket_numbers(r);
        append_ticket(r);
    }
    return UUIDSMENE;
}

} // namespace

ObligatoryTimes demo_times(const std::string& s, const std::string& e)
{
    ObligatoryTimes t = obligatory_times(s, e);
    // The downtime lasts ten minutes in the demo data.
    t.end[5] = VremeOperacije(t.start[5], 600);
    return t;
}

std::string NEW_TO_KUPON2_DEMO(const app::WorkingContext& ctx, const ObligatoryTimes& times, ListTickets& tickets)
{
    // Built once, on the first call; entry i is the barcode of kDemo[i].id.
    static const std::string barcodes[6] = {app::BARCOD("00001"), app::BARCOD("00001"), app::BARCOD("00002"),
                                            app::BARCOD("00002"), app::BARCOD("10001"), app::BARCOD("50002")};
    return append_list(ctx, times, tickets, [](ListTickets& t) {
        for (int i = 0; i < 6; ++i) {
            // kDemo[0..5] go to tickets 1 to 6.
            TicketRecord& r = t[static_cast<std::size_t>(i + 1)];
            const DemoArticle& a = kDemo[i];
            r[tf::MAT_ID_] = a.id;
            r[tf::MAT_BAR_] = barcodes[i];
            r[tf::MAT_NAME_] = a.name;
            r[tf::MAT_QTU_] = a.qtu;
            r[tf::MAT_QTO_] = a.qto;
            r[tf::MAT_QTI_] = a.qti;
            r[tf::MAT_MER_] = a.unit;
        }
    });
}

// A fresh ListTickets on each call, so nothing carries over from an earlier list.
std::string NEW_TO_KUPON2_DEMO()
{
    const app::WorkingContext& ctx = app::proc().ctx;
    ListTickets tickets;
    return NEW_TO_KUPON2_DEMO(ctx, demo_times(ctx.vreme___startasmene, ctx.vreme___krajasmene), tickets);
}

std::string NEW_TO_KUPON2_RADNI(const app::WorkingContext& ctx, const ObligatoryTimes& times, ListTickets& tickets)
{
    return append_list(ctx, times, tickets, [](ListTickets& t) {
        for (int i = 0; i < 7; ++i) {
            TicketRecord& r = t[static_cast<std::size_t>(i + 1)];
            // A placeholder barcode text for the operator; the quantities stay zero.
            r[tf::MAT_BAR_] = "upisati barkod za:";
            r[tf::MAT_NAME_] = kWorkingNames[i];
        }
    });
}

std::string NEW_TO_KUPON2_RADNI()
{
    const app::WorkingContext& ctx = app::proc().ctx;
    ListTickets tickets;
    // Unlike the demo overload, the downtime keeps its obligatory end time.
    return NEW_TO_KUPON2_RADNI(ctx, obligatory_times(ctx.vreme___startasmene, ctx.vreme___krajasmene), tickets);
}

} // namespace shifts
