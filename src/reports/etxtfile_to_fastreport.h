#pragma once
// A finished plain text report shown through the report engine: every line of the text
// becomes one record of a temporary table (data set DBFFILE, fields RED_ and NUM_),
// printed by the template TXT-P.FR3 (portrait) or TXT-L.FR3 (landscape). When the base
// library's INI says [FASTREPORT] stampa_txt_fajla is not "FR3", the text viewer shows
// the file instead.
#include "runtime/value.h"

namespace reports {

// Arguments, each optional (nil): text file (default program folder\user\T.TXT),
// template (default program folder\REPORT\TXT.FR3; "-P"/"-L" goes before ".FR3"),
// action (0 design, 1 preview, 2 print, 3 PDF export; default 1), font name (default
// "Consolas"), font size (default 8), orientation ("L" landscape, else portrait;
// default "P"). true when the report was made (or the text shown); false when it was not,
// after a box that says why.
bool ETXTFILE_TO_FASTREPORT(const rt::Value& cTXTfile = {}, const rt::Value& cReport_File = {},
                            const rt::Value& nAkcija = {}, const rt::Value& cFontname = {},
                            const rt::Value& nFontsize = {}, const rt::Value& cPL = {});

} // namespace reports
