#include "platform/kit/kit.h"

#include "runtime/files.h"

namespace kit {

std::uintmax_t FILECOPY(const std::string& source, const std::string& target)
{
    return rt::FILE_COPY(source, target);
}

bool DIRMAKE(const std::string& folder) { return rt::FOLDER_CREATE(folder); }

bool LISDIR(const std::string& folder) { return rt::FOLDER_EXISTS(folder); }

} // namespace kit
