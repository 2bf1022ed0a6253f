/*
 * Turns manual_source into CR LF text and shows it in the reading window.
 */
#include "manual/manual.h"

#include <string_view>

#include "manual/reading_text.h"

namespace manual {

std::string manual_text()
{
    std::string text;
    std::string_view source = manual_source();
    // Each piece up to a '\n' gets kCrLf appended; any text after the last '\n' is dropped.
    for (std::size_t start = 0, end; (end = source.find('\n', start)) != std::string_view::npos; start = end + 1) {
        text += source.substr(start, end - start);
        text += kCrLf;
    }
    return text;
}

void UPUTSTVO()
{
    show_reading_text(manual_text(), kManualTitle);
}

} // namespace manual
