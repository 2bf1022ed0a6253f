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

std::string group_letter(int n) { return std::string(1, static_cast<char>('A' + ((n % 4) + 4) % 4)); }

} // namespace

std::array<std::string, 3> grupa_za_smene(const std::string& grupa_start, int krug)
{
    const int s = group_number(grupa_start);
    if (s < 0)
        return {"", "", ""};
    const int first = s - (krug - 1);
    return {group_letter(first), group_letter(first + 1), group_letter(first + 2)};
}

void GRUPA___START(const std::string& grupa_start, GroupPairs& aGRUPE)
{
    app::WorkingContext& ctx = app::proc().ctx;
    const rt::Date wanted = ctx.datum___startasmene;
    const double kept_shift = ctx.broj___smene;
    const std::string kept_group = ctx.grupa___smene;
    std::string found;

    const rt::Date first = kit::BOY(rt::DATE());
    const int days = (kit::EOY(rt::DATE()) + 1) - first;
    int krug = 0;
    for (int n = 1; n <= days; ++n) {
        const rt::Date day = first + (n - 1);
        if (krug == 4)
            krug = 0;
        ++krug;
        const std::array<std::string, 3> groups = grupa_za_smene(grupa_start, krug);
        for (int j = 1; j <= 3; ++j) {
            ctx.broj___smene = j;
            ctx.grupa___smene = groups[static_cast<std::size_t>(j - 1)];
            if (j == 1 && day == wanted)
                found = ctx.grupa___smene;
        }
    }
    ctx.broj___smene = kept_shift;
    ctx.grupa___smene = kept_group;
    aGRUPE.emplace_back(grupa_start, found);
}

void GRUPA_START()
{
    const app::WorkingContext& ctx = app::proc().ctx;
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
    if (pressed < 1 || pressed > 4)
        return;
    const std::string group = group_letter(pressed - 1);
    if (!osnovka::C__NEDA("Generisanje godišnje arhive kupona;koja u smeni SMENA 1 ima grupu: " + group + ";",
                          "Promena grupa radnika po smenama", "", "G3"))
        return;
    KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, group);
}

} // namespace shifts
