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

// The text of the last refused or failed runtime operation that reported false
// (an open refused because the table is in use, a corrupt file, a failed create...).
const std::string& last_error();
void set_last_error(const std::string& text);
void clear_last_error();

} // namespace rt
