/*
 * Builds the check-list dialog of one production computer from a fixed table of nine transfer
 * groups, each a logical key of that computer's settings section; direction decides how many of
 * the table's first entries get a box, and each box writes its key the moment it is clicked.
 */
#include "transfer/check_list.h"

#include <deque>

#include "platform/gui/dialog.h"
#include "platform/osnovka/ini.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"

namespace transfer {

const std::vector<CheckItem>& check_items()
{
    static const std::vector<CheckItem> items = {
        {"artikli", "Lista artikala: materijal, proizvodi"},
        {"masine", "Lista proizvodnih mašina"},
        {"radnici", "Lista radnika na mašinama"},
        {"nalozi", "Lista proizvodnih naloga"},
        {"zastoji", "Lista zastoja na mašinama"},
        {"GodisnjaArhivaKupona", "GAK Godišnja Arhiva Kupona"},
        {"EXE", "EXE/INI Programi nova verzija"},
        {"DLL", "DLL Programi nova verzija"},
        {"REPORT", "REPORT Programi nova verzija"},
    };
    return items;
}

std::size_t item_count(Direction direction)
{
    return direction == Direction::Send ? 9 : 6;
}

bool item_ticked(const std::string& R, const std::string& key)
{
    // A stored value of another type, text for instance, also reads as unticked.
    const rt::Value v = osnovka::INI_READ("L", R, key, proc().ini);
    return rt::is_logical(v) && rt::as_logical(v);
}

void sta_se_salje1(const std::string& R, Direction direction)
{
    rt::AreaKeeper keep;   // the dialog opens no table; the caller's area stays selected
    const std::size_t count = item_count(direction);
    // One variable per shown item (lArtikli .. lReport), all read before the first box.
    std::deque<bool> values;
    // A deque rather than a vector: std::vector<bool> packs its bits and gives no bool& for the
    // links and actions below.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(item_ticked(R, check_items()[i].key));

    gui::GetList GetList;
    double row = 1;
    for (std::size_t i = 0; i < count; ++i) {
        gui::Element& box = gui::DC_GETTEMPLATE(GetList, gui::DCCHECKBOX);
        box.caption = check_items()[i].caption;
        box.row = row;
        box.col = 1;
        box.width = 35;   // sized for the caption: the pack's default would cut it
        box.height = 1;
        box.link = gui::link(values[i]);
        const std::string key = check_items()[i].key;
        bool& value = values[i];
        // The action copies R and the key but holds a reference to the box's own bool, which stays
        // valid because values lives until run_dialog has returned.
        box.action = [R, key, &value] { osnovka::INI_WRITE("L", R, key, value, proc().ini); };
        row += 1;
    }
    gui::DialogOptions options;
    options.title = "Šta se šalje";
    options.font = "11.Archivo Narrow";
    screens::run_dialog(GetList, options);
}

} // namespace transfer
