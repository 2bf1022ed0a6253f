#pragma once
// The administrator's bulk operations on the article barcodes of SP_ROBE.DBF: every
// article without a barcode gets the internal one made from its code (or, the reverse,
// internal barcodes are removed); the program ends after a completed run.

namespace app {

// Menu action: BAR_SIFRA_FORMIRAJ(13) when SP_ROBE.DBF is there. Returns false when the
// table is missing or busy, or the run was declined; a completed run ends the program
// (QUIT_QUIT unwinds).
bool BARKODOVI();

// After a question and the level-5 password, asked while nothing is held (every terminal's
// article scan reads the table meanwhile), SP_ROBE.DBF is opened exclusive for the writes
// alone: into every empty ROBK_ the EAN-13 (13) or EAN-8 (8) of ROBS_; then all tables are
// closed and the program ends. false when declined, the password refused or the table not
// had (after its notice); the caller's work area is current again then.
bool BAR_SIFRA_FORMIRAJ(int length = 13);

// The same frame, removing every barcode that was made from the article's code.
bool BAR_SIFRA_BRISI(int length = 13);

} // namespace app
