/*
 * Runs ETXTFILE2FASTREPORT on two fixed text files, one after the other, each with its own font
 * size and orientation letter. caller_area is held around both conversions for the whole call.
 */
#include "reports/report_test.h"

#include <string>

#include "reports/etxtfile2fastreport.h"
#include "runtime/workarea.h"

namespace reports {

void REPORT_TEST()
{
    rt::AreaKeeper caller_area;
    osnovkax::ETXTFILE2FASTREPORT(std::string("TXT-L.TXT"), std::string(), 1.0, std::string("Consolas"), 7.0,
                                  std::string("L"));
    osnovkax::ETXTFILE2FASTREPORT(std::string("TXT-P.TXT"), std::string(), 1.0, std::string("Consolas"), 10.0,
                                  std::string("P"));
}

} // namespace reports
