#pragma once
// The administrator's bulk operations on the article barcodes of SP_ROBE.DBF: every
// article without a barcode gets the internal one made from its code (or, the reverse,
// internal barcodes are removed); the program ends after a completed run.

namespace app {

// Menu action: opens SP_ROBE.DBF exclusive and runs BAR_SIFRA_FORMIRAJ(13). Returns
// false when the table is missing or busy, or the run was declined; a completed run
// ends the program (QUIT_QUIT unwinds).
bool BARKODOVI();

// On the articles table of the current work area (held exclusive): after a question
// and the level-5 password, writes into every empty ROBK_ the EAN-13 (13) or EAN-8
// (8) of ROBS_, then ends the program. false when declined or the password refused.
bool BAR_SIFRA_FORMIRAJ(int length = 13);

// The same frame, removing every barcode that was made from the article's code.
bool BAR_SIFRA_BRISI(int length = 13);

} // namespace app
