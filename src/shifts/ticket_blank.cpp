/*
 * Builds ticket records for a shift's list: a blank ticket of one kind filled from the working
 * context, and the nine obligatory tickets that mark a shift's start, end and fixed entries.
 * obligatory_times turns the shift's start and end time texts into nine start and nine end times
 * by fixed second offsets. obligatory_tickets fills one blank, copies it into all nine slots, and
 * then gives each slot its kind, order number, name, dates and times. KUPON_DODAJ_BLANKO_KUPON
 * appends a single blank through app::APPEND_RECORD.
 */
#include "shifts/ticket_blank.h"

#include <array>

#include "app/table_open.h"
#include "app/time_texts.h"
#include "app/uuid.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"

namespace shifts {

namespace {

// One blank name per ticket kind, in PerKind's order; blank_name looks kinds up here.
const PerKind<const char*> kBlankNames = std::to_array<const char*>({
    "NAZIV REPROMATERIJALA",
    "NAZIV POTROŠNOG MATERIJALA",
    "NAZIV ZASTOJA",
    "NAZIV POLUPROIZVODA",
    "NAZIV PROIZVODA",
});

std::string blank_name(const std::string& kind)
{
    // of_kind gives null for a kind with no entry, which then gets the general name.
    const char* const* name = of_kind(kBlankNames, kind);
    return name ? *name : "NAZIV ARTIKLA";
}

// The shift number as text without blanks ("3").
std::string number_text(double n) { return rt::ALLTRIM(rt::STR(n, 10, 0)); }

} // namespace

// Adds nBrojsekundi to the time's seconds from app::SECS and turns the sum back into time text; a
// negative count moves it earlier, e.g. -3600 one hour back.
std::string VremeOperacije(const std::string& cTimeString, double nBrojsekundi)
{
    return app::TSTRING(static_cast<double>(app::SECS(cTimeString)) + nBrojsekundi);
}

namespace {

// Writes the blank ticket over `r`, every one of its fields (a record reused from list to
// list carries nothing over): text fields already there keep their memory.
void fill_blank_ticket(TicketRecord& r, const app::WorkingContext& ctx, const std::string& VRSTA_KUPONA,
                       const std::string& UUIDSMENE)
{
    // Sizing to tf::COUNT first lets every field index below be written, whatever size r had
    // before.
    r.resize(tf::COUNT);
    r[tf::ZNAK_] = VRSTA_KUPONA;
    r[tf::UUID_] = app::UUID();
    r[tf::ZUVA_] = 0.0;
    r[tf::INIT_] = " ";
    r[tf::FLAG_] = false;
    r[tf::MAS_ID_] = ctx.oznaka___masine;
    r[tf::MAS_BAR_] = ctx.barcod___masine;
    r[tf::MAS_NAME_] = ctx.naziv___masine;
    r[tf::MAT_ID_] = "*****";
    r[tf::MAT_BAR_] = "BARCOD";
    r[tf::MAT_NAME_] = blank_name(VRSTA_KUPONA);
    r[tf::MAT_QTU_] = 0.0;
    r[tf::MAT_QTO_] = 0.0;
    r[tf::MAT_QTI_] = 0.0;
    r[tf::MAT_MER_] = "   ";
    r[tf::MAT_DATE_] = rt::Date();
    r[tf::MAT_TIME_] = "        ";
    r[tf::MAT_DATO_] = rt::Date();
    r[tf::MAT_TIMO_] = "        ";
    r[tf::PRO_NAL_] = ctx.barcod___naloga;
    r[tf::PRO_NALO_] = ctx.oznaka___naloga;
    r[tf::SEF_ID_] = ctx.grupa___smene;
    r[tf::SEF_SME_] = ctx.sef___smene;
    r[tf::SEF_NAME_] = ctx.sef___ime;
    r[tf::RAD_ID_] = ctx.grupa___smene;
    r[tf::RAD_NIK_] = ctx.radnik___smene;
    r[tf::RAD_NAME_] = ctx.radnik___ime;
    r[tf::SMENA_] = ctx.broj___smene;
    r[tf::SMEND_] = ctx.datum___startasmene;
    r[tf::UUIDSMENE_] = UUIDSMENE;
}

} // namespace

TicketRecord blank_ticket(const app::WorkingContext& ctx, const std::string& VRSTA_KUPONA,
                          const std::string& UUIDSMENE)
{
    TicketRecord r;
    fill_blank_ticket(r, ctx, VRSTA_KUPONA, UUIDSMENE);
    return r;
}

void append_ticket(const TicketRecord& rec)
{
    app::APPEND_RECORD(rec);
}

// Returns true whatever the append did.
bool KUPON_DODAJ_BLANKO_KUPON(const std::string& VRSTA_KUPONA, const std::string& UUIDSMENE)
{
    append_ticket(blank_ticket(app::proc().ctx, VRSTA_KUPONA, UUIDSMENE));
    return true;
}

ObligatoryTimes obligatory_times(const std::string& s_, const std::string& e_)
{
    // Each time of tickets 1 to 9 as seconds after (or before) the shift start or end.
    struct Offset {
        bool from_end;
        int seconds;
    };
    // Ticket i runs from starts[i] to ends[i]: ticket 3 from 1800 to 1860 s after the shift start,
    // ticket 7 from 3600 to 60 s before the shift end, and tickets 1 and 9 from the start to the
    // end.
    static constexpr Offset starts[9] = {{false, 0},     {false, 60},     {false, 1800},   {false, 90}, {false, 2400},
                                         {true, -10800}, {true, -3600},   {true, -3600},   {false, 0}};
    static constexpr Offset ends[9] = {{true, 0},      {false, 60}, {false, 1860}, {false, 90}, {false, 2460},
                                       {true, -10800}, {true, -60}, {true, -60},   {true, 0}};
    const std::string s = rt::TRIM(s_);
    const std::string e = rt::TRIM(e_);
    auto time_at = [&](const Offset& o) {
        const std::string& from = o.from_end ? e : s;
        // A zero offset returns the trimmed text itself, with no round trip through seconds.
        return o.seconds == 0 ? from : VremeOperacije(from, o.seconds);
    };
    ObligatoryTimes t;
    for (std::size_t i = 0; i < 9; ++i) {
        t.start[i] = time_at(starts[i]);
        t.end[i] = time_at(ends[i]);
    }
    return t;
}

void obligatory_tickets(ListTickets& out, const app::WorkingContext& ctx, const ObligatoryTimes& times,
                        const std::string& UUIDSMENE)
{
    struct Row {
        const char* kind;
        const char* name;
        bool starts_on_end_date;   // tickets 6 to 8 lie at the end of the shift
        bool ends_on_end_date;
    };
    static constexpr Row rows[9] = {
        {"B", "", false, true},
        {"S", "REPROMATERIJAL - PRENOS IZ PRETHODNE SMENE", false, false},
        {"S", "REPROMATERIJAL - PRIJEM U OVU SMENU", false, false},
        {"M", "MATERIJAL POTROŠNI - PRENOS IZ PRETHODNE SMENE", false, false},
        {"M", "MATERIJAL POTROŠNI - PRIJEM U OVU SMENU", false, false},
        {"Z", "ZASTOJ - KVAR-OPRAVKA-ZAMENA DELOVA-PODEŠAVANJE", true, true},
        {"P", "POLUPROIZVODI - PROIZVEDENI U OVOJ SMENI", true, true},
        {"G", "PROIZVODI - PROIZVEDENI U OVOJ SMENI", true, true},
        {"E", "", false, true},
    };
    const rt::Date ds = ctx.datum___startasmene;
    const rt::Date de = ctx.datum___krajasmene;
    const std::string n = number_text(ctx.broj___smene);
    const std::string m = rt::ALLTRIM(ctx.oznaka___masine);

    // The nine share every field of the blank ticket but the kind, the name and the UUID,
    // which each gets below: the blank is made once.
    TicketRecord& first = out[0];
    // The shared blank is filled once as kind Z with INIT_ set to X; the loop below sets each
    // ticket's own kind.
    fill_blank_ticket(first, ctx, "Z", UUIDSMENE);
    first[tf::INIT_] = "X";
    first[tf::MAT_ID_] = " ";
    first[tf::MAT_BAR_] = "Barcod-Šifra";
    for (std::size_t i = 1; i < 9; ++i) {
        // Copies take every field of out[0], so each gets a fresh UUID; out[0] keeps the one
        // fill_blank_ticket drew.
        out[i] = first;
        out[i][tf::UUID_] = app::UUID();
    }
    for (std::size_t i = 0; i < 9; ++i) {
        TicketRecord& r = out[i];
        r[tf::ZNAK_] = rows[i].kind;
        // ZUVA_ numbers the nine from 1 to 9 in the order of rows.
        r[tf::ZUVA_] = static_cast<double>(i + 1);
        r[tf::MAT_NAME_] = rows[i].name;
        // Dates by row: ticket 6 starts and ends on the shift's end date, ticket 1 starts on the
        // start date and ends on the end date, and tickets 2 to 5 lie wholly on the start date.
        r[tf::MAT_DATE_] = rows[i].starts_on_end_date ? de : ds;
        r[tf::MAT_TIME_] = times.start[i];
        r[tf::MAT_DATO_] = rows[i].ends_on_end_date ? de : ds;
        r[tf::MAT_TIMO_] = times.end[i];
    }
    // Tickets 1 and 9 have empty names in rows and get these captions, built from the shift number
    // and the trimmed machine mark; shift 3 on machine M1 gives "*** START SMENE(3)  -  MAŠINA
    // (M1)".
    out[0][tf::MAT_BAR_] = "Start: " + rt::DTOC(ds);
    out[0][tf::MAT_NAME_] = "*** START SMENE(" + n + ")  -  MAŠINA (" + m + ")";
    out[0][tf::SMEND_] = ds;
    out[8][tf::MAT_BAR_] = "Kraj: " + rt::DTOC(de);
    out[8][tf::MAT_NAME_] = "*** KRAJ SMENE(" + n + ")  -  MAŠINA (" + m + ")";
    out[8][tf::SMEND_] = ds;
}

std::array<TicketRecord, 9> obligatory_tickets(const app::WorkingContext& ctx, const ObligatoryTimes& times,
                                               const std::string& UUIDSMENE)
{
    ListTickets out;
    obligatory_tickets(out, ctx, times, UUIDSMENE);
    return out;
}

std::array<TicketRecord, 9> obligatory_tickets(const app::WorkingContext& ctx, const std::string& UUIDSMENE)
{
    // Times come from the context's shift start and end texts.
    return obligatory_tickets(ctx, obligatory_times(ctx.vreme___startasmene, ctx.vreme___krajasmene), UUIDSMENE);
}

} // namespace shifts
