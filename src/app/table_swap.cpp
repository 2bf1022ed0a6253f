#include "app/table_swap.h"

#include "runtime/error.h"
#include "runtime/files.h"

namespace app {

bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged)
{
    if (rt::FILE_EXISTS(keep_as) && !rt::FERASE(keep_as))
        return false;
    if (rt::FILE_EXISTS(target) && !rt::FRENAME(target, keep_as))
        return false;
    if (unchanged && !unchanged()) {
        rt::FRENAME(keep_as, target);
        rt::set_last_error("Tabela je menjana za vreme zamene: " + target);
        return false;
    }
    if (rt::FRENAME(fresh, target))
        return true;
    const std::string reason = rt::last_error();
    rt::FRENAME(keep_as, target);
    rt::set_last_error(reason);
    return false;
}

} // namespace app
