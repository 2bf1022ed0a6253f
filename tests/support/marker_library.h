#pragma once
// The marker library of the tests (support/marker_library.cpp) made loadable: nothing of the
// build has a run path, so the library it needs is loaded first, by its full path, and the
// loader then finds it among the libraries already loaded.
#include <dlfcn.h>

namespace test_support {

// Whether the library the marker needs is loaded (dlerror() says why not).
inline bool marker_needed_loaded()
{
    return ::dlopen(KUPON_MARKER_NEEDED_LIBRARY, RTLD_NOW | RTLD_NODELETE) != nullptr;
}

} // namespace test_support
