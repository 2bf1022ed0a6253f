/*
 * Works out which crew group works each shift from a start group and the day's position in a
 * four-day cycle. GRUPA_START runs GRUPA___START for each group from A to D. GRUPA___START turns
 * the current shift's date into its day number in this year, then its cycle position, then the
 * shift-1 group, and the pairs are joined into one message. PROMENA_GRUPA_PO_SMENAMA asks for a
 * start group and, after confirmation, hands it to KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI.
 */
#include "shifts/crew_rotation.h"

#include "app/process.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "shifts/year_archive.h"

namespace shifts {

namespace {

int group_number(const std::string& g)
{
    if (g == "A") return 0;
    if (g == "B") return 1;
    if (g == "C") return 2;
    if (g == "D") return 3;
    return -1;
}

// Wraps any n, including a negative one, into 0 to 3. For example, n = -1 gives ((-1 % 4) + 4) % 4
// = 3, which is "D".
std::string group_letter(int n) { return std::string(1, static_cast<char>('A' + ((n % 4) + 4) % 4)); }

} // namespace

std::array<std::string, 3> grupa_za_smene(const std::string& grupa_start, int krug)
{
    const int s = group_number(grupa_start);
    if (s < 0)
        return {"", "", ""};
    // Each cycle step moves shift 1 back by one group. Start "A" (0) at krug 3 gives first = -2,
    // so the result is C, D, A.
    const int first = s - (krug - 1);
    return {group_letter(first), group_letter(first + 1), group_letter(first + 2)};
}

// Day 1 gives position 1, day 4 gives 4, and day 5 gives 1 again.
int krug_dana(int n) { return (n - 1) % 4 + 1; }

void GRUPA___START(const std::string& grupa_start, GroupPairs& aGRUPE)
{
    const rt::Date wanted = app::proc().ctx.datum___startasmene;
    const rt::Date first = kit::BOY(rt::DATE());
    // The length of the current year in days, from the day after the end of the year minus its
    // first day.
    const int days = (kit::EOY(rt::DATE()) + 1) - first;
    const int n = wanted - first + 1;
    std::string found;
    // An empty date, or one outside the current year, leaves the pair's group as "".
    if (!wanted.empty() && n >= 1 && n <= days)
        found = grupa_za_smene(grupa_start, krug_dana(n))[0];
    aGRUPE.emplace_back(grupa_start, found);
}

void GRUPA_START()
{
    const app::WorkingContext& ctx = app::proc().ctx;
    // Only shift 1 can be tested.
    if (ctx.broj___smene != 1) {
        osnovka::C__GRESKA("Smena mora biti postavljena na SMENA 1", "STOP", "", "G3");
        return;
    }
    GroupPairs aGRUPE;
    for (const char* g : {"A", "B", "C", "D"})
        GRUPA___START(g, aGRUPE);
    std::string text = "Za DATUM " + rt::DTOC(ctx.datum___startasmene) + ";Za SMENA 1; ;";
    for (const auto& [start, group] : aGRUPE)
        text += "Zadaj " + start + " dobiješ " + group + ";";
    osnovka::C__PORUKA(text, "Zamena grupa po smenama", "", "V");
}

void PROMENA_GRUPA_PO_SMENAMA()
{
    const int pressed = osnovka::ALERTBOX("Sa kojom grupom radnika A,B,C ili D;"
                                          "(grupe vidi u Registru-Listi radnika);"
                                          "će se formirati prva smena: SMENA 1;"
                                          "prvog dana u novoj poslovnoj godini; ; ",
                                          {"A", "B", "C", "D", " Exit "}, 0,
                                          "Promena grupa radnika po smenama", "G3");
    // Buttons 1 to 4 are A to D. Exit, or any other result, leaves without a change.
    if (pressed < 1 || pressed > 4)
        return;
    const std::string group = group_letter(pressed - 1);
    if (!osnovka::C__NEDA("Generisanje godišnje arhive kupona;koja u smeni SMENA 1 ima grupu: " + group + ";",
                          "Promena grupa radnika po smenama", "", "G3"))
        return;
    KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, group);
}

} // namespace shifts
