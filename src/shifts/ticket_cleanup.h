#pragma once
// The administrator's maintenance of the ticket tables and the article letters.

namespace shifts {

// Removes the tickets marked deleted (FLAG_) for good from this program's list in the
// working list (other programs' lists there are left as they are) and from the year
// archive, when the archive holds any; a ticket marked deleted in this program's list (not
// merged yet) goes from the archive too. The count is read with the archive shared; the
// removal holds both tables exclusive only for its moment, under the folder's work lock,
// with every box after it (a table another program holds is waited for between attempts,
// with the lock let go). Tells the outcome in message boxes.
void UKLONI_OBRISANE_KUPONE();

// Runs the letter converter xfont.exe of the program folder with the argument "1", waits
// for it, then shows its log xfontlog.txt of the program folder in the text editor.
void PROMENA_SLOVA();

} // namespace shifts
