/*
 * Passes a work-order pick to the installed picker, or returns {false}.
 */
#include "shifts/order_picker.h"

namespace shifts {

PickerResult NALOZI_SIFARNIK(const std::string& cNalog)
{
    if (!proc().order_picker)
        return {false};
    return proc().order_picker(cNalog);
}

} // namespace shifts
