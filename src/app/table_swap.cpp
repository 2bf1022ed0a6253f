#include "app/table_swap.h"

#include "runtime/files.h"

namespace app {

bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged)
{
    return rt::FILE_SWAP(fresh, target, keep_as, unchanged);
}

} // namespace app
