// Table views over work areas: the record numbers of the rows in the area's order,
// read once and again on every refresh; data links to fields of the current record.
#include "platform/gui/element.h"

#include <memory>
#include <vector>

#include "runtime/error.h"
#include "runtime/workarea.h"

namespace gui {

namespace {

struct AreaRows {
    std::string alias;
    std::vector<std::uint32_t> recnos;          // row n - 1 -> record number
    std::vector<long> row_of;                   // record number -> row (0: not shown)
    bool loaded = false;
};

// Runs `fn` with the alias's area selected and gives the caller's area back.
template <class Fn>
auto in_area(const std::string& alias, Fn fn)
{
    int previous = rt::SELECT();
    bool number = !alias.empty() && alias.size() < 6 &&
                  alias.find_first_not_of("0123456789") == std::string::npos;
    bool found = number ? rt::SELECT(std::stoi(alias)) && rt::USED() : rt::SELECT(alias);
    if (!found) {
        rt::SELECT(previous);
        throw rt::Error("Nema radnog područja", alias, "DCBROWSE");
    }
    struct Back {
        int area;
        ~Back() { rt::SELECT(area); }
    } back{previous};
    return fn();
}

void load(AreaRows& rows)
{
    in_area(rows.alias, [&] {
        rows.recnos = rt::VIEW_RECNOS();
        rows.row_of.assign(rt::LASTREC() + 1, 0);
        for (std::size_t row = 0; row < rows.recnos.size(); ++row)
            if (rows.recnos[row] < rows.row_of.size())
                rows.row_of[rows.recnos[row]] = static_cast<long>(row + 1);
        return 0;
    });
    rows.loaded = true;
}

AreaRows& loaded(AreaRows& rows)
{
    if (!rows.loaded)
        load(rows);
    return rows;
}

} // namespace

RowSource workarea_rows(const std::string& alias)
{
    auto rows = std::make_shared<AreaRows>();
    rows->alias = alias;
    RowSource source;
    source.count = [rows] { return static_cast<long>(loaded(*rows).recnos.size()); };
    source.position = [rows] {
        const auto& row_of = loaded(*rows).row_of;
        std::uint32_t recno = in_area(rows->alias, [] { return rt::RECNO(); });
        return recno < row_of.size() ? row_of[recno] : 0L;
    };
    source.go_to = [rows](long n) {
        const auto& r = loaded(*rows).recnos;
        if (n < 1 || n > static_cast<long>(r.size()))
            return;
        in_area(rows->alias, [&] {
            rt::DBGOTO(r[static_cast<std::size_t>(n - 1)]);
            return 0;
        });
    };
    source.reload = [rows] { load(*rows); };
    return source;
}

Link DC_GETANCHORCB(const std::string& alias, const std::string& field)
{
    return {[alias, field] { return rt::FIELDGET(alias, field); },
            [alias, field](const rt::Value& v) { rt::FIELDPUT(alias, field, v); }};
}

std::string DC_GETIDDEFAULT(const std::string& field)
{
    return "GET_" + field;
}

} // namespace gui
