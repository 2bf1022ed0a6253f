#pragma once
// A check of the two text templates by hand: shows "TXT-L.TXT" (landscape, Consolas 7)
// and "TXT-P.TXT" (portrait, Consolas 10) of the current folder through the engine.

namespace reports {

void REPORT_TEST();

} // namespace reports
