/*
 * Tests whether a text occurs in a named field of the current record.
 */
#include "app/field_contains.h"

#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

bool DEO_NAZIVA(const std::string& cString, const std::string& polje)
{
    const int pos = rt::FIELDPOS(rt::ALLTRIM(polje));
    if (pos == 0)
        return false;
    return rt::CONTAINS(cString, rt::as_text(rt::FIELDGET(pos)));
}

} // namespace app
