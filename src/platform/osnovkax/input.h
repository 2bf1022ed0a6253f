#pragma once
// Input boxes. A "|" in a prompt starts a new line. An entry seeded with an
// initial text is as wide as that text: the result is cut and padded to it.
#include <array>
#include <optional>
#include <string>

#include "platform/gui/element.h"
#include "runtime/date.h"

namespace osnovkax {

// One-line input: the typed text, "" when cancelled.
std::string EUPIS0(const std::string& initial, const std::string& title = "", const std::string& prompt = "");

// Two entries, asked one after the other: {text 1, text 2}; two empty texts when
// either is cancelled. The third argument of the callers (1) is not used. keyboard: the
// boxes offer the on-screen keyboard.
std::array<std::string, 2> EUPIS2(const std::string& text1, const std::string& text2, int unused = 1,
                                  const std::string& title = "", const std::string& prompt = "",
                                  bool keyboard = false);

// Input with an exit flag: the flag is true when the box was cancelled.
struct EntryResult {
    std::string text;
    bool exit = false;
};
EntryResult EEUPIS(const std::string& initial, const std::string& prompt = "", const std::string& field = "",
                   bool unused = false);

// A date "dd.mm.yyyy" (today offered); the empty date when cancelled or not a date.
rt::Date EC_UPIS_DATUMA1();

// The search text of the register windows; "" when cancelled. The box offers the
// on-screen keyboard.
std::string ENTER_KEY(const std::string& prompt, const std::string& unused = "", const std::string& initial = "");

// A text as typed; nullopt when cancelled (a typed empty text is ""). The font and
// the width (100) of the callers only set the look. keyboard: the box offers the
// on-screen keyboard.
std::optional<std::string> ZADAJ_TEKST(const std::string& prompt, const std::string& unused = "",
                                       const std::string& initial = "", const gui::Font& font = {},
                                       int width = 100, bool flag = false, bool keyboard = false);

} // namespace osnovkax
