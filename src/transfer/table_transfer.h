#pragma once
// The transfer run for one production computer: the ticked registers and year archive
// (and, on a send, the program files) between the computer's two data folders.
#include <string>

#include "transfer/process.h"

namespace transfer {

// One table file from `source` to `target` (folders): the missing-folder box when a
// flag is false (source first), else the copy and its outcome box.
void salji_(const std::string& source, const std::string& target, bool lsource, bool ltarget,
            const std::string& fajl);

// The run for computer `R` ("R1".."R10"; anything else does nothing). A send copies the
// year archive only after the warning question and the password of level 6; a receive
// copies it at once (it replaces the office-side archive of that computer). The archive and
// the working lists are put in place under the target folder's work lock, and not at all
// (one box says so) while a program there has its list open.
void slanje(const std::string& R, Direction direction);

// The warning question before the year archive is sent.
std::string archive_warning();

} // namespace transfer
