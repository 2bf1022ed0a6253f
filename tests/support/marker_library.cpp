// A library that leaves a mark when it is loaded: a line in the file named by KUPON_TEST_MARK
// (at the time of loading), written through the library it needs. Tests plant it where a
// library is loaded from and see whether it ran.
#include <cstdio>
#include <cstdlib>

extern "C" const char* marker_needed_word();

namespace {

struct Mark {
    Mark()
    {
        const char* file = std::getenv("KUPON_TEST_MARK");
        if (!file)
            return;
        if (std::FILE* f = std::fopen(file, "a")) {
            std::fprintf(f, "%s\n", marker_needed_word());
            std::fclose(f);
        }
    }
};

const Mark mark;

} // namespace

extern "C" __attribute__((visibility("default"))) const char* marker_word()
{
    return marker_needed_word();
}
