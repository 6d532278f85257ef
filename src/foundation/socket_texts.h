#pragma once

#include <optional>
#include <string>
#include <string_view>

class Reporter;

// The texts of Windows Sockets error codes, kept for the socket utilities.
// A code without a text gives nothing.
std::optional<std::string_view> SocketErrorText(int code);
// The constant's name, or "Unknown error code".
std::string_view SocketErrorName(int code);

// "%d.  " with the error number (when not 0), the operation's text (codes 0 to
// 25, else "Unknown error") and, for a non-zero number, "\n\n" and its text.
std::string SocketOperationErrorText(int operation, int error);

// "\n" and the error's name; for an error with a long explanation, "\n" and it.
std::string WinsockErrorText(int error);

// A socket failure to be reported and thrown.
class SNetsError {
public:
    SNetsError(Reporter* owner, int error) : owner_(owner), error_(error) {}

    // Shows SocketOperationErrorText of the operation in an OK box without a
    // caption, then throws this error.
    [[noreturn]] void Raise(int operation);

    int Operation() const { return operation_; }
    int Error() const { return error_; }

private:
    Reporter* owner_;
    int operation_ = 0;
    int error_;
};
