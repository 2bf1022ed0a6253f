// Bulk operations on tables: create, structure, copy structure, copy to, append from, total.
#include <set>

#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea_state.h"

namespace rt {

namespace {

// Stores the error's text as the last error and returns false, so each public function's catch can
// end with return fail(e).
bool fail(const Error& e)
{
    set_last_error(e.what());
    return false;
}

// The fields of the current area to copy: all, or the named ones in the order given.
std::vector<int> copy_fields(WorkArea& a, const std::vector<std::string>& names)
{
    std::vector<int> out;
    // No names means every field in table order: for example, a three-field table gives {0, 1, 2}.
    if (names.empty()) {
        for (std::size_t i = 0; i < a.table.header.fields.size(); ++i)
            out.push_back(static_cast<int>(i));
        return out;
    }
    for (const std::string& n : names) {
        const int i = dbf_field_index(a.table.header, n);
        // An unknown name throws before copy_out runs, because COPY_TO builds the field list as an
        // argument, so no file is created.
        if (i < 0)
            throw Error("Nema polja " + n, a.table.path.string(), "COPY TO");
        out.push_back(i);
    }
    return out;
}

// The first of the fields whose type the engine does not interpret, or nullptr.
const DbfField* raw_field(const WorkArea& a, const std::vector<int>& fields)
{
    for (int i : fields)
        if (!a.table.header.fields[static_cast<std::size_t>(i)].known())
            return &a.table.header.fields[static_cast<std::size_t>(i)];
    return nullptr;
}

// A field's bytes from one record into a field of the same width in another.
void copy_field_bytes(const std::string& from_rec, const DbfField& from, std::string& to_rec, const DbfField& to)
{
    // Callers pass only fields of equal width: copy_out reuses the source definitions, and
    // map_fields marks raw only on equal type, width and decimals. The record therefore keeps its
    // length.
    to_rec.replace(static_cast<std::size_t>(to.offset), static_cast<std::size_t>(to.def.len), from_rec,
                   static_cast<std::size_t>(from.offset), static_cast<std::size_t>(from.def.len));
}

// A copy that carries memo pointers carries the memo side file with them.
void copy_memo_file(const WorkArea& a, const std::filesystem::path& target)
{
    // A table version with no memo extension has no side file to carry.
    const std::string ext = dbf_memo_extension(a.table.header.version);
    if (ext.empty())
        return;
    const std::filesystem::path& source = a.table.path;
    // The memo file sits beside the source under the same stem, for example DATA/ORDERS plus the
    // memo extension for DATA/ORDERS.DBF.
    const std::filesystem::path memo = table_path((source.parent_path() / source.stem()).string() + ext, "");
    std::error_code ec;
    // A missing memo file is not an error; the copy simply has none.
    if (memo.empty() || !std::filesystem::exists(memo, ec))
        return;
    std::filesystem::path to = target;
    // The target gets the memo extension in place of its own, so OUT.DBF's memo becomes OUT plus
    // that extension.
    to.replace_extension(ext);
    // A result of 0 from FILE_COPY counts as failure, and its last_error text goes into the thrown
    // error.
    if (FILE_COPY(memo.string(), to.string()) == 0)
        throw Error("Prateća datoteka nije kopirana (" + last_error() + ")", to.string(), "COPY TO");
}

// Scans the current area from the top (order and filter applied) and writes every record
// that take() accepts, with the chosen fields, into a new table at target.
void copy_out(WorkArea& a, const std::string& target, const std::vector<int>& fields,
              const std::function<bool()>& take)
{
    const std::filesystem::path p = table_path(target, ".DBF");
    if (p.empty())
        throw Error("Nedostupna putanja", target, "COPY TO");
    Structure s;
    for (int i : fields)
        s.push_back(a.table.header.fields[static_cast<std::size_t>(i)].def);
    const DbfField* raw = raw_field(a, fields);
    // A raw field is copied only when the source header is marked writable; otherwise the copy
    // stops before any file is created.
    if (raw && !a.table.header.writable)
        throw Error("Polje " + raw->def.name + " se ne može kopirati", a.table.path.string(), "COPY TO");
    // With a raw field, the new table takes the source's version, so the raw bytes are written
    // under the version they came from. Otherwise it gets DBF_VERSION.
    if (!dbf_create(p, s, true, raw ? a.table.header.version : DBF_VERSION))
        throw Error(last_error(), "", "COPY TO");
    DbfTable out;
    if (!dbf_open(out, p, true, false))
        throw Error(last_error(), "", "COPY TO");
    try {
        // One blank record is reused for every taken record. Every output field is overwritten
        // each time, so nothing of the previous record remains.
        std::string rec = dbf_blank_record(out.header);
        for (nav_top(a); !a.eof; nav_skip(a, 1)) {
            if (!take())
                continue;
            // Byte 0 of a DBF record is its deletion flag, and it is carried over as is.
            rec[0] = a.rec[0];
            for (std::size_t k = 0; k < fields.size(); ++k)
                copy_field_bytes(a.rec, a.table.header.fields[static_cast<std::size_t>(fields[k])], rec,
                                 out.header.fields[k]);
            dbf_append(out, rec);
        }
        dbf_flush(out);
    } catch (...) {
        dbf_close(out);
        throw;
    }
    dbf_close(out);
    // The memo file is copied only after the table is closed, and only when a raw field was
    // copied.
    if (raw)
        copy_memo_file(a, p);
}

std::string value_key(const Value& v)
{
    std::string k(1, type_letter(v));
    if (const std::string* s = std::get_if<std::string>(&v))
        k += *s;
    else if (const double* d = std::get_if<double>(&v))
        k += std::to_string(*d);
    else if (const Date* d = std::get_if<Date>(&v))
        k += std::to_string(d->jdn());
    else if (const bool* b = std::get_if<bool>(&v))
        k += *b ? "T" : "F";
    return k;
}

// How one target field is filled from the source record: a byte copy when both fields
// have the same type and width, a converted value otherwise.
struct FieldMap {
    const DbfField* from = nullptr;
    const DbfField* to = nullptr;
    bool raw = false;
};

std::vector<FieldMap> map_fields(const DbfHeader& source, const DbfHeader& target)
{
    std::vector<FieldMap> maps;
    for (const DbfField& to : target.fields) {
        const int i = dbf_field_index(source, to.def.name);
        // Target fields with no same-named source field, or of a type either side cannot
        // interpret, are skipped and stay blank in each appended record.
        if (i < 0 || !to.known())
            continue;
        const DbfField& from = source.fields[static_cast<std::size_t>(i)];
        if (!from.known())
            continue;
        // raw means a byte copy is enough. For example, N(10,2) into N(10,2) copies bytes, while
        // N(10,2) into N(12,2) is converted.
        maps.push_back({&from, &to, from.def.type == to.def.type && from.def.len == to.def.len && from.def.dec == to.def.dec});
    }
    return maps;
}

} // namespace

bool DBCREATE(const std::string& file, const Structure& s)
{
    clear_last_error();
    const std::filesystem::path p = table_path(file, ".DBF");
    if (p.empty()) {
        set_last_error("Nedostupna putanja: " + file);
        return false;
    }
    return dbf_create(p, s);
}

Structure DBSTRUCT()
{
    WorkArea* a = current_area_or_null();
    // With no current area, the result is an empty structure rather than an error.
    return a ? dbf_structure(a->table.header) : Structure{};
}

bool COPY_STRUCTURE(const std::string& to)
{
    clear_last_error();
    WorkArea* a = current_area_or_null();
    if (!a) {
        set_last_error("Radno područje nije u upotrebi: " + to);
        return false;
    }
    // Any raw field refuses the whole structure copy, unlike copy_out, which keeps the source
    // version for such fields.
    if (const DbfField* raw = raw_field(*a, copy_fields(*a, {}))) {
        set_last_error("Polje " + raw->def.name + " se ne može prepisati u praznu tabelu: " + to);
        return false;
    }
    return DBCREATE(to, dbf_structure(a->table.header));
}

bool COPY_TO(const std::string& file, const std::vector<std::string>& fields, const Condition& cond)
{
    clear_last_error();
    try {
        WorkArea& a = current_area("COPY TO");
        // The current record is flushed before the scan moves the record pointer.
        record_flush(a);
        // An empty condition takes every record.
        copy_out(a, file, copy_fields(a, fields), [&] { return !cond || cond(); });
    } catch (const Error& e) {
        return fail(e);
    }
    return true;
}

bool COPY_RECORDS_TO(const std::string& file, const std::vector<std::uint32_t>& records, const UseOptions& open_as)
{
    clear_last_error();
    DbfTable made;
    std::filesystem::path p;
    try {
        WorkArea& a = current_area("COPY TO");
        record_flush(a);
        p = table_path(file, ".DBF");
        if (p.empty())
            throw Error("Nedostupna putanja", file, "COPY TO");
        const std::vector<int> fields = copy_fields(a, {});
        const DbfField* raw = raw_field(a, fields);
        if (raw && !a.table.header.writable)
            throw Error("Polje " + raw->def.name + " se ne može kopirati", a.table.path.string(), "COPY TO");
        const std::size_t len = a.table.header.record_len;
        std::string bytes;
        // All records are read into one buffer first, in the order given, so a record number
        // listed twice is copied twice.
        bytes.reserve(records.size() * len);
        std::string rec;
        for (std::uint32_t recno : records) {
            dbf_read(a.table, recno, rec);
            bytes += rec;
        }
        const unsigned char version = raw ? a.table.header.version : DBF_VERSION;
        // Tries to create, fill and open the table in one step from the buffer. The three outcomes
        // are handled below.
        const CreateOpen made_here =
            dbf_create_open(made, p, dbf_header_like(a.table.header, DATE(), version), bytes,
                            static_cast<std::uint32_t>(records.size()), !open_as.shared);
        if (made_here == CreateOpen::Failed)
            throw Error(last_error(), "", "COPY TO");
        // Made leaves the table open in made; a read-only request is added to whatever read-only
        // state it already has.
        if (made_here == CreateOpen::Made) {
            made.readonly = made.readonly || open_as.readonly;
        } else {   // made, filled and closed here, then opened below
            // The fallback creates the table empty and appends the buffer record by record. Slice
            // i is bytes [i*len, (i+1)*len): for example, the third of 100-byte records starts at
            // 200.
            if (!dbf_create(p, dbf_structure(a.table.header), true, version))
                throw Error(last_error(), "", "COPY TO");
            DbfTable out;
            if (!dbf_open(out, p, true, false))
                throw Error(last_error(), "", "COPY TO");
            try {
                for (std::size_t i = 0; i < records.size(); ++i)
                    dbf_append(out, bytes.substr(i * len, len));
                dbf_flush(out);
            } catch (...) {
                dbf_close(out);
                throw;
            }
            if (!dbf_close(out))
                throw Error(last_error(), "", "COPY TO");
        }
        if (raw)
            copy_memo_file(a, p);
    } catch (const Error& e) {
        // Any handle left in made is closed before returning false.
        dbf_close(made);
        return fail(e);
    }
    // Hands over the table already open in made, resetting made so the dbf_close(made) on the
    // failure path leaves the handed table alone. When the fallback closed its table, it opens the
    // file again instead.
    const auto give_made = [&](DbfTable& t) {
        if (!dbf_is_open(made))
            return dbf_open(t, p, !open_as.shared, open_as.readonly);
        t = std::move(made);
        made = DbfTable{};
        return true;
    };
    if (!use_choose_area(open_as, file) || !use_open_in_area(p, file, open_as, give_made)) {
        // The reason is saved before made is closed and restored afterwards, so an error set by
        // the close cannot replace why the open failed.
        const std::string reason = last_error();
        dbf_close(made);
        set_last_error(reason);
        return false;
    }
    return true;
}

bool TOTAL_ON(const std::function<Value()>& key, const std::string& file)
{
    clear_last_error();
    try {
        WorkArea& a = current_area("TOTAL ON");
        record_flush(a);
        std::set<std::string> seen;
        // Takes only the first record of each key value in scan order: for example, keys A, B, A,
        // C copy records 1, 2 and 4.
        copy_out(a, file, copy_fields(a, {}), [&] { return seen.insert(value_key(key())).second; });
    } catch (const Error& e) {
        return fail(e);
    }
    return true;
}

bool APPEND_FROM(const std::string& file, const Condition& cond)
{
    clear_last_error();
    AreaKeeper keep;
    WorkArea* target = current_area_or_null();
    if (!target) {
        set_last_error("Radno područje nije u upotrebi: " + file);
        return false;
    }
    // A read-only target is refused before the source is opened.
    if (target->table.readonly) {
        set_last_error("Tabela je otvorena samo za čitanje: " + target->table.path.string());
        return false;
    }
    UseOptions opt;
    // The alias carries the lowest free area's number, for example APPEND_FROM_3 when area 3 is
    // the lowest free one.
    opt.alias = "APPEND_FROM_" + std::to_string(lowest_free_area());
    opt.readonly = true;
    if (!USE(file, opt))
        return false;
    // The area current after USE is taken as the source, while target still points at the original
    // area.
    WorkArea& source = current_area("APPEND FROM");
    bool ok = true;
    try {
        const std::vector<FieldMap> maps = map_fields(source.table.header, target->table.header);
        // Each appended record starts from the target's blank record.
        const std::string blank = dbf_blank_record(target->table.header);
        std::string rec;
        // The records the source holds now: appending a table to itself ends.
        const std::uint32_t last = record_count(source);
        // Records are loaded by record number, from 1 up to the count taken before the loop.
        // Records appended to the same table during the loop are therefore not read again.
        for (record_load(source, 1); !source.eof && source.recno <= last; record_load(source, source.recno + 1)) {
            if (cond && !cond())
                continue;
            rec = blank;
            rec[0] = source.rec[0];
            for (const FieldMap& m : maps) {
                if (m.raw)
                    copy_field_bytes(source.rec, *m.from, rec, *m.to);
                else
                    dbf_encode(*m.to, dbf_convert(*m.to, dbf_decode(*m.from, source.rec)), rec);
            }
            record_append(*target, rec);
        }
        record_flush(*target);
    } catch (const Error& e) {
        ok = fail(e);
    } catch (...) {   // the condition's own failure: the source area is closed on the way out
        DBCLOSEAREA();
        throw;
    }
    // The source area opened by USE is closed on this path as well as on the rethrow path.
    DBCLOSEAREA();
    return ok;
}

} // namespace rt
