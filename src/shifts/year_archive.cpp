#include "shifts/year_archive.h"

#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/crew_slots.h"
#include "app/folder_lock_file.h"
#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "app/new_database.h"
#include "app/process.h"
#include "app/scratch_table.h"
#include "app/table_open.h"
#include "app/table_swap.h"
#include "app/ticket_tables.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "registers/machines/machines_crew.h"
#include "registers/register_list.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/crew_rotation.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"

namespace shifts {

namespace {

const char* const kCopy = "KUPON2COPY.DBF";
// The year being generated, until it is complete and takes the archive's place.
const char* const kFresh = app::kYearBeingGenerated;
// The empty archive a generation made itself, on its way out.
const char* const kDropped = "KUPON2.OLD";

std::string number_text(double n) { return rt::ALLTRIM(rt::STR(n, 12, 0)); }

using DemoRegister = registers::frame::Register;

// The tables a demo generation replaces, a few to a line: "  KUPON2.DBF, SP_ROBE.DBF, ...;".
std::string replaced_tables(const std::vector<DemoRegister>& regs)
{
    std::vector<std::string> names{"KUPON2.DBF"};
    for (const DemoRegister& r : regs)
        names.push_back(r.file);
    std::string lines;
    std::string line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        line += names[i] + (i + 1 < names.size() ? "," : "");
        if (line.size() > 30 || i + 1 == names.size()) {
            lines += "  " + line + ";";
            line.clear();
        } else {
            line += " ";
        }
    }
    return lines;
}

std::string demo_warning(const std::vector<DemoRegister>& regs)
{
    return "FORMIRANJE DEMO ARHIVE KUPONA;"
           "Formiranje ove DEMO arhive kupona obrisaće;"
           "sve podatke koje ste do ovog momenta imali;"
           "u bazi podataka programa i zameniće ih sa;"
           "demo-test podacima za testiranje programa;"
           "i za obuku za rad sa programom (izmišljeni;"
           "podaci) automatski formirani iz programa:;"
           " ;"
           "  - LISTA ARTIKALA NA MAŠINAMA demo artikli;"
           "  - LISTA RADNIKA NA MAŠINAMA demo radnici;"
           "  - LISTA PROIZVODNIH NALOGA demo nalozi;"
           "  - LISTA ZASTOJA NA MAŠINAMA demo zastoji;"
           "  - LISTA RADNIH MAŠINA demo mašine;"
           " ;"
           "Zamenjuju se tabele:;"
           + replaced_tables(regs)
           + "Svaka se čuva u fajlu sa datumom i vremenom;"
             "u nazivu (npr. SP_ROBE_ggggmmdd_hhmmss.DBF).;"
             " ;"
             "Arhiva kupona KUPON2.DBF se posle završetka;"
             "demo-test perioda može vratiti nazad u program.;"
             "Postojeća Arhiva Kupona biće sačuvana;"
             "i u fajlu sa nazivom:;"
             "               KUPON2COPY.DBF;"
             "a umesto nje formira se demo-test arhiva ;";
}

std::string working_warning()
{
    return "FORMIRANJE RADNE ARHIVE KUPONA;"
           "Formiranje ove RADNE arhive kupona obrisaće;"
           "sve podatke koje ste do ovog momenta imali;"
           "u bazi podataka programa i zameniće ih sa;"
           "radnim podacima za stvarni rad sa programom;"
           "KOJE STE PRETHODNO OBAVEZNO FORMIRALI ;"
           "RUČNIM UPISOM U LISTE:;"
           " ;"
           " - LISTA ARTIKALA NA MAŠINAMA stvarni artikli;"
           " - LISTA RADNIKA NA MAŠINAMA stvarni radnici;"
           " - LISTA PROIZVODNIH NALOGA stvarni nalozi;"
           " - LISTA ZASTOJA NA MAŠINAMA stvarni zastoji;"
           " - LISTA RADNIH MAŠINA stvarne mašine;"
           " ;"
           "Biće sačuvana samo arhiva kupona KUPON2.DBF;"
           "koja se u slučaju potrebe može vratiti nazad;"
           "u program.;"
           " ;"
           "Postojeća Arhiva Kupona biće sačuvana;"
           "u fajlu sa nazivom:;"
           "               KUPON2COPY.DBF;"
           "a umesto nje formira se nova radna arhiva ;";
}

std::vector<DemoRegister> demo_registers()
{
    return registers::REGISTERS();
}

// "SP_ROBE.DBF" -> "SP_ROBE_20250310_142501.DBF"; a copy of that name made earlier in
// the same second is kept: "SP_ROBE_20250310_142501_2.DBF" and so on.
std::string dated_copy_name(const std::string& file)
{
    const std::string stem = file.substr(0, file.find('.')) + "_" + rt::DTOS(rt::DATE()) + "_"
                             + rt::STRTRAN(rt::TIME(), ":", "");
    std::string name = stem + ".DBF";
    for (int n = 2; rt::FILE_EXISTS(name); ++n)
        name = stem + "_" + std::to_string(n) + ".DBF";
    return name;
}

// Every register that exists is kept as a dated copy before the demo registers replace
// them; the copies' names by register ("" where there was none). false after an error box
// when a copy fails (nothing has been erased then).
bool keep_registers(const std::vector<DemoRegister>& regs, const std::string& title, std::vector<std::string>& kept)
{
    kept.assign(regs.size(), "");
    for (std::size_t i = 0; i < regs.size(); ++i) {
        const DemoRegister& r = regs[i];
        if (!rt::FILE_EXISTS(r.file))
            continue;
        const std::string copy = dated_copy_name(r.file);
        if (kit::FILECOPY(r.file, copy) == 0) {
            osnovka::C__GRESKA(std::string("KOPIJA TABELE ") + r.file + " NIJE NAPRAVLJENA;" + rt::last_error()
                                   + ";ARHIVA KUPONA NIJE FORMIRANA",
                               title, "", "G3");
            return false;
        }
        kept[i] = copy;
    }
    return true;
}

// The name a demo register is made and filled under ("SP_ROBE.GEN") until the year's
// tables take their places together.
std::string fresh_name(const DemoRegister& r) { return registers::frame::table_name(r) + ".GEN"; }

// What the generation puts in place once every table it writes is complete: the year first,
// then the demo registers in their order (none in working mode). The registers as they stood
// become their dated copies; the archive becomes KUPON2COPY.DBF, or is dropped when it was an
// empty one (this generation's or a start's) and KUPON2COPY.DBF is left alone.
std::vector<app::PlannedSwap> planned_swaps(const std::vector<DemoRegister>& regs,
                                            const std::vector<std::string>& kept, bool archive_saved)
{
    std::vector<app::PlannedSwap> swaps;
    swaps.push_back({kFresh, "KUPON2.DBF", archive_saved ? kCopy : kDropped, !archive_saved, {}});
    for (std::size_t i = 0; i < regs.size(); ++i) {
        const DemoRegister& r = regs[i];
        app::PlannedSwap s{fresh_name(r), r.file, kept[i].empty() ? dated_copy_name(r.file) : kept[i], false, {}};
        for (const registers::frame::IndexFile& index : r.indexes)
            s.indexes.emplace_back(index.ntx, index.key);
        swaps.push_back(std::move(s));
    }
    return swaps;
}

// Each demo register is made and filled under its name of the generation; the registers stay
// as they are until the year is complete. The registers are made in their order, since later
// fills read earlier ones (under their names of the generation). A register that cannot be
// made ends the program after an error box; every register and the archive are then as they
// were.
void make_demo_registers(const std::vector<DemoRegister>& regs, app::HeldSwapPlan& plan)
{
    for (const DemoRegister& r : regs) {
        const std::string what = std::string("DEMO LISTA ") + r.what;
        const std::string fresh = fresh_name(r);
        osnovka::EC_P(what);
        if (!rt::DBCREATE(fresh, r.structure()) || !r.fill(fresh)) {
            const std::string reason = rt::last_error();
            plan.remove();
            osnovka::EC_K(what);
            osnovka::C_GRESKA(what + " - PONOVI OPERACIJU" + (reason.empty() ? "" : ";" + reason));
            osnovka::QUIT_QUIT();
        }
        osnovka::EC_K(what);
        osnovka::C_PORUKA("NAPRAVLJENA " + what);
    }
}

// The machines the lists are written for: the demo machines just made, else the register.
std::string machines_for_fill(const std::vector<DemoRegister>& regs)
{
    for (const DemoRegister& r : regs)
        if (rt::UPPER(r.file) == "MASHINE.DBF")
            return fresh_name(r);
    return "MASHINE";
}

// The first table of the plan another program holds open now ("" when none): the tables are
// put in place only when none is, so that they all change or none does.
std::string held_table(const std::vector<app::PlannedSwap>& swaps)
{
    for (const app::PlannedSwap& s : swaps)
        for (const std::string& name : {s.fresh, s.target, s.keep_as})
            if (rt::FILE_EXISTS(name) && rt::file_is_held(rt::resolve_path(name)))
                return name;
    return "";
}

void refill_machine_crews()
{
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE("MASHINE", "MASINE", false, "LISTA RADNIH MAŠINA"))
        osnovka::QUIT_QUIT();
    osnovka::EC_P("LISTA MAŠINA");
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const double rebroj = rt::as_number(rt::FIELDGET("REBROJ_"));
        const std::string oznaka = rt::as_text(rt::FIELDGET("OZNAKA_"));
        for (const char* g : {"A", "B", "C", "D"}) {
            registers::machines::PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(rebroj, oznaka, g);
            rt::SELECT("MASINE");
        }
    }
    rt::DBCLOSEAREA();
    osnovka::EC_K("LISTA MAŠINA");
    osnovka::C_PORUKA("AŽURIRANA RADNA LISTA MAŠINA RADNICIMA IZ LISTE RADNIKA");
}

// Tickets left in the working list belong to the archive that is about to be saved;
// they go there first, and the working list is emptied.
bool merge_left_over_tickets(const std::string& title)
{
    const long count = working_list_count();
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    if (!rt::FILE_EXISTS("KUPON2.DBF"))
        app::KUPON_DBF("KUPON2.DBF", true);
    if (END_LISTE_KUPON_())
        return true;
    osnovka::C__GRESKA("KUPONI IZ RADNE LISTE NISU ARHIVIRANI;ARHIVA KUPONA NIJE FORMIRANA", title, "", "G3");
    return false;
}

// Whether KUPON2.DBF holds any ticket; an archive that cannot be read now counts as
// holding some (the generation stops at its exclusive open anyway).
bool archive_has_tickets()
{
    if (!rt::FILE_EXISTS("KUPON2.DBF"))
        return false;
    rt::AreaKeeper keep;
    if (!rt::USE("KUPON2", {.alias = "STARA", .shared = true, .readonly = true}))
        return true;
    const bool any = rt::RECCOUNT() > 0;
    rt::DBCLOSEAREA();
    return any;
}

// Every generation that has an archive to save keeps it first in a dated copy, so a second
// generation does not lose the first one's. KUPON2COPY.DBF changes only when the new year takes
// the archive's place: the archive itself then becomes KUPON2COPY.DBF, so the archive is copied
// once, and a generation refused or given up on its way leaves KUPON2COPY.DBF as it was. Without
// an archive, or with an empty one (made by a start that found none), nothing is copied and
// KUPON2COPY.DBF stays as it is: it may be the only copy of an archive that was lost. A
// KUPON2COPY.DBF that another program holds open cannot be replaced: refused before anything is
// copied. `dated`: the dated copy made, "" when there was no archive to save.
bool save_archive_copy(const std::string& title, std::string& dated)
{
    dated.clear();
    if (!archive_has_tickets())
        return true;
    if (rt::FILE_EXISTS(kCopy) && rt::file_is_held(rt::resolve_path(kCopy))) {
        osnovka::C__GRESKA(std::string("KOPIJA ARHIVE KUPONA NIJE NAPRAVLJENA;TABELA ") + kCopy
                               + " JE OTVORENA U DRUGOM PROGRAMU;ARHIVA KUPONA NIJE FORMIRANA",
                           title, "", "G3");
        return false;
    }
    dated = dated_copy_name("KUPON2.DBF");
    osnovka::EC_P();
    const bool copied = kit::FILECOPY("KUPON2.DBF", dated) != 0;
    osnovka::EC_K();
    if (!copied) {
        osnovka::C__GRESKA("KOPIJA ARHIVE KUPONA NIJE NAPRAVLJENA;" + rt::last_error()
                               + ";ARHIVA KUPONA NIJE FORMIRANA",
                           title, "", "G3");
        dated.clear();
        return false;
    }
    return true;
}

// What tells the removal which archive is in use and what it would put back: KUPON2COPY.TXT, one
// line per generation, the newest first. A line "RADNA|KUPON2_20250310_142501.DBF|<uuid> <uuid>"
// names the generation's mode, the dated copy it made of the archive it replaced ("" when that
// archive was empty or missing and KUPON2COPY.DBF was left as it stood) and the list UUIDs
// (UUIDSMENE_) of the first and the last list of its year. The generation writes its line once
// its year is complete and before the year takes the archive's place, and the line is judged
// against the tables that stand: the archive in use is the year of the newest line whose lists
// it holds, KUPON2COPY.DBF the year of the newest line whose lists it holds (or an archive no
// generation wrote). A year that never took its place (a generation refused, or stopped and
// undone by the next start) is found nowhere; one that a start put in place for a stopped
// generation is found in the archive. So the lines stay true whatever happens after them: an
// empty archive replaced, the dated copies cleared away, a removal stopped anywhere, another
// generation. The file is written whole or not at all.
// Lines of two fields ("RADNA|KUPON2_...DBF"), as earlier versions wrote them, count as they did:
// while KUPON2COPY.DBF holds the very bytes of the dated copy named and the archive in use is
// another table; a removal that puts the copy back drops them first.
const char* const kCopyNote = "KUPON2COPY.TXT";
// Far more than the lines a folder gathers (see kNoteLines): anything larger is no note of ours.
constexpr std::uintmax_t kNoteLimit = 64 * 1024;
// The newest lines kept when a generation adds its own.
constexpr std::size_t kNoteLines = 100;

struct NoteLine {
    std::string kind;                 // "DEMO" or "RADNA"
    std::string dated;                // the dated copy of the archive it replaced; "" when none
    std::vector<std::string> lists;   // list UUIDs of its year; none in a line of an earlier version
};

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

bool parse_note_line(const std::string& line, NoteLine& out)
{
    const std::vector<std::string> parts = split(line, '|');
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    out = {parts[0], parts[1], {}};
    if ((out.kind != "DEMO" && out.kind != "RADNA") || out.dated.find_first_of("/\\") != std::string::npos)
        return false;
    if (parts.size() == 2)
        return !out.dated.empty();
    for (const std::string& uuid : split(parts[2], ' '))
        if (!uuid.empty())
            out.lists.push_back(uuid);
    return !out.lists.empty();
}

// The note's lines, none when there is no note. false after the box, nothing read, when what
// stands at its name is not a file of its own (a link, FIFO, folder, device: said for what it is),
// or the file is too large or cannot be read; nothing waits on what stands there.
bool read_copy_note(std::vector<std::string>& lines, const std::string& title, const std::string& not_done)
{
    lines.clear();
    if (const std::string what = app::planted_at(kCopyNote); !what.empty()) {
        app::PLANTED_NAME_BOX(kCopyNote, what, "zapis o poreklu arhive " + std::string(kCopy));
        return false;
    }
    std::error_code ec;
    if (std::filesystem::symlink_status(rt::resolve_path(kCopyNote), ec).type() == std::filesystem::file_type::not_found)
        return true;
    if (rt::READ_SMALL_LINES(kCopyNote, lines, kNoteLimit))
        return true;
    const std::string reason = rt::last_error();
    lines.clear();
    osnovka::C__GRESKA(std::string("FAJL ") + kCopyNote + " NIJE PROČITAN;" + reason + ";" + not_done
                           + ";Ništa nije promenjeno.",
                       title, "", "G3");
    return false;
}

// The newest line of `note` whose year `table` holds (its index), -1 when the table holds none or
// is not there. false with the reason when the table cannot be read.
bool newest_year_in(const std::string& table, const std::vector<NoteLine>& note, int& found, std::string& reason)
{
    found = -1;
    std::unordered_map<std::string, int> owner;
    for (int i = static_cast<int>(note.size()) - 1; i >= 0; --i)
        for (const std::string& uuid : note[static_cast<std::size_t>(i)].lists)
            owner[uuid] = i;
    if (owner.empty() || !rt::FILE_EXISTS(table + ".DBF"))
        return true;
    rt::AreaKeeper keep;
    if (!rt::USE(table, {.alias = "GODINA", .shared = true, .readonly = true})) {
        reason = table + ".DBF: " + rt::last_error();
        return false;
    }
    try {
        const int pos = rt::FIELDPOS(tf::name(tf::UUIDSMENE_));
        for (rt::DBGOTOP(); pos > 0 && found != 0 && !rt::EOF_(); rt::DBSKIP()) {
            const auto it = owner.find(rt::ALLTRIM(rt::as_text(rt::FIELDGET(pos))));
            if (it != owner.end() && (found < 0 || it->second < found))
                found = it->second;
        }
    } catch (const rt::Error& e) {
        reason = table + ".DBF: " + e.what();
        rt::DBCLOSEAREA();
        return false;
    }
    rt::DBCLOSEAREA();
    return true;
}

// What the removal finds: which archive is in use and what it would put back.
struct RemovalStory {
    std::string kind;          // the archive in use: "DEMO", "RADNA"; "" when nothing tells
    bool copy = false;         // KUPON2COPY.DBF stands: it is put back, else the archive is emptied
    bool from_before = false;  // the copy is the archive replaced by the forming of the one in use
    std::string dated;         // ... and still stands, with the same bytes, in this dated copy
    bool copy_same = false;    // the copy is an earlier copy of the archive in use itself
    std::string copy_kind;     // the copy is the year of another forming, of this kind
    std::string copy_before;   // ... and the archive that forming replaced is kept in this dated copy
};

// The story the note and the tables tell. false with the reason when a table cannot be read.
bool removal_story(const std::vector<std::string>& raw, RemovalStory& story, std::string& reason)
{
    story = {};
    story.copy = rt::FILE_EXISTS(kCopy);
    std::vector<NoteLine> lines;
    std::vector<NoteLine> earlier;
    for (const std::string& text : raw) {
        NoteLine l;
        if (parse_note_line(text, l))
            (l.lists.empty() ? earlier : lines).push_back(std::move(l));
    }
    int in_use = -1;
    int in_copy = -1;
    if (!newest_year_in("KUPON2", lines, in_use, reason)
        || (story.copy && !newest_year_in("KUPON2COPY", lines, in_copy, reason)))
        return false;
    if (in_use < 0) {
        for (const NoteLine& l : earlier) {
            if (story.copy && rt::FILE_EXISTS(l.dated) && rt::SAME_BYTES(kCopy, l.dated)
                && !rt::SAME_BYTES(kCopy, "KUPON2.DBF")) {
                story.kind = l.kind;
                story.from_before = true;
                story.dated = l.dated;
                break;
            }
        }
        return true;
    }
    const NoteLine& l = lines[static_cast<std::size_t>(in_use)];
    story.kind = l.kind;
    if (!story.copy)
        return true;
    // The copy is the archive that forming replaced while its dated copy holds the same bytes;
    // with the dated copy gone, while the copy is no year written since.
    const bool dated_there = !l.dated.empty() && rt::FILE_EXISTS(l.dated);
    const bool dated_same = dated_there && rt::SAME_BYTES(kCopy, l.dated);
    story.from_before = dated_same || (!l.dated.empty() && !dated_there && (in_copy < 0 || in_copy > in_use));
    if (dated_same)
        story.dated = l.dated;
    if (in_copy == in_use) {
        story.copy_same = true;
    } else if (in_copy >= 0) {
        const NoteLine& c = lines[static_cast<std::size_t>(in_copy)];
        story.copy_kind = c.kind;
        if (!c.dated.empty() && rt::FILE_EXISTS(c.dated))
            story.copy_before = c.dated;
    }
    return true;
}

// This generation's line before the lines that stand (the newest of them kept), written whole.
// `lists`: the UUIDs of lists of its year. false with the reason in rt::last_error().
bool note_generation(const std::vector<std::string>& note, const std::string& kind, const std::string& dated,
                     const std::vector<std::string>& lists)
{
    std::string marks;
    for (const std::string& uuid : lists)
        marks += (marks.empty() ? "" : " ") + uuid;
    std::vector<std::string> lines{kind + "|" + dated + "|" + marks};
    for (const std::string& line : note)
        if (!line.empty() && lines.size() < kNoteLines)
            lines.push_back(line);
    return rt::WRITE_LINES(kCopyNote, lines);
}

// Names every copy made before the generation: the archive's (and the name it gets once the
// new year takes its place), each register's dated one. Nothing is shown when nothing was copied.
void say_copies(const std::string& archive_copy, const std::vector<DemoRegister>& regs,
                const std::vector<std::string>& kept)
{
    std::string text;
    if (!archive_copy.empty())
        text = "Stara arhiva kupona kopirana je i sačuvana;u fajlu: ;" + archive_copy
               + ";a kada nova arhiva bude gotova, i u fajlu: ;" + kCopy + ";";
    std::string lists;
    for (std::size_t i = 0; i < kept.size() && i < regs.size(); ++i)
        if (!kept[i].empty())
            lists += "  " + regs[i].file + " - " + kept[i] + ";";
    if (!lists.empty())
        text += (text.empty() ? "" : " ;") + std::string("Stare liste sačuvane su u fajlovima:;") + lists;
    if (!text.empty())
        osnovka::C__PROCITAJ(text, "NAPRAVLJENA JE KOPIJA", "", "G3");
}

// A machine row's values, read once per generation (the table does not change).
struct MachineValues {
    std::string oznaka, barcod, naziv, nalogo, nalogb;
    std::string slot_name[9], slot_barcode[9];   // crew slots 1 to 8
};

MachineValues machine_values(int k)
{
    MachineValues m;
    if (!rt::DBSEEK(static_cast<double>(k)))
        return m;
    m.oznaka = rt::as_text(rt::FIELDGET("OZNAKA_"));
    m.barcod = rt::as_text(rt::FIELDGET("MBARCOD_"));
    m.naziv = rt::as_text(rt::FIELDGET("MNAZIV_"));
    m.nalogo = rt::as_text(rt::FIELDGET("NALOGO_"));
    m.nalogb = rt::as_text(rt::FIELDGET("NALOGB_"));
    for (int n = 1; n <= 8; ++n) {
        const app::CrewSlotFields f = app::crew_slot_fields(n);
        m.slot_name[n] = rt::as_text(rt::FIELDGET(f.name));
        m.slot_barcode[n] = rt::as_text(rt::FIELDGET(f.barcode));
    }
    return m;
}

void set_machine(app::WorkingContext& ctx, int k, const MachineValues& m)
{
    ctx.broj___masine = k;
    ctx.oznaka___masine = m.oznaka;
    ctx.barcod___masine = m.barcod;
    ctx.naziv___masine = m.naziv;
    ctx.oznaka___naloga = m.nalogo;
    ctx.barcod___naloga = m.nalogb;
    const int op = app::operator_slot_of_group(ctx.grupa___smene);
    ctx.radnik___smene = op ? m.slot_barcode[op] : "";
    ctx.radnik___ime = op ? m.slot_name[op] : "";
    ctx.sef___smene = op ? m.slot_barcode[op + 1] : "";
    ctx.sef___ime = op ? m.slot_name[op + 1] : "";
}

// Start and end times of shifts 1 to 3.
const char* const kShiftStart[3] = {"07:00:01", "15:00:01", "23:00:01"};
const char* const kShiftEnd[3] = {"15:00:00", "23:00:00", "07:00:00"};

void set_shift(app::WorkingContext& ctx, int j, const std::string& group, const rt::Date& day)
{
    ctx.broj___smene = j;
    ctx.grupa___smene = group;
    ctx.datum___startasmene = day;
    ctx.vreme___startasmene = kShiftStart[j - 1];
    ctx.datum___krajasmene = j == 3 ? day + 1 : day;
    ctx.vreme___krajasmene = kShiftEnd[j - 1];
}

// Opens the machines (MASHINE.DBF, or the demo machines still under their name of the
// generation) exclusive with the temporary order "pomocna" on REBROJ_.
bool open_machines_for_fill(const std::string& table)
{
    if (!app::USE_OR_NOTICE(table, "MASINE", false, "LISTA MAŠINA"))
        return false;
    if (!build_archive_index("REBROJ_", "pomocna")) {
        rt::DBCLOSEAREA();
        return false;
    }
    return true;
}

// The archive held exclusive while the year is generated (no other terminal stores a
// list into it meanwhile), and the new year's table under the alias KUPON2. false after
// the notice or the error box; nothing is left open then.
bool open_archive_and_fresh_table(int& archive, int& fresh)
{
    if (!app::USE_OR_NOTICE("KUPON2", "ARHIVA", false, "ARHIVA KUPONA"))
        return false;
    archive = rt::SELECT();
    if (!rt::DBCREATE(kFresh, app::KUPON_STRUCTURE())) {
        write_failed("ARHIVA KUPONA", rt::last_error());
        closed_cleanly(close_areas({archive}), "ARHIVA KUPONA");
        return false;
    }
    if (!app::USE_OR_NOTICE(kFresh, "KUPON2", false, "ARHIVA KUPONA")) {
        closed_cleanly(close_areas({archive}), "ARHIVA KUPONA");
        return false;
    }
    fresh = rt::SELECT();
    return true;
}

// Whether another program has its list in the working list (or it cannot be asked whether
// one has), after the box that says so: such a program stores its list into whatever archive
// stands when it closes the list, so the archive and the working list are not replaced under
// it. Asked under the folder's work lock, which every registration waits for. `not_done`:
// the line that says what was not done.
bool other_programs_hold_lists(const std::string& title, const std::string& not_done)
{
    const app::ListOthers others = app::others_on_list();
    if (!others)
        return false;
    if (others.cause == app::OthersOnList::Registered)
        osnovka::C__GRESKA("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA;" + not_done
                               + ";Ništa nije promenjeno.; ;"
                                 "Zatvorite listu kupona u ostalim programima KUPON1;"
                                 "na ovim podacima pa ponovite operaciju.;",
                           title, "", "G3");
    else
        osnovka::C__GRESKA(app::others_on_list_cause(others, app::shown_folder(".")) + ";" + not_done
                               + ";Ništa nije promenjeno.; ;" + app::others_on_list_remedy(others, "operaciju"),
                           title, "", "G3");
    return true;
}

// Empties the working list KUPON1.DBF (under the folder's work lock, no other program
// working on it); false after the notice or the error box when it cannot be had exclusive or
// emptied.
bool empty_working_list(const std::string& title)
{
    if (!rt::FILE_EXISTS("KUPON1.DBF"))
        return true;
    rt::AreaKeeper keep;
    const app::FolderWorkLock lock;
    // Also where it cannot be asked whether another program works on it.
    if (const app::ListOthers others = app::others_on_list()) {
        if (others.cause == app::OthersOnList::Registered)
            osnovka::C__GRESKA("RADNU LISTU KUPONA KORISTE DRUGI PROGRAMI;NJIHOVE LISTE SE NE BRIŠU;"
                               "Završite rad u ostalim programima KUPON1;na ovim podacima pa ponovite operaciju;",
                               title, "", "G3");
        else
            osnovka::C__GRESKA(app::others_on_list_cause(others, app::shown_folder(".")) + ";Ništa nije promenjeno.; ;"
                                   + app::others_on_list_remedy(others, "operaciju"),
                               title, "", "G3");
        return false;
    }
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", false, "RADNA LISTA KUPONA"))
        return false;
    const int working = rt::SELECT();
    if (!rt::ZAP()) {
        write_failed_closing(title, rt::last_error(), {working});
        return false;
    }
    return closed_cleanly(close_areas({working}), title);
}

const char* const kRemoval = "BRISANJE DEMO ARHIVA KUPONA";

// The removal's question: the archive saved before the demo one is put back, or, where none
// was saved, the archive is left empty.
std::string removal_question(bool saved)
{
    return std::string("BRISANJE DEMO ARHIVE KUPONA; ;Postojeća Demo-Test Arhiva Kupona biće;")
           + (saved ? "obrisana, a biće vraćena stara arhiva,;"
                      "koja je postojala pre formiranja demo;"
                      "i test arhive a sačuvana je u fajlu:;"
                    : "obrisana, a arhiva kupona ostaće prazna:;"
                      "stara arhiva nije sačuvana, nema fajla:;")
           + "               " + kCopy + ";";
}

// The removal's question after a working generation: the archive in use is the working one, and
// the archive saved before that generation takes its place (`dated`: its dated copy, "" when none
// holds its bytes any more).
std::string working_removal_question(const std::string& dated)
{
    return std::string("BRISANJE DEMO ARHIVE KUPONA; ;"
                       "U upotrebi nije demo-test arhiva, nego;"
                       "RADNA arhiva kupona. Ona će biti zamenjena;"
                       "arhivom koja je postojala pre formiranja;"
                       "radne arhive, a sačuvana je u fajlu:;"
                       "               ")
           + kCopy + ";" + (dated.empty() ? "" : "i u fajlu: " + dated + ";")
           + "Radna arhiva biće sačuvana u fajlu;sa datumom i vremenom u nazivu.;";
}

// The removal's question as the story tells it.
std::string story_question(const RemovalStory& s)
{
    const bool working = s.kind == "RADNA";
    const std::string kept = working ? "Radna arhiva biće sačuvana u fajlu;sa datumom i vremenom u nazivu.;" : "";
    if (!s.copy && working)
        return std::string("BRISANJE DEMO ARHIVE KUPONA; ;"
                           "U upotrebi nije demo-test arhiva, nego;"
                           "RADNA arhiva kupona. Ona će biti;"
                           "ispražnjena: arhiva od pre nje nije;"
                           "sačuvana, nema fajla:;"
                           "               ")
               + kCopy + ";" + kept;
    if (!s.copy || s.kind.empty())
        return removal_question(s.copy);
    if (s.from_before && working)
        return working_removal_question(s.dated);
    if (s.from_before && s.copy_kind != "DEMO")
        return removal_question(true);
    std::string text = std::string("BRISANJE DEMO ARHIVE KUPONA; ;")
                       + (working ? "U upotrebi nije demo-test arhiva, nego;"
                                    "RADNA arhiva kupona. Ona će biti zamenjena;"
                                    "arhivom iz fajla:;"
                                  : "Postojeća Demo-Test Arhiva Kupona biće;"
                                    "obrisana, a biće vraćena arhiva iz fajla:;")
                       + "               " + kCopy + ";";
    if (s.copy_same)
        text += "To je ranija kopija iste te arhive.;";
    else if (!s.copy_kind.empty())
        text += std::string(s.copy_kind == "DEMO" ? "To je DEMO-TEST" : "To je RADNA")
                + " arhiva iz jednog;ranijeg formiranja.;"
                + (s.copy_before.empty() ? ""
                                         : "Arhiva od pre tog formiranja sačuvana je;u fajlu: " + s.copy_before + ";");
    else
        text += "To je arhiva sačuvana pre jednog;ranijeg formiranja.;";
    return text + kept;
}

// Puts the archive saved in KUPON2COPY.DBF back in use. The note's lines of earlier versions would
// tell of an archive that is no longer in use once the copy is: they go first (the note written
// whole without them, or removed when nothing else is left), so a removal stopped in between
// leaves them untold, never told wrong, and a copy that fails puts them back. The other lines are
// judged against the tables and stay. false with the reason in rt::last_error().
bool put_copy_back(const std::vector<std::string>& note)
{
    std::vector<std::string> kept;
    for (const std::string& line : note) {
        NoteLine l;
        if (parse_note_line(line, l) && !l.lists.empty())
            kept.push_back(line);
    }
    const bool rewritten = kept.size() != note.size();
    if (rewritten && !(kept.empty() ? rt::FERASE(kCopyNote) : rt::WRITE_LINES(kCopyNote, kept)))
        return false;
    if (kit::FILECOPY(kCopy, "KUPON2.DBF") != 0)
        return true;
    const std::string reason = rt::last_error();
    if (rewritten)
        rt::WRITE_LINES(kCopyNote, note);
    rt::set_last_error(reason);
    return false;
}

// The copies the removal keeps before it empties or replaces anything: the archive's and the
// working list's, "" where the table held no ticket.
struct RemovalCopies {
    std::string archive, working;
};

// The lines that name the copies, after an empty line, for the notice and for a box after the
// working list was emptied (each follows a text that ends with ";"); "" when there are none.
std::string copies_lines(const RemovalCopies& kept)
{
    std::string lines;
    if (!kept.archive.empty())
        lines += "Arhiva kupona pre brisanja sačuvana je;u fajlu: " + kept.archive + ";";
    if (!kept.working.empty())
        lines += "Radna lista kupona pre brisanja sačuvana je;u fajlu: " + kept.working + ";";
    return lines.empty() ? "" : " ;" + lines;
}

// Removes the copies made so far by a removal whose next copy failed.
void drop_copies(RemovalCopies& kept)
{
    for (const std::string* copy : {&kept.archive, &kept.working})
        if (!copy->empty())
            rt::FERASE(*copy);
    kept = {};
}

// The archive and the working list had exclusive for a moment before anything is copied:
// one that another program holds (a report, a browser) refuses the removal after its notice,
// every table as it was.
bool tables_free_for_removal()
{
    rt::AreaKeeper keep;
    const struct {
        const char* table;
        const char* description;
    } tables[] = {{"KUPON2", "ARHIVA KUPONA"}, {"KUPON1", "RADNA LISTA KUPONA"}};
    for (const auto& t : tables) {
        if (!rt::FILE_EXISTS(std::string(t.table) + ".DBF"))
            continue;
        if (!app::USE_OR_NOTICE(t.table, t.table, false, t.description))
            return false;
        rt::DBCLOSEAREA();
    }
    return true;
}

// The archive and the working list, each where it holds a ticket, kept as dated copies
// (KUPON2_yyyymmdd_hhmmss.DBF, KUPON1_...) before the removal empties or replaces them. false
// after the box when a copy cannot be made: none is left then, and nothing was changed.
// `not_done`: the line that says what was not done.
bool keep_before_removal(RemovalCopies& kept, const std::string& not_done)
{
    kept = {};
    const long working = working_list_count();
    if (working < 0)
        return false;
    const struct {
        const char* file;
        const char* what;
        bool any;
        std::string& copy;
    } tables[] = {{"KUPON2.DBF", "ARHIVE KUPONA", archive_has_tickets(), kept.archive},
                  {"KUPON1.DBF", "RADNE LISTE KUPONA", working > 0, kept.working}};
    osnovka::EC_P();
    for (const auto& t : tables) {
        if (!t.any)
            continue;
        const std::string copy = dated_copy_name(t.file);
        if (kit::FILECOPY(t.file, copy) == 0) {
            const std::string reason = rt::last_error();
            drop_copies(kept);
            osnovka::EC_K();
            osnovka::C__GRESKA(std::string("KOPIJA ") + t.what + " NIJE NAPRAVLJENA;" + reason
                                   + ";" + not_done + ";Ništa nije promenjeno.",
                               kRemoval, "", "G3");
            return false;
        }
        t.copy = copy;
    }
    osnovka::EC_K();
    return true;
}

} // namespace

bool KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI(const std::string& ARHIVA, bool poruka, const std::string& grupa_start)
{
    const int caller = rt::SELECT();
    const bool demo = ARHIVA == "DEMO";
    const rt::Date first = kit::BOY(rt::DATE());
    const int broj_dana_ugodini = (kit::EOY(rt::DATE()) + 1) - first;
    const double brt = static_cast<double>(broj_dana_ugodini) * 3 * 4 * 9;
    const std::string TITLE1 = demo ? "FORMIRANJE DEMO ARHIVE KUPONA" : "FORMIRANJE RADNE ARHIVE KUPONA";
    const std::string title = demo ? "DEMO ARHIVA KUPONA" : "RADNA ARHIVA KUPONA";

    if (grupa_za_smene(grupa_start, 1)[0].empty()) {
        osnovka::C__GRESKA("Grupa prve smene mora biti;A, B, C ili D", TITLE1, "", "G3");
        return false;
    }
    const std::vector<DemoRegister> regs = demo ? demo_registers() : std::vector<DemoRegister>{};
    if ((!demo || poruka) && !osnovka::C__NEDA(demo ? demo_warning(regs) : working_warning(), title, "", "G3"))
        return false;
    if (poruka && !osnovka::C__SIFRA(3))
        return false;
    // One program at a time puts tables in place in the data folder: a start meanwhile waits
    // for the whole generation rather than take its swaps for stopped ones. What the
    // generation tells is shown once the lock is let go.
    const app::FolderWorkLock lock;
    // A list another program has open would go, at its close, into the new year beside the
    // year's own lists.
    if (other_programs_hold_lists(TITLE1, "ARHIVA KUPONA NIJE FORMIRANA"))
        return false;
    // The note's lines stand after this generation's own; one that cannot be read stops it here.
    std::vector<std::string> note;
    if (!read_copy_note(note, TITLE1, "ARHIVA KUPONA NIJE FORMIRANA"))
        return false;
    // Nor is anything done while something other than a plan stands at the plan's name.
    if (const std::string what = app::unfit_swap_plan(); !what.empty()) {
        osnovka::C__GRESKA("ARHIVA KUPONA NIJE FORMIRANA;" + app::planted_name_text(app::kSwapPlan, what, app::kSwapPlanPurpose,
                                                                                    "Zatim ponovite formiranje."),
                           title, "", "G3");
        return false;
    }

    // The crews are refilled before anything touches the archive or its copy: a machines table
    // that cannot be had ends the program with both as they were.
    if (!demo)
        refill_machine_crews();
    std::string archive_copy;
    if (!merge_left_over_tickets(TITLE1) || !save_archive_copy(TITLE1, archive_copy))
        return false;
    const bool archive_saved = !archive_copy.empty();
    std::vector<std::string> kept;
    if (demo && !keep_registers(regs, TITLE1, kept))
        return false;
    say_copies(archive_copy, regs, kept);
    // The plan is there before the first table of the year is made: a generation stopped
    // anywhere leaves it for the next start, which then knows what was put in place.
    app::HeldSwapPlan plan;
    if (!plan.write(planned_swaps(regs, kept, archive_saved))) {
        osnovka::C__GRESKA("ARHIVA KUPONA NIJE FORMIRANA;" + rt::last_error(), title, "", "G3");
        return false;
    }
    app::remove_fresh_tables(plan.swaps());   // what an interrupted generation left
    make_demo_registers(regs, plan);

    app::KUPON_DBF("KUPON2.DBF", true);
    app::KUPON_DBF("KUPON1.DBF", true);
    app::check_scratch_table(true);

    // The machines are opened before the year's table is made, so a refused machines
    // table leaves the archive as it was.
    if (!open_machines_for_fill(machines_for_fill(regs))) {
        plan.remove();
        rt::SELECT(caller);
        return false;
    }
    const int machines = rt::SELECT();
    MachineValues m[5];
    for (int k = 1; k <= 4; ++k)
        m[k] = machine_values(k);
    int archive = 0;
    int fresh = 0;
    if (!open_archive_and_fresh_table(archive, fresh)) {
        closed_cleanly(close_areas({machines}), title);
        plan.remove();
        rt::SELECT(caller);
        return false;
    }

    const int start = rt::SECONDS_NOW();
    osnovka::PROGRES1(broj_dana_ugodini);
    // Each list is written from a context of its own; the terminal's stays as it is.
    app::WorkingContext ctx = app::proc().ctx;
    // The tickets' times depend on the shift alone.
    ObligatoryTimes times[3];
    for (int j = 0; j < 3; ++j)
        times[j] = demo ? demo_times(kShiftStart[j], kShiftEnd[j]) : obligatory_times(kShiftStart[j], kShiftEnd[j]);
    ListTickets tickets;
    // The first list of the year and the last: what tells this year wherever it stands.
    std::vector<std::string> lists;
    std::string failed;
    try {
        for (int n = 1; n <= broj_dana_ugodini; ++n) {
            const rt::Date datum___smene = first + (n - 1);
            const std::array<std::string, 3> grupa___za___smene = grupa_za_smene(grupa_start, krug_dana(n));
            for (int j = 1; j <= 3; ++j) {
                set_shift(ctx, j, grupa___za___smene[static_cast<std::size_t>(j - 1)], datum___smene);
                for (int k = 1; k <= 4; ++k) {
                    set_machine(ctx, k, m[k]);
                    const std::string list = demo ? NEW_TO_KUPON2_DEMO(ctx, times[j - 1], tickets)
                                                  : NEW_TO_KUPON2_RADNI(ctx, times[j - 1], tickets);
                    if (lists.size() < 2)
                        lists.push_back(list);
                    else
                        lists.back() = list;
                }
            }
            osnovka::PROGRES2("Kuponi za sve dane: " + number_text(broj_dana_ugodini) + " | " + number_text(n));
        }
        rt::SELECT(fresh);
        rt::DBCOMMITALL();
    } catch (const rt::Error& e) {
        failed = e.what();
    }
    // A write that failed is reported instead of the summary, also when it only shows
    // while the tables are closed (their buffered records written).
    for (const std::string& reason : {close_areas({fresh, archive, machines}), close_all_areas()}) {
        if (!reason.empty())
            failed += (failed.empty() ? "" : ";") + reason;
    }
    // The year's line goes into the note before the year can take the archive's place: it
    // tells only once the archive holds this year's lists, also where a start puts it in place.
    if (failed.empty() && !note_generation(note, demo ? "DEMO" : "RADNA", archive_copy, lists))
        failed = std::string("FAJL ") + kCopyNote + " NIJE ZAPISAN;" + rt::last_error();
    // Every table of the year complete and closed: they take their places together, or none
    // does (a table held open elsewhere refuses them all before any is replaced).
    if (failed.empty() && !plan.mark_ready())
        failed = rt::last_error();
    if (failed.empty()) {
        const std::string held = held_table(plan.swaps());
        if (!held.empty())
            failed = "TABELA " + held + " JE OTVORENA U DRUGOM PROGRAMU;Nijedna tabela nije zamenjena.";
    }
    bool partly = false;
    if (failed.empty()) {
        failed = app::put_planned_tables_in_place(plan.swaps());
        partly = !failed.empty() && !rt::FILE_EXISTS(kFresh);
    }
    if (partly)
        plan.release();   // the next start finishes the swaps from the plan
    else
        plan.remove();
    osnovka::PROGRES3();
    if (partly) {
        osnovka::C__GRESKA("ZAMENA TABELA NIJE ZAVRŠENA;" + failed
                               + ";Zamena će se završiti pri sledećem startu programa.",
                           title, "", "G3");
        return false;
    }
    if (!failed.empty()) {
        osnovka::C__GRESKA("ARHIVA KUPONA NIJE FORMIRANA;" + failed, title, "", "G3");
        return false;
    }
    const int elapsed = rt::SECONDS_NOW() - start;

    osnovka::C__PORUKA("Vreme: " + number_text(elapsed) + ";"
                       "Arhiva kupona je formirana:;"
                       "Broj dana rada u godini je - " + number_text(broj_dana_ugodini) + ";"
                       "Broj smena u jednom danu je - 3;"
                       "Broj proizvodnih mašina u smeni je - 4;"
                       "Broj kupona po mašini je - 9;"
                       "Broj kupona u arhivi kupona je - " + number_text(brt) + ";",
                       title, "", "G3");
    return true;
}

bool KUPONI_U_POSLOVNOJ_GODINI_OBRISI()
{
    rt::AreaKeeper keep;
    // The note and the tables tell which archive is in use and which comes back: the question
    // and the notice say so. A note or a table that cannot be read refuses the removal here.
    std::vector<std::string> note;
    if (!read_copy_note(note, kRemoval, "DEMO ARHIVA NIJE OBRISANA"))
        return false;
    RemovalStory story;
    if (std::string reason; !removal_story(note, story, reason)) {
        osnovka::C__GRESKA("ARHIVA KUPONA NIJE PROČITANA;" + reason + ";DEMO ARHIVA NIJE OBRISANA;Ništa nije promenjeno.",
                           kRemoval, "", "G3");
        return false;
    }
    const bool working = story.kind == "RADNA";
    if (!osnovka::C__NEDA(story_question(story), kRemoval, "", "G3"))
        return true;
    if (!osnovka::C__SIFRA(3))
        return false;
    const std::string not_done = working ? "RADNA ARHIVA NIJE ZAMENJENA" : "DEMO ARHIVA NIJE OBRISANA";
    // No program opens a list of the demo archive between the emptying of the working list
    // and the archive put back; what is told meanwhile is shown once the lock is let go.
    const app::FolderWorkLock lock;
    if (other_programs_hold_lists(kRemoval, not_done))
        return false;
    // The note as it stands now, under the lock, for the lines that go before the copy is put back.
    if (!read_copy_note(note, kRemoval, not_done))
        return false;
    RemovalCopies kept;
    if (!tables_free_for_removal() || !keep_before_removal(kept, not_done))
        return false;
    // The working list holds a list of the archive being removed; left there, the next
    // restart would store its tickets into the archive put back.
    if (!empty_working_list(kRemoval))
        return false;
    const bool put_back = rt::FILE_EXISTS(kCopy);
    osnovka::EC_P();
    if (put_back) {
        if (!put_copy_back(note)) {
            const std::string reason = rt::last_error();
            osnovka::EC_K();
            osnovka::C__GRESKA("STARA ARHIVA NIJE VRAĆENA;" + reason + ";" + not_done + ";" + copies_lines(kept),
                               kRemoval, "", "G3");
            return false;
        }
    } else {
        rt::UseOptions opt;
        opt.alias = "KUPON2";
        opt.shared = false;
        if (rt::USE("KUPON2", opt)) {
            const bool emptied = rt::ZAP();
            const std::string reason = rt::last_error();
            rt::DBCOMMIT();
            rt::DBCLOSEAREA();
            if (!emptied) {
                osnovka::EC_K();
                write_failed(kRemoval, reason + ";" + not_done + ";" + copies_lines(kept));
                return false;
            }
        }
    }
    rt::UseOptions exclusive;
    exclusive.alias = "KUPON2";
    exclusive.shared = false;
    if (!rt::USE("KUPON2", exclusive)) {
        osnovka::EC_K();
        osnovka::S_NET("ARHIVA KUPONA");
        return false;
    }
    const long count = rt::RECCOUNT();
    rt::DBCLOSEAREA();
    osnovka::EC_K();
    const std::string counted = "sa ukupnim brojem kupona - " + number_text(count) + ";";
    if (working) {
        const std::string done
            = !put_back ? "Arhiva kupona je ispražnjena: prethodna;arhiva nije bila sačuvana (nema fajla;"
                              + std::string(kCopy) + ").;"
              : story.from_before ? "Vraćena je arhiva od pre formiranja;radne arhive"
                                        + (story.dated.empty() ? "" : " (i u fajlu " + story.dated + ")") + ";" + counted
                                  : "Vraćena je arhiva iz fajla " + std::string(kCopy) + ";" + counted;
        osnovka::C__PORUKA("ZAMENJENA JE RADNA ARHIVA KUPONA;" + done + copies_lines(kept), "ZAMENJENA RADNA ARHIVA",
                           "", "G3");
        return true;
    }
    const std::string done = put_back ? "Vraćena je prethodna arhiva;" + counted
                                      : "Arhiva kupona je ispražnjena: prethodna;arhiva nije bila sačuvana (nema fajla;"
                                        + std::string(kCopy) + ").;";
    osnovka::C__PORUKA("OBRISANA JE DEMO-TEST ARHIVA;" + done + copies_lines(kept), "OBRISANA DEMO-TEST ARHIVA", "",
                       "G3");
    return true;
}

void install_year_generator()
{
    app::proc().hooks.year_generator = [](const std::string& kind, bool warnings, const std::string& group) {
        return KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI(kind, warnings, group);
    };
}

} // namespace shifts
