#pragma once
// The articles register window, which is also the article picker.
#include <optional>
#include <string>

namespace registers::articles {

// The picker result: picked (PREUZMI or a row chosen in the view, on a row that exists)
// and the code, barcode, name and unit of the row the window stood on when it closed.
struct ArticlePick {
    bool picked = false;
    std::string ROBS_;
    std::string ROBK_;
    std::string ROBN_;
    std::string MERA_;
};

// "LISTA ARTIKALA ZA KUPONE  (n )" over SP_ROBE.DBF open shared. `registar`: the menu's
// window (true) or the card's picker. No result (nullopt) when the table cannot be opened,
// after the open's notice, for the menu's window followed by "LISTA ARTIKALA NEDOSTUPNA";
// otherwise the pick. Closed with the
// register's table (after a deletion whose reopen failed) the pick is not picked and
// blank. The table is closed and the caller's work area current again on return.
std::optional<ArticlePick> ARTIKLI___BROWSER(bool registar);

} // namespace registers::articles
