#pragma once
// The extended base library's own text-to-report output: the same arguments as
// reports::ETXTFILE_TO_FASTREPORT; an empty template argument means the default
// template. true when the report was made.
#include "runtime/value.h"

namespace osnovkax {

bool ETXTFILE2FASTREPORT(const rt::Value& cTXTfile = {}, const rt::Value& cReport_File = {},
                         const rt::Value& nAkcija = {}, const rt::Value& cFontname = {},
                         const rt::Value& nFontsize = {}, const rt::Value& cPL = {});

} // namespace osnovkax
