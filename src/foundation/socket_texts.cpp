/*
 * Turns Windows Sockets error codes and the socket utilities' operation numbers into display text,
 * and reports and throws socket failures. Each lookup is a linear search of a constant table of
 * code and text pairs through Find; a code missing from a table gives no text, and the callers
 * choose a default. SocketOperationErrorText builds the message that SNetsError::Raise shows
 * through its Reporter before the error is thrown.
 */
#include "foundation/socket_texts.h"

#include "foundation/reporter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using CodeText = std::pair<int, std::string_view>;

// The array's size is written out, so adding an entry means raising it; code 0 is listed and gives
// "No error".
constexpr std::array<CodeText, 50> ErrorTexts = {{
    {0, "No error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open sockets"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Net connection reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network system is unavailable"},
    {10092, "Winsock version out of range"},
    {10093, "WSAStartup not yet called"},
    {10101, "Graceful shutdown in progress"},
    {11001, "Host not found"},
    {11004, "No host data of that type was found"},
}};

// Names of the error constants, used by SocketErrorName and WinsockErrorText; a code may have a
// text and no name here, as 10062 does, or a name and no text, as 10094 does.
constexpr std::array<CodeText, 43> ErrorNames = {{
    {10004, "WSAEINTR"},
    {10013, "WSAEACCESS"},
    {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},
    {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},
    {10036, "WSAEINPROGRESS"},
    {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},
    {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},
    {10042, "WSAENOPROTOOPT"},
    {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},
    {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},
    {10048, "WSAEADDRINUSE"},
    {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},
    {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},
    {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},
    {10058, "WSAESHUTDOWN"},
    {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},
    {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},
    {10067, "WSAEPROCLIM"},
    {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"},
    {10093, "WSANOTINITIALIZED"},
    {10094, "WSAEDISCON"},
    {10109, "WSATYPE_NOT_FOUND"},
    {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},
    {11003, "WSANO_RECOVERY"},
    {11004, "WSANO_DATA"},
}};

// Indexed by the operation number passed to SocketOperationErrorText, so an entry's place is its
// number: 0 is socket(), 2 is connect().
constexpr std::array<std::string_view, 26> OperationTexts = {
    "socket() error",
    "bind() error",
    "connect() error",
    "listen() error",
    "accept() error",
    "recv() error",
    "recvfrom() error",
    "send() error",
    "sendto() error",
    "close() error",
    "closesocket() error",
    "select() error",
    "gethostname() error",
    "gethostbyname() error",
    "waitpid() error",
    "shutdown() error",
    "The program has detected no IP address",
    "setsockopt() error",
    "timeout expired on select() operation",
    "Abnormal Disconnection",
    "Error.  An FD_WRITE message was sent while the POP3 state was in RTR mode",
    "Error.  An FD_READ message was sent while the POP3 state was in RTS mode",
    "WSAAsyncSelect() error",
    "WSAAsyncSelect() error ( connect )",
    "WSAAsyncSelect() error ( get host )",
    "WSAAsyncGetHostByName() error",
};

// Of the forty errors that carry a long explanation, only this one's words are
// known; the others show their name alone.
constexpr std::array<CodeText, 1> Explanations = {{
    {10004, "(10004) Interrupted Function Call -- A blocking operation was cancelled. "},
}};

template <std::size_t N>
std::optional<std::string_view> Find(const std::array<CodeText, N>& table, int code)
{
    // The first entry with the code wins; the tables need no order.
    auto found = std::find_if(table.begin(), table.end(), [code](const CodeText& entry) { return entry.first == code; });
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

} // namespace

std::optional<std::string_view> SocketErrorText(int code) { return Find(ErrorTexts, code); }

// A code absent from ErrorNames, such as 10062, gives the fixed text instead of an empty view.
std::string_view SocketErrorName(int code) { return Find(ErrorNames, code).value_or("Unknown error code"); }

std::string SocketOperationErrorText(int operation, int error)
{
    std::string text;
    // A zero error means none: the message is then the operation's text alone.
    if (error != 0)
        text += std::to_string(error) + ".  ";
    // Negative or too large operations fall back to "Unknown error"; with operation 2 and error
    // 10061 the result is "10061.  connect() error\n\nConnection refused".
    text += operation >= 0 && std::size_t(operation) < OperationTexts.size() ? OperationTexts[std::size_t(operation)]
                                                                            : std::string_view("Unknown error");
    if (error != 0) {
        text += "\n\n";
        // An error number with no text still gets the two line breaks, followed by nothing.
        text += SocketErrorText(error).value_or("");
    }
    return text;
}

std::string WinsockErrorText(int error)
{
    // For 10004 the result is "\nWSAEINTR\n" and the explanation; for an unknown code it is
    // "\nUnknown error code".
    std::string text = "\n";
    text += SocketErrorName(error);
    if (auto explanation = Find(Explanations, error)) {
        text += "\n";
        text += *explanation;
    }
    return text;
}

void SNetsError::Raise(int operation)
{
    // Set before the report so that the thrown copy carries the operation.
    operation_ = operation;
    // Without an owner nothing is shown, but the error is still thrown; the box's answer is not
    // used.
    if (owner_)
        owner_->Report("", SocketOperationErrorText(operation, error_), MsgButtons::Ok, MsgIcon::None);
    // Throws a copy of this object, so the catcher gets an SNetsError with both the error and the
    // operation filled in.
    throw *this;
}
