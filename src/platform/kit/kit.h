#pragma once
// The file and date kit: file copy, folder creation and test, the line tokenizer,
// time-of-day texts, first and last day of a year, and the date-format setting of the
// server client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/date.h"

namespace kit {

// Copies source onto target (overwriting it); the number of bytes copied, 0 on failure.
std::uintmax_t FILECOPY(const std::string& source, const std::string& target);
// FILECOPY of a regular file only, for files from folders other users can write: a link is
// not followed, and the copy gets no set-id bit and no group or other write right.
std::uintmax_t FILECOPY_PLAIN(const std::string& source, const std::string& target);
// FILECOPY checked: true only when the target then holds as many bytes as the source had
// (the copy goes through a temporary name, so a failed one leaves the old target as it
// was). false with the reason (the runtime's text) in `reason`.
bool FILECOPY_CHECKED(const std::string& source, const std::string& target, std::string& reason);
// Creates one folder (never its missing parents); true when it exists afterwards.
bool DIRMAKE(const std::string& folder);
// Whether a folder exists (a mapped network folder too).
bool LISDIR(const std::string& folder);

// The line tokenizer: the caller holds the state. TOKENINIT splits the text at CR LF, LF
// and CR; TOKENNEXT gives the lines in order ("" once none is left); TOKENEND is true
// once no line is left.
struct Tokens {
    std::vector<std::string> lines;
    std::size_t next = 0;
};
void TOKENINIT(Tokens& tokens, const std::string& text);
std::string TOKENNEXT(Tokens& tokens);
bool TOKENEND(const Tokens& tokens);

// Time of day written as "hh:mm:ss", "hh:mm" or "hh" (hours 0-23, minutes and seconds
// 0-59, two digits each; blanks around it, as in a padded field, are ignored).
bool TIMEVALID(const std::string& time);
long TIMETOSEC(const std::string& time);   // seconds since midnight; 0 for an invalid text

rt::Date BOY(const rt::Date& d);   // 1 January of d's year; the empty date stays empty
rt::Date EOY(const rt::Date& d);   // 31 December of d's year

// The server client's date format, recorded in the runtime's process object.
bool _ADSSETDATEFORMAT(const std::string& format);
std::string ADS_DATE_FORMAT();

} // namespace kit
