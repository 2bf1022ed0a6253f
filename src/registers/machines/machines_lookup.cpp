/*
 * Looks up a machine's button number by its designation. MASHINE.DBF is opened in a fresh work
 * area as MASINE and searched with LOCATE on the trimmed OZNAKA_. The area is then closed, and the
 * keeper makes the caller's area current again.
 */
#include "registers/machines/machines_lookup.h"

#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::machines {

std::string machine_button(const std::string& designation)
{
    // The keeper restores the caller's area on every return, including the early one when the open
    // is refused.
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "MASINE";
    if (!rt::USE("MASHINE.DBF", opt))
        return "";
    const std::string wanted = rt::ALLTRIM(designation);
    std::string button;
    if (rt::LOCATE([&] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("OZNAKA_"))) == wanted; }))
        button = rt::ALLTRIM(rt::STR(rt::as_number(rt::FIELDGET("REBROJ_"))));
    rt::DBCLOSEAREA();
    return button;
}

} // namespace registers::machines
