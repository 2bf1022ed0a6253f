#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/codepage.h"

namespace {

TEST(Codepage, SerbianLettersUseTheirBytes)
{
    EXPECT_EQ(rt::to_cp1250("ŠĐČĆŽšđčćž"), "\x8A\xD0\xC8\xC6\x8E\x9A\xF0\xE8\xE6\x9E");
    EXPECT_EQ(rt::from_cp1250("\x8A\xD0\xC8\xC6\x8E\x9A\xF0\xE8\xE6\x9E"), "ŠĐČĆŽšđčćž");
    EXPECT_EQ(rt::to_cp1250("ŽICA ČELIČNA"), "\x8EICA \xC8\x45LI\xC8NA");
}

TEST(Codepage, EveryDefinedByteRoundTrips)
{
    const int undefined[] = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = rt::from_cp1250(byte);
        if (std::find(std::begin(undefined), std::end(undefined), b) != std::end(undefined)) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD");   // U+FFFD
            continue;
        }
        EXPECT_EQ(rt::to_cp1250(utf8), byte);
    }
}

TEST(Codepage, UnrepresentableCharactersBecomeQuestionMarks)
{
    struct Case {
        const char* utf8;
        const char* cp1250;
    };
    const Case cases[] = {
        {"Ђорђе", "?????"},              // Cyrillic
        {"a€b", "a\x80" "b"},            // the euro sign exists
        {"x\xE2\x82\xBDy", "x?y"},       // the rouble sign does not
        {"smile \xF0\x9F\x98\x80", "smile ?"},
        {"bad \xC3 byte", "bad ? byte"},  // malformed UTF-8
        {"cut \xE2\x82", "cut ??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(rt::to_cp1250(c.utf8), c.cp1250);
    }
}

} // namespace

// Written into a field: the same bytes as the whole conversion, cut at the field's width
// between characters, never inside one.
TEST(Codepage, IntoAFieldStopsAtItsWidth)
{
    const std::string text = "MAŠINA - Čačak";
    const std::string whole = rt::to_cp1250(text);
    for (std::size_t room : {std::size_t{0}, std::size_t{3}, std::size_t{4}, whole.size(), whole.size() + 5}) {
        SCOPED_TRACE(room);
        std::string field(room + 1, '#');
        const std::size_t n = rt::to_cp1250_into(text, field.data(), room);
        EXPECT_EQ(n, std::min(room, whole.size()));
        EXPECT_EQ(field.substr(0, n), whole.substr(0, n));
        EXPECT_EQ(field[room], '#');   // nothing past the room
    }
    // A letter of two bytes at every place around the eight-byte steps of plain text.
    for (std::size_t at = 0; at < 20; ++at) {
        const std::string t = std::string(at, 'a') + "Č" + std::string(19 - at, 'b') + "ž";
        const std::string w = rt::to_cp1250(t);
        ASSERT_EQ(w, std::string(at, 'a') + "\xC8" + std::string(19 - at, 'b') + "\x9E");
        for (std::size_t room = 0; room <= w.size() + 1; ++room) {
            std::string field(room + 1, '#');
            const std::size_t n = rt::to_cp1250_into(t, field.data(), room);
            ASSERT_EQ(field.substr(0, n), w.substr(0, std::min(room, w.size()))) << at << " " << room;
            ASSERT_EQ(field[room], '#') << at << " " << room;
        }
    }
}
