// The register's table: the structure function and the shared open with fresh indexes.
#include "registers/frame/register.h"

#include "app/folder_work_lock.h"
#include "app/structure_update.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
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

namespace {

enum class Rebuild { Done, Skipped, Failed };

// The register's index files built anew from the table when nobody else has it open: under
// the folder's work lock, the table exclusive for that moment only, tried once and never
// waited for (the folder's work going on elsewhere, or another program using the register,
// leaves the index files as they are: Skipped). Nothing is shown meanwhile; a failed build
// leaves its reason in rt::last_error().
Rebuild rebuild_indexes_when_free(const Register& reg)
{
    if (reg.indexes.empty() || app::folder_work_going_on())
        return Rebuild::Skipped;
    rt::AreaKeeper keep;
    const app::FolderWorkLock lock;
    if (!rt::USE(table_name(reg), {.alias = "REGINDEX", .shared = false}))
        return Rebuild::Skipped;
    std::vector<std::pair<std::string, std::string>> keys_and_files;
    for (const IndexFile& index : reg.indexes)
        keys_and_files.emplace_back(index.key, index.ntx);
    const bool built = rt::INDEX_ON(keys_and_files);
    const std::string reason = rt::last_error();
    rt::DBCLOSEAREA();
    if (built)
        return Rebuild::Done;
    rt::set_last_error(reason);
    return Rebuild::Failed;
}

// The index's failure in the error box, with the register's area (current, when `opened`)
// closed first.
bool index_failed(const std::string& reason, bool opened = true)
{
    if (opened)
        rt::DBCLOSEAREA();
    osnovka::C__GRESKA(reason, "STOP");
    return false;
}

} // namespace

bool START_SHARED(const Register& reg)
{
    if (!rt::FILE_EXISTS(reg.file))
        reg.create(reg.file, false);
    const Rebuild rebuilt = rebuild_indexes_when_free(reg);
    if (rebuilt == Rebuild::Failed)
        return index_failed(rt::last_error(), false);
    if (!app::USE_OR_NOTICE(table_name(reg), reg.alias, true, reg.unavailable))
        return false;
    if (reg.indexes.empty())
        return true;
    // The data folder's index files, kept current by this window's writes for every program
    // that seeks in them.
    std::vector<std::string> files;
    for (const IndexFile& index : reg.indexes)
        files.push_back(index.ntx);
    if (rt::SET_INDEX(files))
        return true;
    if (rebuilt == Rebuild::Done)
        return index_failed(rt::last_error());
    // They do not fit the table and another program uses it, so they cannot be built anew
    // now: the window orders its rows by index files of its own (its temporary folder).
    std::vector<std::pair<std::string, std::string>> own;
    for (const IndexFile& index : reg.indexes)
        own.emplace_back(index.key, osnovka::GDE_TMP("RX"));
    if (rt::INDEX_ON(own, true))
        return true;
    return index_failed(rt::last_error());
}

} // namespace registers::frame
