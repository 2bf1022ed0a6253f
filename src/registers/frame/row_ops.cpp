// Add, delete and find in the register windows.
#include "registers/frame/row_ops.h"

#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::frame {

bool DODAJ_SLOG(const Register& reg, const gui::ObjectRef& oBrowse)
{
    app::APPEND_BLANK();
    rt::FIELDPUT(reg.code_field, reg.new_code);
    rt::FIELDPUT(reg.name_field, reg.new_name);
    rt::DBCOMMIT();
    rt::DBUNLOCK();
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

namespace {

// In the exclusive MMM area: the record `recno` removed when it still holds `code` and
// `name`. Every outcome but success is shown.
void remove_row(std::uint32_t recno, const std::string& code_field, const std::string& code,
                const std::string& name_field, const std::string& name)
{
    rt::DBGOTO(recno);
    if (rt::EOF_() || rt::as_text(rt::FIELDGET(code_field)) != code
        || rt::as_text(rt::FIELDGET(name_field)) != name) {
        osnovka::C__GRESKA("Stavka se u međuvremenu promenila:;" + code + " " + name + ";NIJE OBRISANA", "BRIŠI");
        return;
    }
    rt::DBDELETE();
    if (!rt::PACK()) {
        osnovka::C__GRESKA("Stavka nije obrisana:;" + rt::last_error(), "BRIŠI");
        return;
    }
    osnovka::C__PORUKA("OBRISANO");
}

} // namespace

bool BRISI_SLOG(const Register& reg, const gui::ObjectRef& oBrowse, const std::function<bool()>& reopen)
{
    if (rt::EOF_())
        return true;
    const std::uint32_t recno = rt::RECNO();
    const std::string code = rt::as_text(rt::FIELDGET(reg.code_field));
    const std::string name = rt::as_text(rt::FIELDGET(reg.name_field));
    if (!osnovka::C__NEDA("Briši stavku iz liste:;" + code + " " + name + ";", "BRIŠI")) {
        gui::CLEAR_TYPEAHEAD();
        return true;
    }
    rt::DBCLOSEAREA();
    rt::UseOptions mmm;
    mmm.alias = "MMM";
    mmm.shared = false;
    if (rt::USE(table_name(reg), mmm)) {
        remove_row(recno, reg.code_field, code, reg.name_field, name);
        rt::DBCLOSEAREA();
    }
    if (!reopen())
        return false;
    rt::DBGOTO(recno);
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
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

bool NADJI(const Search& search, const gui::ObjectRef& oBrowse)
{
    const std::uint32_t recno = rt::RECNO();
    const std::string text =
        rt::UPPER(rt::ALLTRIM(osnovkax::ENTER_KEY(search.prompt, "", std::string(search.width, ' '))));
    rt::ORDSETFOCUS(search.order);
    gui::BROWSE_REFRESHALL(oBrowse);
    if (!find_containing(search.field, text)) {
        osnovka::C__GRESKA(search.miss + ";" + text + ";", "STOP");
        rt::DBGOTO(recno);
    }
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

} // namespace registers::frame
