// The register's table: the structure function and the exclusive open with fresh indexes.
#include "registers/frame/register.h"

#include "app/structure_update.h"
#include "platform/osnovka/messages.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace registers::frame {

std::string table_name(const Register& reg)
{
    const std::size_t dot = reg.file.rfind('.');
    return dot == std::string::npos ? reg.file : reg.file.substr(0, dot);
}

bool STRUCTURE_READY(const Register& reg, bool lPoruke)
{
    return app::TABLE_READY_OR_END(reg.file, reg.structure(), lPoruke, reg.damaged_text, reg.damaged_title);
}

bool START_EXCLUSIVE(const Register& reg)
{
    if (!rt::FILE_EXISTS(reg.file))
        reg.create(reg.file, false);
    rt::UseOptions opt;
    opt.alias = reg.alias;
    opt.shared = false;
    if (!rt::USE(table_name(reg), opt)) {
        osnovka::S_NET(reg.unavailable);
        return false;
    }
    // Every index file built anew in one pass over the table, opened as orders 1, 2 ...
    std::vector<std::pair<std::string, std::string>> keys_and_files;
    for (const IndexFile& index : reg.indexes)
        keys_and_files.emplace_back(index.key, index.ntx);
    if (!keys_and_files.empty() && !rt::INDEX_ON(keys_and_files)) {
        const std::string reason = rt::last_error();
        rt::DBCLOSEAREA();
        osnovka::C__GRESKA(reason, "STOP");
        return false;
    }
    return true;
}

} // namespace registers::frame
