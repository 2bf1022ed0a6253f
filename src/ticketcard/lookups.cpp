#include "ticketcard/lookups.h"

#include <vector>

#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace ticketcard {

namespace tf = app::tf;

namespace {

bool all_digits(const std::string& s)
{
    return s.find_first_not_of("0123456789") == std::string::npos;
}

// The code of the current ticket's entry field; "X" when it is not a code.
std::string entry_code(const std::string& field)
{
    return UPIS_SIFRE_BARKODA_VRACA_SIFRU(rt::as_text(rt::FIELDGET(field)), "sifra");
}

// Opens a register shared in a new work area: a register another program holds is waited for
// (with the wait box after a moment); refused after all, the notice says why.
bool open_register(const std::string& file, const std::string& alias, const std::string& description)
{
    return app::USE_OR_NOTICE(file, alias, true, description);
}

// A look-up that could not read its register leaves the entry as it was typed or scanned and
// puts the no-row mark "*" into what the register would have given: the ticket never keeps the
// article, person or reason it held before beside a code that is not theirs.
void mark_unread(int ticket, const std::vector<std::string>& fields)
{
    rt::SELECT(ticket);
    for (const std::string& f : fields)
        rt::FIELDPUT(f, std::string("*"));
}

// Positions the open register (the current area) on the first row that matches: by a
// seek of the code in the index `ntx` when its key is `key`, else (no such index, or an
// index that does not give a matching row) by a pass over the rows from the first.
bool find_code(const std::string& ntx, const std::string& key, const std::string& code, const rt::Condition& match)
{
    if (!ntx.empty() && rt::FILE_EXISTS(ntx, ".NTX") && rt::SET_INDEX({ntx}) &&
        rt::UPPER(rt::ALLTRIM(rt::INDEXKEY())) == key) {
        if (rt::DBSEEK(code) && match())
            return true;
    }
    rt::DBCLEARINDEX();
    return rt::LOCATE(match);
}

// The values of `fields` of the current row (or "*" each when `found` is false), then
// the register closed.
std::vector<rt::Value> take_and_close(bool found, const std::vector<std::string>& fields)
{
    std::vector<rt::Value> values;
    for (const std::string& f : fields)
        values.push_back(found ? rt::FIELDGET(f) : rt::Value{std::string("*")});
    rt::DBCLOSEAREA();
    return values;
}

void write_ticket(const std::vector<std::string>& fields, const std::vector<rt::Value>& values)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        rt::FIELDPUT(fields[i], values[i]);
}

// A missing SP_ROBES.NTX is built on an exclusive open of the articles table. While another
// program has the table open it is not built now: the look-up reads the rows one by one.
bool article_index_ready()
{
    if (rt::FILE_EXISTS("SP_ROBES.NTX"))
        return true;
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "SP_ROBE";
    opt.shared = false;
    if (!rt::USE("SP_ROBE.DBF", opt))
        return true;
    const bool built = rt::INDEX_ON("ROBS_", "SP_ROBES");
    const std::string reason = rt::last_error();
    rt::DBCLOSEAREA();
    if (!built)
        osnovka::C__GRESKA("CENTRALNI ŠIFARNIK ARTIKALA INDEX;" + reason, "STOP", "", "A");
    return built;
}

} // namespace

std::string UPIS_SIFRE_BARKODA_VRACA_SIFRU(const std::string& upisano, const std::string& vrati)
{
    const std::string entry = rt::ALLTRIM(upisano);
    if (!all_digits(entry))
        return "X";
    const bool typed = entry.size() <= 5;
    const std::string digits = typed ? entry : entry.substr(entry.size() - 6, 5);
    const std::string code = rt::STRZERO(rt::VAL(digits), 5);
    if (vrati == "sifra")
        return code;
    return typed ? std::string(13, '*') : entry;
}

bool PODACI_MAT_PRO(const std::string& /*MAG_SIFRA*/)
{
    rt::AreaKeeper keep;
    const int ticket = rt::SELECT();
    const std::string code = entry_code(tf::name(tf::MAT_BAR_));
    if (code == "X")
        return false;
    const std::vector<std::string> unread{tf::name(tf::MAT_ID_), tf::name(tf::MAT_NAME_), tf::name(tf::MAT_MER_)};
    if (!rt::FILE_EXISTS("SP_ROBE.DBF")) {
        osnovka::C__GRESKA("CENTRALNI ŠIFARNIK ARTIKALA SP_ROBE.DBF");
        mark_unread(ticket, unread);
        return false;
    }
    if (!article_index_ready() || !open_register("SP_ROBE.DBF", "SP_ROBE", "CENTRALNI ŠIFARNIK ARTIKALA")) {
        mark_unread(ticket, unread);
        return false;
    }
    const bool found = find_code("SP_ROBES", "ROBS_", code,
                                 [&] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBS_"))) == code; });
    const auto values = take_and_close(found, {"ROBS_", "ROBK_", "ROBN_", "MERA_"});
    rt::SELECT(ticket);
    write_ticket({tf::name(tf::MAT_ID_), tf::name(tf::MAT_BAR_), tf::name(tf::MAT_NAME_), tf::name(tf::MAT_MER_)},
                 values);
    return true;
}

bool PODACI_ZASTOJ()
{
    rt::AreaKeeper keep;
    const std::string code = entry_code(tf::name(tf::MAT_BAR_));
    if (code == "X")
        return false;
    const int ticket = rt::SELECT();
    if (!open_register("ZASTOJI.DBF", "ZASTOJI", "ŠIFARNIK ZASTOJA NA MAŠINAMA")) {
        mark_unread(ticket, {tf::name(tf::MAT_ID_), tf::name(tf::MAT_NAME_)});
        return false;
    }
    const bool found = find_code("ZASTOJI", "ZBRINV_", code,
                                 [&] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("ZBRINV_"))) == code; });
    const auto values = take_and_close(found, {"ZBRINV_", "ZBARCOD_", "ZNAZIV_"});
    rt::SELECT(ticket);
    write_ticket({tf::name(tf::MAT_ID_), tf::name(tf::MAT_BAR_), tf::name(tf::MAT_NAME_)}, values);
    rt::FIELDPUT(tf::name(tf::MAT_MER_), std::string("Min"));
    return true;
}

bool PODACI_RADNIK(const std::string& nivo)
{
    rt::AreaKeeper keep;
    const bool chief = nivo == "SEF";
    const std::string code = entry_code(chief ? tf::name(tf::SEF_SME_) : tf::name(tf::RAD_NIK_));
    if (code == "X")
        return false;
    const int ticket = rt::SELECT();
    if (!open_register("RADNICI.DBF", "RADNICI", "ŠIFARNIK RADNIKA NA MAŠINAMA")) {
        mark_unread(ticket, {chief ? tf::name(tf::SEF_NAME_) : tf::name(tf::RAD_NAME_)});
        return false;
    }
    const double number = rt::VAL(code);
    const bool found = find_code("", "", code, [&] { return rt::as_number(rt::FIELDGET("RBR_")) == number; });
    const auto values = take_and_close(found, {"RBARCOD_", "RNAZIV_"});
    rt::SELECT(ticket);
    if (chief)
        write_ticket({tf::name(tf::SEF_SME_), tf::name(tf::SEF_NAME_)}, values);
    else
        write_ticket({tf::name(tf::RAD_NIK_), tf::name(tf::RAD_NAME_)}, values);
    return true;
}

} // namespace ticketcard
