/*
 * Shows in an information box how an EAN-13 or EAN-8 is built: the code taken, the body the check
 * digit closes, the full barcode and its last character.
 */
#include "app/barcode_examples.h"

#include <string>

#include "app/barcode_digits.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

void TEST_BARCOD13_KONTROLNIBROJ()
{
    const std::string code = rt::as_text(rt::FIELDGET("ROBS_"));
    // Seven zeros plus a five-digit code fill the twelve places exactly. ROBS_ "53105" gives the
    // body "000000053105" and the barcode "0000000531054".
    const std::string body = rt::PADL("0000000" + rt::ALLTRIM(code), 12, U'0');
    const std::string result = BARCOD13_KONTROLNIBROJ(body);
    osnovka::C__PORUKA("Od postojeće Šifre artikla     : " + code + ";" + "Formiran je barcod sa 12 cifri : " + body
                           + ";" + "a zatim pun barcod sa 13 cifri : " + result + ";"
                           + "čija Kontrolna cifra je broj   : " + rt::RIGHT(result, 1),
                       "EAN-13 Linearni Barkod", "", "V");
}

void TEST_BARCOD8_KONTROLNIBROJ()
{
    const osnovkax::EntryResult typed = osnovkax::EEUPIS(rt::SPACE(8), "BARCOD SA 8 CIFRI EAN-8", "ROBK_", false);
    if (typed.exit)
        return;
    // A typed code longer than seven characters comes back as "0000009" plus its check digit, so
    // the first line then shows that body and not what was typed.
    const std::string result = BARCOD8_KONTROLNIBROJ(typed.text);
    osnovka::C__PORUKA("Upisani barcod sa 7 cifri: " + rt::LEFT(result, 7) + ";" + "Kreiran barcod sa 8 cifri: "
                           + result + ";" + "Kontrolna cifra je broj   : " + rt::RIGHT(result, 1),
                       "EAN-8 Linearni Barkod", "", "V");
}

} // namespace app
