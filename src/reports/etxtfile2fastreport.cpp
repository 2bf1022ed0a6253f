/*
 * Forwards to reports::ETXTFILE_TO_FASTREPORT, first turning an empty text template argument into
 * nil so that the callee builds its default template path. Any other template argument goes
 * through unchanged.
 */
#include "reports/etxtfile2fastreport.h"

#include "reports/etxtfile_to_fastreport.h"

namespace osnovkax {

bool ETXTFILE2FASTREPORT(const rt::Value& cTXTfile, const rt::Value& cReport_File, const rt::Value& nAkcija,
                         const rt::Value& cFontname, const rt::Value& nFontsize, const rt::Value& cPL)
{
    const bool no_template = rt::is_nil(cReport_File) || (rt::is_text(cReport_File) && rt::as_text(cReport_File).empty());
    return reports::ETXTFILE_TO_FASTREPORT(cTXTfile, no_template ? rt::Value{} : cReport_File, nAkcija, cFontname,
                                           nFontsize, cPL);
}

} // namespace osnovkax
