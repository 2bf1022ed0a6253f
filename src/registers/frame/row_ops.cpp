// Add, delete and find in the register windows.
#include "registers/frame/row_ops.h"

#include "app/folder_work_lock.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::frame {

bool APPEND_ROW(const std::vector<std::pair<std::string, rt::Value>>& fields, const std::string& notice)
{
    if (!rt::DBAPPEND()) {
        osnovka::S_NET(notice);
        return false;
    }
    for (const auto& [field, value] : fields)
        rt::FIELDPUT(field, value);
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    return true;
}

bool DODAJ_SLOG(const Register& reg, const gui::ObjectRef& oBrowse)
{
    const bool added = APPEND_ROW({{reg.code_field, reg.new_code}, {reg.name_field, reg.new_name}}, reg.unavailable);
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return added;
}

namespace {

// The register's table exclusive under the folder's work lock, for the moment of `work`
// only: `table` opened alone as `alias`, tried once and `work` done on it, then closed; what
// is told meanwhile shows once the lock is let go. A table another program holds (kind Busy)
// is tried again with the lock let go, the wait's box between two attempts. false when the
// table was not had: the notice `notice` then.
bool with_table_alone(const std::string& table, const std::string& alias, const std::string& notice,
                      const std::function<void()>& work)
{
    rt::AreaKeeper keep;
    const bool had = app::RETRY_WHILE_BUSY(app::awaited_table(table, notice), [&] {
        const app::FolderWorkLock lock;
        if (!rt::USE(table, {.alias = alias, .shared = false}))
            return false;
        struct Close {
            ~Close() { rt::DBCLOSEAREA(); }
        } close;
        work();
        return true;
    });
    if (!had) {
        if (rt::last_error_kind() == rt::ErrorKind::Foreign)
            app::FOREIGN_FILE_BOX(table, notice);
        else
            osnovka::S_NET(notice);
    }
    return had;
}

} // namespace

bool DELETE_CHECKED(const Register& reg, std::uint32_t recno, const rt::Value& code, const rt::Value& name)
{
    bool removed = false;
    with_table_alone(table_name(reg), "MMM", reg.unavailable, [&] {
        rt::DBGOTO(recno);
        // The row may have moved (another program packed the table meanwhile): only the row
        // that was asked about is removed.
        if (rt::EOF_() || rt::FIELDGET(reg.code_field) != code || rt::FIELDGET(reg.name_field) != name) {
            osnovka::C__GRESKA("Stavka se u međuvremenu promenila:;" + osnovka::VAR2CHAR(code) + " "
                                   + osnovka::VAR2CHAR(name) + ";NIJE OBRISANA",
                               "BRIŠI");
            return;
        }
        rt::DBDELETE();
        if (!rt::PACK()) {
            osnovka::C__GRESKA("Stavka nije obrisana:;" + rt::last_error(), "BRIŠI");
            return;
        }
        removed = true;
        osnovka::C__PORUKA("OBRISANO");
    });
    return removed;
}

bool BRISI_SLOG(const Register& reg, const gui::ObjectRef& oBrowse, const std::function<bool()>& reopen,
                AfterDelete after)
{
    const int radno = rt::SELECT();
    if (rt::EOF_())
        return true;   // no row shown: nothing to delete
    const std::uint32_t recno = rt::RECNO();
    const rt::Value code = rt::FIELDGET(reg.code_field);
    const rt::Value name = rt::FIELDGET(reg.name_field);
    if (!osnovka::C__NEDA("Briši stavku iz liste:;" + osnovka::VAR2CHAR(code) + " " + osnovka::VAR2CHAR(name) + ";",
                          "BRIŠI")) {
        gui::CLEAR_TYPEAHEAD();
        return true;
    }
    rt::DBCLOSEAREA();
    DELETE_CHECKED(reg, recno, code, name);
    if (!reopen())
        return false;
    if (after == AfterDelete::SameRecord)
        rt::DBGOTO(recno);
    else
        rt::DBGOTOP();
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    rt::SELECT(radno);
    return true;
}

std::optional<bool> DELETE_ALL(const std::string& question, const std::string& table,
                               const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse,
                               const std::string& refused)
{
    const int radno = rt::SELECT();
    if (!osnovka::C__NEDA(question))
        return std::nullopt;
    rt::DBCLOSEALL();
    with_table_alone(table, table, refused.empty() ? table : refused, [&] {
        if (!rt::ZAP())
            osnovka::C__GRESKA("Lista nije obrisana:;" + rt::last_error(), question);
    });
    rt::DBCLOSEALL();
    if (!reopen())
        return false;
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    if (!rt::ALIAS(radno).empty())
        rt::SELECT(radno);
    return true;
}

bool find_containing(const std::string& field, const std::string& text)
{
    const int pos = rt::FIELDPOS(field);
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        if (rt::CONTAINS(text, rt::UPPER(rt::as_text(rt::FIELDGET(pos)))))
            return true;
    return false;
}

std::optional<std::string> search_text(const std::string& prompt, int width)
{
    // The answer is padded to the entry's width: only a cancelled box gives no letters.
    const std::string typed = osnovkax::ENTER_KEY(prompt, "", rt::SPACE(width));
    if (typed.empty())
        return std::nullopt;
    return rt::UPPER(rt::ALLTRIM(typed));
}

bool NADJI(const Search& search, const gui::ObjectRef& oBrowse)
{
    const std::uint32_t recno = rt::RECNO();
    const std::optional<std::string> text = search_text(search.prompt, search.width);
    if (!text)
        return true;
    rt::ORDSETFOCUS(search.order);
    gui::BROWSE_REFRESHALL(oBrowse);
    if (!find_containing(search.field, *text)) {
        osnovka::C__GRESKA(search.miss + ";" + *text + ";", "STOP");
        rt::DBGOTO(recno);
    }
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

} // namespace registers::frame
