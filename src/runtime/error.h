#pragma once
// Errors of the runtime. An Error names the operation and, where there is one, the
// file; unexpected ones reach the process-wide error handler.
#include <stdexcept>
#include <string>

namespace rt {

class Error : public std::runtime_error {
public:
    Error(const std::string& message, const std::string& file = "", const std::string& operation = "")
        : std::runtime_error(file.empty() ? message : message + ": " + file),
          file_(file), operation_(operation) {}
    const std::string& file() const { return file_; }
    const std::string& operation() const { return operation_; }

private:
    std::string file_;
    std::string operation_;
};

// What kind of refusal or failure the last one was, for a caller whose advice to the user
// differs: Busy when another program or work area holds the file (an open or a table
// create refused for that; waiting and repeating the operation helps), Failed for anything
// else (a damaged or missing file, a failed write...; the text says which), Foreign when
// something another user may have put there stands at the file's name (a symbolic link, a
// second name of another file, a folder or pipe) and was not written through (the text names
// the file; waiting does not help, removing it does).
enum class ErrorKind { Failed, Busy, Foreign };

// The text of the last refused or failed runtime operation that reported false
// (an open refused because the table is in use, a corrupt file, a failed create...).
const std::string& last_error();
ErrorKind last_error_kind();
void set_last_error(const std::string& text, ErrorKind kind = ErrorKind::Failed);
void clear_last_error();

} // namespace rt
