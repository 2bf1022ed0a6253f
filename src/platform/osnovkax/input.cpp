/*
 * Builds the extended library's entry boxes on ask_input: "|" in prompts becomes ";", the entry is
 * limited to the initial text's length, and a result is fitted to that length with PADR, except in
 * ZADAJ_TEKST, which returns the text as typed.
 */
#include "platform/osnovkax/input.h"

#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "runtime/text.h"

namespace osnovkax {

namespace {

// ask_input takes ";" as its line break where callers write "|".
std::string prompt_lines(const std::string& prompt)
{
    return rt::STRTRAN(prompt, "|", ";");
}

// The typed text fitted to the width of the initial one (no width: as typed).
std::string fit(const std::string& typed, const std::string& initial)
{
    std::size_t width = rt::LEN(initial);
    // An empty initial sets no width, so the typed text is kept; otherwise initial "ABC" and typed
    // "X" give "X  ".
    if (width == 0)
        return typed;
    return rt::PADR(typed, width);
}

// Asks in an entry as wide as `initial` (no more characters can be typed), the box
// offering the on-screen keyboard when told; nullopt when cancelled.
std::optional<std::string> ask(const std::string& prompt, const std::string& title, const std::string& initial,
                               bool keyboard = false)
{
    // LEN(initial) caps how much can be typed.
    std::optional<std::string> typed =
        osnovka::ask_input(prompt_lines(prompt), title, initial, false, rt::LEN(initial), keyboard);
    if (!typed)
        return std::nullopt;
    return fit(*typed, initial);
}

} // namespace

std::string EUPIS0(const std::string& initial, const std::string& title, const std::string& prompt)
{
    // Cancel gives "" even when an initial text was offered.
    return ask(prompt, title, initial).value_or("");
}

std::array<std::string, 2> EUPIS2(const std::string& text1, const std::string& text2, int,
                                  const std::string& title, const std::string& prompt, bool keyboard)
{
    // The second box opens only after the first is accepted; cancelling either drops both answers.
    std::optional<std::string> first = ask(prompt + "|Prvo polje:", title, text1, keyboard);
    if (!first)
        return {"", ""};
    std::optional<std::string> second = ask(prompt + "|Drugo polje:", title, text2, keyboard);
    if (!second)
        return {"", ""};
    return {*first, *second};
}

EntryResult EEUPIS(const std::string& initial, const std::string& prompt, const std::string& field, bool)
{
    std::optional<std::string> typed = ask(prompt, field, initial);
    // Cancel still returns a text, blanks of the initial's width (five spaces for "12345"), with
    // exit set.
    if (!typed)
        return {fit("", initial), true};
    return {*typed, false};
}

rt::Date EC_UPIS_DATUMA1()
{
    std::optional<std::string> typed = osnovka::ask_input("Upišite datum (dd.mm.gggg):", "DATUM", rt::DTOC(rt::DATE()));
    // Blank input counts as cancel; an unparsable one shows an error box and returns the empty
    // date CTOD gave.
    if (!typed || rt::ALLTRIM(*typed).empty())
        return rt::Date();
    rt::Date date = rt::CTOD(rt::ALLTRIM(*typed));
    if (date.empty())
        osnovka::C__GRESKA("NEISPRAVAN DATUM:;" + *typed, "DATUM");
    return date;
}

std::string ENTER_KEY(const std::string& prompt, const std::string&, const std::string& initial)
{
    return ask(prompt, "TRAŽI", initial, true).value_or("");
}

std::optional<std::string> ZADAJ_TEKST(const std::string& prompt, const std::string&, const std::string& initial,
                                       const gui::Font&, int, bool, bool keyboard)
{
    // Unlike ask, width 0 is passed and the result is not fitted; font, width and flag are
    // ignored.
    return osnovka::ask_input(prompt_lines(prompt), "", initial, false, 0, keyboard);
}

} // namespace osnovkax
