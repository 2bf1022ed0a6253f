// Records of a work area: the current record buffer, field get and put, append, delete
// mark, pack, zap and commit.
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/workarea_state.h"

namespace rt {

namespace {

// Checks a 1-based position against the header and throws an Error naming the table path and
// operation for 0 or anything past the last field.
const DbfField& field_at(WorkArea& a, int pos, const char* operation)
{
    if (pos < 1 || pos > static_cast<int>(a.table.header.fields.size()))
        throw Error("Nema polja broj " + std::to_string(pos), a.table.path.string(), operation);
    return a.table.header.fields[static_cast<std::size_t>(pos - 1)];
}

// dbf_field_index gives a negative index for an unknown name, which becomes an Error here.
const DbfField& field_named(WorkArea& a, const std::string& name, const char* operation)
{
    const int i = dbf_field_index(a.table.header, name);
    if (i < 0)
        throw Error("Nema polja " + name, a.table.path.string(), operation);
    return a.table.header.fields[static_cast<std::size_t>(i)];
}

// Callers test for the phantom record first, so a write there is dropped silently even on a
// read-only table.
void require_writable(const WorkArea& a, const char* operation)
{
    if (a.table.readonly)
        throw Error("Tabela je otvorena samo za čitanje", a.table.path.string(), operation);
}

// A record just appended to the table becomes the current one, still to be indexed.
void take_appended(WorkArea& a, std::uint32_t recno, const std::string& rec)
{
    a.recno = recno;
    a.rec = rec;
    a.orig = rec;
    a.eof = a.bof = false;
    // fresh and dirty stay set so that the next record_flush writes the record and passes it to
    // order_record_changed, which is how a new record reaches the orders.
    a.fresh = true;
    a.dirty = true;
}

// Only the area's record buffer changes; the table file sees the value at record_flush.
void put_field(WorkArea& a, const DbfField& f, const Value& v)
{
    if (a.eof)
        return;   // the phantom record takes no writes
    require_writable(a, "FIELDPUT");
    dbf_encode(f, v, a.rec);
    a.dirty = true;
}

// The buffered record is flushed first, so its write and order update come before dbf_flush and
// each order's flush.
void commit_area(WorkArea& a)
{
    record_flush(a);
    dbf_flush(a.table);
    for (Order& o : a.orders)
        o.ntx->flush();
}

} // namespace

// A dirty phantom record is only marked clean, since it has no place in the table. A real one is
// written at recno, the orders are told of it, and orig takes the written image.
void record_flush(WorkArea& a)
{
    if (!a.dirty)
        return;
    if (a.eof) {
        a.dirty = false;
        return;
    }
    dbf_write(a.table, a.recno, a.rec);
    order_record_changed(a);
    a.orig = a.rec;
    a.dirty = false;
    a.fresh = false;
}

void record_phantom(WorkArea& a)
{
    a.recno = record_count(a) + 1;
    a.rec = dbf_blank_record(a.table.header);
    a.orig = a.rec;
    a.eof = true;
}

// Pending changes are flushed before the buffer is overwritten. The cached header count decides
// most loads. A shared table is recounted only when recno lies past that count: with a cached 10,
// a request for 11 recounts and becomes the phantom record 11 if the count is still 10. recno 0
// also gives the phantom.
void record_load(WorkArea& a, std::uint32_t recno)
{
    record_flush(a);
    std::uint32_t count = a.table.header.count;
    if (recno > count && !a.table.exclusive)
        count = record_count(a);
    if (recno == 0 || recno > count) {
        record_phantom(a);
        return;
    }
    dbf_read(a.table, recno, a.rec);
    a.orig = a.rec;
    a.recno = recno;
    a.eof = false;
}

std::uint32_t record_count(WorkArea& a) { return dbf_count(a.table); }

// The second record_flush writes the appended record and updates the orders at once, unlike
// DBAPPEND, which leaves it dirty in the buffer.
void record_append(WorkArea& a, const std::string& rec)
{
    record_flush(a);
    const std::uint32_t recno = dbf_append(a.table, rec);
    take_appended(a, recno, rec);
    record_flush(a);
    if (!a.table.exclusive && a.locks.count(recno) == 0)
        unlock_record(a.table.fd, recno);   // the append's own lock, kept only until indexed
}

// Without a current area, FCOUNT, FIELDNAME and FIELDPOS answer 0 or an empty name instead of
// throwing.
int FCOUNT()
{
    WorkArea* a = current_area_or_null();
    return a ? static_cast<int>(a->table.header.fields.size()) : 0;
}

std::string FIELDNAME(int pos)
{
    WorkArea* a = current_area_or_null();
    if (!a || pos < 1 || pos > static_cast<int>(a->table.header.fields.size()))
        return std::string();
    return a->table.header.fields[static_cast<std::size_t>(pos - 1)].def.name;
}

int FIELDPOS(const std::string& name)
{
    WorkArea* a = current_area_or_null();
    return a ? dbf_field_index(a->table.header, name) + 1 : 0;
}

// An out-of-range position gives a nil Value here, whereas FIELDPUT throws for it.
Value FIELDGET(int pos)
{
    WorkArea& a = current_area("FIELDGET");
    if (pos < 1 || pos > static_cast<int>(a.table.header.fields.size()))
        return Value{};
    return dbf_decode(a.table.header.fields[static_cast<std::size_t>(pos - 1)], a.rec);
}

// The view points into the area's record buffer and is valid only until that buffer next changes.
std::string_view FIELDBYTES(int pos)
{
    WorkArea& a = current_area("FIELDGET");
    if (pos < 1 || pos > static_cast<int>(a.table.header.fields.size()))
        return {};
    const DbfField& f = a.table.header.fields[static_cast<std::size_t>(pos - 1)];
    return std::string_view(a.rec).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.def.len));
}

Value FIELDGET(const std::string& name)
{
    WorkArea& a = current_area("FIELDGET");
    return dbf_decode(field_named(a, name, "FIELDGET"), a.rec);
}

Value FIELDGET(const std::string& alias, const std::string& name)
{
    WorkArea& a = area_named(alias, "FIELDGET");
    return dbf_decode(field_named(a, name, "FIELDGET"), a.rec);
}

void FIELDPUT(int pos, const Value& v)
{
    WorkArea& a = current_area("FIELDPUT");
    put_field(a, field_at(a, pos, "FIELDPUT"), v);
}

void FIELDPUT(const std::string& name, const Value& v)
{
    WorkArea& a = current_area("FIELDPUT");
    put_field(a, field_named(a, name, "FIELDPUT"), v);
}

void FIELDPUT(const std::string& alias, const std::string& name, const Value& v)
{
    WorkArea& a = area_named(alias, "FIELDPUT");
    put_field(a, field_named(a, name, "FIELDPUT"), v);
}

std::vector<Value> SCATTER()
{
    WorkArea& a = current_area("SCATTER");
    std::vector<Value> out;
    out.reserve(a.table.header.fields.size());
    for (const DbfField& f : a.table.header.fields)
        out.push_back(dbf_decode(f, a.rec));
    return out;
}

namespace {

// `values` stored over the record image rec, by position; extra or nil entries skipped.
void encode_values(const WorkArea& a, const std::vector<Value>& values, std::string& rec)
{
    // Fields whose known() is false are left untouched in rec.
    const auto& fields = a.table.header.fields;
    for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
        if (!is_nil(values[i]) && fields[i].known())
            dbf_encode(fields[i], values[i], rec);
}

} // namespace

void GATHER(const std::vector<Value>& values)
{
    WorkArea& a = current_area("GATHER");
    // Every value is checked before the first is stored, so a refused value changes nothing.
    std::string rec = a.rec;
    encode_values(a, values, rec);
    // On the phantom record the values have still been encoded, so a refused value still raises,
    // but nothing is kept.
    if (a.eof)
        return;
    require_writable(a, "GATHER");
    a.rec = rec;
    a.dirty = true;
}

namespace {

// Any Error on the way is stored through set_last_error and turned into false. The new record
// becomes current but stays dirty, so it reaches the orders at the next record_flush.
bool append_record(const std::vector<Value>* values)
{
    WorkArea& a = current_area("DBAPPEND");
    try {
        record_flush(a);
        require_writable(a, "DBAPPEND");
        std::string rec = dbf_blank_record(a.table.header);
        if (values)
            encode_values(a, *values, rec);
        const std::uint32_t recno = dbf_append(a.table, rec);
        take_appended(a, recno, rec);
        if (!a.table.exclusive && !DBRLOCK(recno)) {
            // A lock the file system refuses is told as that (DBRLOCK's refusal), not as a hold.
            if (last_error().starts_with(kLocksRefused))
                throw Error(last_error(), "", "DBAPPEND");
            throw Error("Novi slog se ne može zaključati", a.table.path.string(), "DBAPPEND");
        }
    } catch (const Error& e) {
        set_last_error(e.what());
        return false;
    }
    return true;
}

} // namespace

bool DBAPPEND() { return append_record(nullptr); }

bool DBAPPEND(const std::vector<Value>& values) { return append_record(&values); }

namespace {

// The first byte of the record image is the delete flag: '*' deleted, blank not. The change is
// written at record_flush.
void set_delete_mark(const char* operation, char mark)
{
    WorkArea& a = current_area(operation);
    if (a.eof)
        return;
    require_writable(a, operation);
    a.rec[0] = mark;
    a.dirty = true;
}

} // namespace

void DBDELETE() { set_delete_mark("DBDELETE", '*'); }
void DBRECALL() { set_delete_mark("DBRECALL", ' '); }

// False with no current area and on the phantom record.
bool DELETED()
{
    WorkArea* a = current_area_or_null();
    return a && !a->eof && a->rec[0] == '*';
}

namespace {

// Works only on an exclusively opened table. It flushes the buffer, rewrites the table keeping the
// records keep accepts, rebuilds every order and moves to the top; any Error becomes last_error
// and false.
bool rewrite_area(const char* operation, const std::function<bool(const std::string&)>& keep)
{
    WorkArea& a = current_area(operation);
    try {
        if (!a.table.exclusive)
            throw Error("Tabela mora biti otvorena isključivo", a.table.path.string(), operation);
        record_flush(a);
        REMOVE_LEFT_TEMPORARIES(a.table.path.string());
        dbf_rewrite(a.table, keep);
        order_rebuild_all(a);
        nav_top(a);
    } catch (const Error& e) {
        set_last_error(e.what());
        return false;
    }
    return true;
}

} // namespace

bool PACK()
{
    return rewrite_area("PACK", [](const std::string& rec) { return rec[0] != '*'; });
}

bool ZAP() { return rewrite_area("ZAP", {}); }

void DBCOMMIT() { commit_area(current_area("DBCOMMIT")); }

// An Error from one area is not caught, so the areas after it are not committed.
void DBCOMMITALL()
{
    for (auto& [n, a] : tables().areas)
        commit_area(*a);
}

} // namespace rt
