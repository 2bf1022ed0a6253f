/*
 * Turns the list open under LISTA into a plain text report. ListFields resolves the list's field
 * positions once, and ticket_report_lines makes one pass from the top. That pass writes a heading,
 * then one block per record through ticket_block, while add_to_totals gathers the figures that
 * result_block prints at the end. Lines packs every line into one ReportLines string.
 * write_and_show selects LISTA only while the lines are built, then writes them to a new text file
 * and hands it to the viewer or the report engine.
 */
#include "exchange/ticket_text_report.h"

#include <cmath>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>

#include "app/ticket_tables.h"
#include "app/time_texts.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/textwindow.h"
#include "reports/etxtfile_to_fastreport.h"
#include "runtime/date.h"
#include "runtime/dbf_file.h"
#include "runtime/error.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "runtime/utf8.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"

namespace exchange {

namespace tf = app::tf;

namespace {

// caption is the spaced heading line of a ticket block and what ZNAK_KUPON gives for nn 1;
// description is the dotted line that follows it.
struct KindTexts {
    const char* caption;
    const char* description;
};

// Looked up by the ticket's kind letter through shifts::of_kind; the start and end records are
// kept apart below.
const shifts::PerKind<KindTexts> kKinds = std::to_array<KindTexts>({
    {"R E P R O  M A T E R I J A L", "ULAZ REPRO MATERIJALA NA RADNU MAŠINU"},
    {"P O T R O Š N I  M A T E R I J A L", "UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI"},
    {"Z A S T O J  U  R A D U  M A Š I N E", "KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE"},
    {"P O L U P R O I Z V O D I", "IZLAZ POLUPROIZVODA IZ RADNE MAŠINE"},
    {"G O T O V I  R O I Z V O D I", "IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE"},
});
// The shift's start and end records ("B", "E").
const KindTexts kShiftStart{"S T A R T  S M E N E", "Datum i vreme starta smene, mašina i radnici"};
const KindTexts kShiftEnd{"K R A J  S M E N E", "Datum i vreme kraja smene, mašina i radnici"};

// Appends the first n characters of s (LEFT), or with `pad` s filled up to n characters
// with it (PADR); characters, not bytes, are counted.
void append_chars(std::string& line, std::string_view s, std::size_t n, char pad = 0)
{
    // pos counts bytes and count counts characters. An ASCII byte moves one step, and any other
    // byte lets utf8_next skip its whole sequence. For example, "Šef" with n 2 takes 3 bytes
    // ("Še"), and "ab" with n 4 and pad ' ' gives "ab  ".
    std::size_t pos = 0, count = 0;
    while (count < n && pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            rt::utf8_next(s, pos);
        ++count;
    }
    // Only whole characters are appended, so a multi-byte character is never cut. A pad of 0 means
    // plain LEFT with no filling.
    line.append(s.data(), pos);
    if (pad != 0 && count < n)
        line.append(n - count, pad);
}

// The list's fields, found once per report and then read by position. A field the list
// lacks is read by name, which reports it.
enum class F {
    // The order must match kFieldNames entry for entry, because an F value indexes pos_ and text_;
    // the static_assert checks only the count.
    ZNAK_, ZUVA_, PRO_NALO_, MAS_ID_, MAS_NAME_, SEF_ID_, SEF_NAME_, RAD_ID_, RAD_NAME_, SMENA_, SMEND_,
    MAT_ID_, MAT_NAME_, MAT_DATE_, MAT_TIME_, MAT_DATO_, MAT_TIMO_, MAT_MER_, MAT_QTU_, MAT_QTO_, COUNT
};

const char* const kFieldNames[] = {
    tf::name(tf::ZNAK_),     tf::name(tf::ZUVA_),     tf::name(tf::PRO_NALO_), tf::name(tf::MAS_ID_),
    tf::name(tf::MAS_NAME_), tf::name(tf::SEF_ID_),   tf::name(tf::SEF_NAME_), tf::name(tf::RAD_ID_),
    tf::name(tf::RAD_NAME_), tf::name(tf::SMENA_),    tf::name(tf::SMEND_),    tf::name(tf::MAT_ID_),
    tf::name(tf::MAT_NAME_), tf::name(tf::MAT_DATE_), tf::name(tf::MAT_TIME_), tf::name(tf::MAT_DATO_),
    tf::name(tf::MAT_TIMO_), tf::name(tf::MAT_MER_),  tf::name(tf::MAT_QTU_),  tf::name(tf::MAT_QTO_),
};
static_assert(std::size(kFieldNames) == static_cast<std::size_t>(F::COUNT));

class ListFields {
public:
    // Must be built while the list is the current area, since positions and types come from its
    // structure. A position of 0 or less marks a missing field. Only character fields (type 'C')
    // are later read as raw bytes.
    ListFields()
    {
        const rt::Structure s = rt::DBSTRUCT();
        for (std::size_t i = 0; i < std::size(kFieldNames); ++i) {
            pos_[i] = rt::FIELDPOS(kFieldNames[i]);
            text_[i] = pos_[i] > 0 && s[static_cast<std::size_t>(pos_[i] - 1)].type == 'C';
        }
    }
    // The text of f filled up with `pad` (or cut) to n characters, appended to line. A text
    // field's bytes go across as they stand, one character each.
    void append_padded(std::string& line, F f, std::size_t n, char pad = ' ') const
    {
        // A missing or non-character field goes through text() and is counted in characters. A
        // character field's bytes are cut to n and padded with n - take, so a 5-byte field at n 7
        // gets 2 pad characters.
        const std::size_t i = static_cast<std::size_t>(f);
        if (!text_[i]) {
            append_chars(line, text(f), n, pad);
            return;
        }
        const std::string_view bytes = rt::FIELDBYTES(pos_[i]);
        const std::size_t take = std::min(n, bytes.size());
        rt::dbf_append_text(line, bytes.substr(0, take));
        line.append(n - take, pad);
    }
    rt::Value get(F f) const
    {
        const int pos = pos_[static_cast<std::size_t>(f)];
        // A field with no position falls back to a read by name.
        return pos > 0 ? rt::FIELDGET(pos) : rt::FIELDGET(std::string(kFieldNames[static_cast<std::size_t>(f)]));
    }
    std::string text(F f) const
    {
        rt::Value v = get(f);
        // A string value is moved out rather than copied; any other value goes through
        // rt::as_text.
        if (std::string* s = std::get_if<std::string>(&v))
            return std::move(*s);
        return rt::as_text(v);
    }
    double number(F f) const { return rt::as_number(get(f)); }
    std::string date(F f) const { return rt::DTOC(rt::as_date(get(f))); }

private:
    int pos_[std::size(kFieldNames)] = {};
    bool text_[std::size(kFieldNames)] = {};
};

// The trimmed kind letter of the current record.
std::string kind_letter(const ListFields& r)
{
    // A single capital letter is returned as it is; anything else is trimmed, so "S " becomes "S".
    const std::string znak = r.text(F::ZNAK_);
    if (znak.size() == 1 && znak[0] >= 'A' && znak[0] <= 'Z')   // the usual case: nothing to trim
        return znak;
    return rt::ALLTRIM(znak);
}

// The letters "B" and "E" are checked before the kind table. Any other letter the table lacks
// gives null, which ZNAK_KUPON turns into "" and ticket_block into blank texts.
const KindTexts* kind_texts(const std::string& znak)
{
    if (znak == "B")
        return &kShiftStart;
    if (znak == "E")
        return &kShiftEnd;
    return shifts::of_kind(kKinds, znak);
}

void append_padr(std::string& line, std::string_view s, std::size_t n, char pad = ' ')
{
    append_chars(line, s, n, pad);
}

// The report's lines as they are written, in one text.
class Lines {
public:
    // Reserves about 64 bytes of text per expected line.
    explicit Lines(std::size_t expected)
    {
        lines_.text.reserve(expected * 64);
        lines_.ends.reserve(expected);
    }
    // A new line, which the caller fills by appending to the text handed back.
    std::string& open()
    {
        // The line still open is closed first so that its end is recorded. The caller then appends
        // to the shared text, and this new line's end is recorded by the next open, push_back or
        // take.
        close();
        open_ = true;
        return lines_.text;
    }
    void push_back(std::string_view line)
    {
        close();
        lines_.text += line;
        lines_.ends.push_back(lines_.text.size());
    }
    ReportLines take()
    {
        // Closes the last open line so that it is counted. The Lines object is left moved-from.
        close();
        return std::move(lines_);
    }

private:
    void close()
    {
        // An end is recorded only for an open line, so calling close twice adds no empty line.
        if (open_)
            lines_.ends.push_back(lines_.text.size());
        open_ = false;
    }
    ReportLines lines_;
    bool open_ = false;
};

// A whole number's digits. A whole value below 10^15 is its integer's digits as they are.
std::string whole(double n)
{
    // An exact whole number below 10^15 goes through long long, so 3.0 gives "3". Anything else
    // uses STR with no decimals, trimmed.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return std::to_string(static_cast<long long>(n));
    return rt::ALLTRIM(rt::STR(n, 20, 0));
}
// A quantity: two decimals, no blanks.
std::string quantity(double n)
{
    // Width 30 with two decimals, then the leading blanks are cut: 12.5 gives "12.50".
    std::string s = rt::STR(n, 30, 2);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}
// "<label><number> <unit>": a quantity line of a ticket block, a line of the result block.
void number_line(Lines& out, const char* label, const std::string& number, std::string_view unit)
{
    std::string& line = out.open();
    line += label;
    line += number;
    line += ' ';
    line += unit;
}

// A total: two decimals, right-aligned in 18.
std::string total(double n) { return rt::STR(n, 18, 2); }

const std::string kEquals = rt::REPLICATE("=", 74);
const std::string kDashes = rt::REPLICATE("-", 74);
const std::string kIndent = rt::SPACE(42);

// The name-and-date line between the "=" rules of a start or end record.
void framed_name(Lines& out, const ListFields& r)
{
    // Used before the block of a "B" record and after the block of an "E" record in the shift
    // layout, so the start and end records stand framed.
    out.push_back(kEquals);
    std::string& line = out.open();
    line += "  ";
    r.append_padded(line, F::MAT_NAME_, 50);
    line.append(12, ' ');
    line += r.date(F::SMEND_);
    out.push_back(kEquals);
}

// "<label><id padded to width>  <name padded to 50>": the machine, chief and worker lines.
void id_and_name(Lines& out, const ListFields& r, const char* label, F id, std::size_t width,
                 F name)
{
    std::string& line = out.open();
    line += label;
    r.append_padded(line, id, width);
    line += "  ";
    r.append_padded(line, name, 50);
}

// Ticket-block lines 2 to 9 of the current record; the downtime minutes go to `minutes`.
void ticket_block(Lines& out, const ListFields& r, const std::string& znak, long ordinal,
                  double& minutes)
{
    const KindTexts* kind_text = kind_texts(znak);
    const double zuva = r.number(F::ZUVA_);
    // The ordinal is left-aligned in 4 characters, so 7 gives "7" and three blanks.
    append_padr(out.open(), std::to_string(ordinal), 4);
    {
        std::string& line = out.open();
        line += "  Nalog     : ";
        r.append_padded(line, F::PRO_NALO_, 30);
    }
    id_and_name(out, r, "  Mašina    : ", F::MAS_ID_, 10, F::MAS_NAME_);   // the designation whole
    id_and_name(out, r, "  Šef Smene : ", F::SEF_ID_, 7, F::SEF_NAME_);
    id_and_name(out, r, "  Radnik    : ", F::RAD_ID_, 7, F::RAD_NAME_);
    {
        std::string& line = out.open();
        line += "  ";
        line += kind_text ? kind_text->caption : "";
        // A ZUVA_ of 2 or 4 marks a ticket carried over from the previous shift.
        if (zuva == 2 || zuva == 4)
            line += " (ostatak iz prethodne smene)";
    }
    {
        std::string& line = out.open();
        line += "  ";
        // The description is filled with dots to 50 characters, so "Smena (" starts in the same
        // column on every block.
        append_padr(line, kind_text ? kind_text->description : "", 50, '.');
        line += "Smena (";
        line += whole(r.number(F::SMENA_));
        line += ")  ";
        line += r.date(F::MAT_DATE_);
    }

    // Only the first five characters of MAT_TIME_ are printed on the name line and on the downtime
    // lines.
    const std::string time = r.text(F::MAT_TIME_);
    {
        std::string& line = out.open();
        line += "  -Naziv    : ";
        r.append_padded(line, F::MAT_ID_, 5);
        line += "  ";
        r.append_padded(line, F::MAT_NAME_, 46);
        line += ' ';
        append_chars(line, time, 5);
    }
    // Start and end records stop after the name line: they carry no quantities or times.
    if (znak == "B" || znak == "E")
        return;
    const std::optional<shifts::KindGroup> group = shifts::kind_group(znak);
    if (group == shifts::KindGroup::Downtime) {
        const std::string timo = r.text(F::MAT_TIMO_);
        // The downtime is the span from MAT_TIME_ to MAT_TIMO_. For example, an elapsed span of
        // 5400 seconds adds 90 to minutes and prints 90. The sum is kept unrounded, and only each
        // block's own line is rounded.
        const std::string elapsed = app::ELAPTIME(time, timo);
        const double these = app::SECS(elapsed) / 60.0;
        minutes += these;
        {
            std::string& line = out.open();
            line += kIndent + "-od    : " + r.date(F::MAT_DATE_) + " ";
            append_chars(line, time, 5);
        }
        {
            std::string& line = out.open();
            line += kIndent + "-do    : " + r.date(F::MAT_DATO_) + " ";
            append_chars(line, timo, 5);
        }
        {
            std::string& line = out.open();
            line += kIndent + "-utrošeno vreme : " + "  ";
            append_chars(line, elapsed, 5);
        }
        out.push_back(kIndent + "-u minutima     : " + "     " + whole(rt::ROUND(these, 0)));
        return;
    }
    // Outside downtime, MAT_QTU_ is the quantity. A non-zero MAT_QTO_ is printed as the remainder
    // for an "S" ticket and as scrap for the product group, and is not printed at all otherwise.
    const std::string mer = r.text(F::MAT_MER_);
    const double qto = r.number(F::MAT_QTO_);
    number_line(out, "  -Količina : ", quantity(r.number(F::MAT_QTU_)), mer);
    if (znak == "S" && qto != 0)
        number_line(out, "  -Ostatak  : ", quantity(qto), mer);
    if (group == shifts::KindGroup::Product && qto != 0)
        number_line(out, "  -Škart    : ", quantity(qto), mer);
}

struct Totals {
    // ZADNJI keeps MAT_QTO_ of the last "S" record in list order. Each unit of measure is likewise
    // the last one seen for its kind.
    double repromaterijalp = 0, repromaterijalo = 0, ZADNJI = 0;
    double poluproizvodi = 0, skartpoluproizvodi = 0, gotoviproizvodi = 0, skartproizvodi = 0;
    std::string rmjedinicamere, ppjedinicamere, gpjedinicamere;
};

// Adds the current record of kind `znak` to the totals.
void add_to_totals(Totals& t, const ListFields& r, const std::string& znak)
{
    if (znak == "S") {
        t.repromaterijalp += r.number(F::MAT_QTU_);
        t.repromaterijalo += r.number(F::MAT_QTO_);
        // Overwritten on every "S" record, so the result depends on the list's order.
        t.ZADNJI = r.number(F::MAT_QTO_);
        t.rmjedinicamere = r.text(F::MAT_MER_);
    } else if (znak == "P") {
        t.poluproizvodi += r.number(F::MAT_QTU_);
        t.skartpoluproizvodi += r.number(F::MAT_QTO_);
        t.ppjedinicamere = r.text(F::MAT_MER_);
    } else if (znak == "G") {
        t.gotoviproizvodi += r.number(F::MAT_QTU_);
        t.skartproizvodi += r.number(F::MAT_QTO_);
        t.gpjedinicamere = r.text(F::MAT_MER_);
    }
}

void result_block(Lines& out, const Totals& t, double minutes)
{
    // Everything left over from "S" records except the last one counts as carried in. For example,
    // with "S" records of QTU 100 and 50 and QTO 20 and 10, PRENETO is 30 - 10 = 20 and PRIMLJENO
    // is 150 - 20 = 130. NEUTROSENO is then 10 and UTROSENO is 120.
    const double PRENETO = t.repromaterijalo - t.ZADNJI;
    const double PRIMLJENO = t.repromaterijalp - PRENETO;
    const double NEUTROSENO = t.ZADNJI;
    const double UTROSENO = PRIMLJENO - NEUTROSENO;
    out.push_back(" ");
    out.push_back("  R E Z U L T A T  I Z V R Š E N I H  O P E R A C I J A");
    out.push_back("  =====================================================");
    number_line(out, "  Primljen repromaterijal     : ", total(PRIMLJENO), t.rmjedinicamere);
    number_line(out, "  Neutrošen repromaterijal    : ", total(NEUTROSENO), t.rmjedinicamere);
    number_line(out, "  Utrošen repromaterijal      : ", total(UTROSENO), t.rmjedinicamere);
    number_line(out, "  Proizvedeni poluproizvodi   : ", total(t.poluproizvodi), t.ppjedinicamere);
    number_line(out, "  Škart poluproizvodi         : ", total(t.skartpoluproizvodi), t.ppjedinicamere);
    number_line(out, "  Proizvedeni gotovi proizvodi: ", total(t.gotoviproizvodi), t.gpjedinicamere);
    number_line(out, "  Škart gotovi proizvodi      : ", total(t.skartproizvodi), t.gpjedinicamere);
    number_line(out, "  Zastoji mašina u minutima   : ", total(minutes), "Minuta");
}

std::string write_and_show(const std::string& NASLOV, int stampa_se_u_txt_fr, bool order_layout)
{
    rt::AreaKeeper caller;
    ReportLines lines;
    {
        // LISTA is current only while the lines are built. The inner keeper returns to the
        // caller's area before the file is written, and the list stays open.
        rt::AreaKeeper keep;
        rt::SELECT("LISTA");
        lines = ticket_report_lines(NASLOV, order_layout);
    }
    const std::string file = osnovkax::CTXT();   // a new name: no file to replace
    // The loop stops at the first line that fails. The file is still closed if it is open, and a
    // failed close also counts as not written.
    bool written = rt::PRINTER_OPEN(file, 8);
    for (std::size_t i = 0; written && i < lines.size(); ++i)
        written = rt::PRINTER_LINE(lines[i]);
    if (rt::PRINTER_IS_OPEN() && !rt::PRINTER_CLOSE())
        written = false;
    // On failure the box shows the runtime's reason, "" is returned and nothing is shown.
    if (!written) {
        osnovka::C__GRESKA("IZVEŠTAJ NIJE UPISAN U FAJL:;" + file + ";" + rt::last_error(), "GREŠKA PRI UPISU");
        return "";
    }
    // Any output kind other than these two only writes the file.
    if (stampa_se_u_txt_fr == kTextPreview)
        osnovkax::NO2(file, 100);
    else if (stampa_se_u_txt_fr == kReportEngine)
        reports::ETXTFILE_TO_FASTREPORT(file, {}, 1.0, std::string("Consolas"), 10.0, std::string("P"));
    return file;
}

} // namespace

std::string ZNAK_KUPON(const std::string& znak, int nn)
{
    const KindTexts* k = kind_texts(znak);
    if (!k)
        return "";
    // nn 1 gives the caption; every other value gives the description.
    return nn == 1 ? k->caption : k->description;
}

ReportLines ticket_report_lines(const std::string& NASLOV, bool order_layout)
{
    // Built here while LISTA is current.
    const ListFields r;
    // The capacity is a guess of 16 heading and result lines plus 14 lines per record.
    Lines out(16 + static_cast<std::size_t>(rt::RECCOUNT()) * 14);
    // The heading's date and shift are read from the top record, before the loop walks the list
    // from that same record.
    rt::DBGOTOP();
    out.push_back(" ");
    out.push_back("DATUM: " + r.date(F::SMEND_));
    out.push_back("SMENA: " + whole(r.number(F::SMENA_)));
    out.push_back(" ");
    out.push_back(NASLOV);
    out.push_back(" ");

    // One pass over the list (from the top, where the heading was read) writes the blocks
    // and adds up the totals.
    long ordinal = 0;
    double minutes = 0;
    Totals t;
    for (; !rt::EOF_(); rt::DBSKIP()) {
        // Every record is counted, including the "B" and "E" records that the order layout skips,
        // so its numbering can have gaps. Totals are also added for every record, but only "S",
        // "P" and "G" change them.
        ++ordinal;
        const std::string znak = kind_letter(r);
        add_to_totals(t, r, znak);
        if (order_layout) {
            if (znak == "B" || znak == "E")
                continue;
            ticket_block(out, r, znak, ordinal, minutes);
            out.push_back(kDashes);
            continue;
        }
        // In the shift layout an "E" block is closed by its frame instead of the dashed rule.
        if (znak == "B")
            framed_name(out, r);
        ticket_block(out, r, znak, ordinal, minutes);
        if (znak == "E")
            framed_name(out, r);
        else
            out.push_back(kDashes);
    }
    result_block(out, t, minutes);
    return out.take();
}

std::string REPORT_ZA_SMENU_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr)
{
    // The shift layout keeps the start and end records and frames them.
    return write_and_show(NASLOV, stampa_se_u_txt_fr, false);
}

std::string REPORT_ZA_NALOGE_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr)
{
    // The work-order layout drops the start and end records and follows every block with a dashed
    // rule.
    return write_and_show(NASLOV, stampa_se_u_txt_fr, true);
}

} // namespace exchange
