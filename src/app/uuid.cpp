/*
 * Returns rt::NEW_UUID's text as the application's new UUID.
 */
#include "app/uuid.h"

#include "runtime/uuid.h"

namespace app {

std::string UUID()
{
    return rt::NEW_UUID();
}

} // namespace app
