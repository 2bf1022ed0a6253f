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

bool DELETE_CHECKED(const Register& reg, std::uint32_t recno, const std::string& code, const std::string& name)
{
    rt::AreaKeeper keep;
    rt::UseOptions mmm;
    mmm.alias = "MMM";
    mmm.shared = false;
    if (!rt::USE(table_name(reg), mmm))
        return false;
    struct Close {
        ~Close() { rt::DBCLOSEAREA(); }
    } close;
    rt::DBGOTO(recno);
    if (rt::EOF_() || rt::as_text(rt::FIELDGET(reg.code_field)) != code
        || rt::as_text(rt::FIELDGET(reg.name_field)) != name) {
        osnovka::C__GRESKA("Stavka se u međuvremenu promenila:;" + code + " " + name + ";NIJE OBRISANA", "BRIŠI");
        return false;
    }
    rt::DBDELETE();
    if (!rt::PACK()) {
        osnovka::C__GRESKA("Stavka nije obrisana:;" + rt::last_error(), "BRIŠI");
        return false;
    }
    osnovka::C__PORUKA("OBRISANO");
    return true;
}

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
    DELETE_CHECKED(reg, recno, code, name);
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
