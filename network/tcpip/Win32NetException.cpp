/*
 * Turns a socket error code into the text of an exception. The constructor looks the code up in a
 * fixed table, takes the description from the entry found and adds a request to report the error
 * when the entry is not marked as expected. A code outside the table gets a general description
 * and counts as unexpected.
 */
#include "network/tcpip/Win32NetException.h"

#include "platform/net/WinSockBase.h"

#include <algorithm>
#include <iterator>

namespace {

struct SocketErrorText {
    int code;
    const char* description;
    // True for failures that ordinary play can meet, such as 10061 when the server refuses the
    // connection; false adds the request to report to the message.
    bool expected;
};

// Entries are matched by equality, so their order does not matter, but each code needs to appear
// once because the search stops at the first match.
constexpr SocketErrorText kSocketErrorTexts[] = {
    {6, "Specified event object handle is invalid.", false},
    {8, "Insufficient memory available.", true},
    {87, "One or more parameters are invalid.", false},
    {995, "Overlapped operation aborted.", false},
    {996, "Overlapped I/O event object not in signaled state.", false},
    {997, "Overlapped operations will complete later.", false},
    {10004, "Interrupted function call.", false},
    {10013, "Permission denied.", false},
    {10014, "Bad address.", false},
    {10022, "Invalid argument.", true},
    {10024, "Too many open files.", false},
    {10035, "Resource temporarily unavailable.", false},
    {10036, "Operation now in progress.", false},
    {10037, "Operation already in progress.", false},
    {10038, "Socket operation on non-socket.", false},
    {10039, "Destination address required.", false},
    {10040, "Message too long.", false},
    {10041, "Protocol wrong type for socket.", false},
    {10042, "Bad protocol option.", false},
    {10043, "Protocol not supported.", false},
    {10044, "Socket type not supported.", false},
    {10045, "Operation not supported.", false},
    {10046, "Protocol family not supported.", false},
    {10047, "Address family not supported by protocol family.", false},
    {10048, "Address already in use.", true},
    {10049, "Cannot assign requested address.", true},
    {10050, "Network is down.", true},
    {10051, "Network is unreachable.", true},
    {10052, "Network dropped connection on reset.", false},
    {10053, "Software caused connection abort.", false},
    {10054, "Connection reset by peer.", true},
    {10055, "No buffer space available.", false},
    {10056, "Socket is already connected.", false},
    {10057, "Socket is not connected.", false},
    {10058, "Cannot send after socket shutdown.", false},
    {10060, "Connection timed out.", true},
    {10061, "Connection refused.", true},
    {10064, "Host is down.", true},
    {10065, "No route to host.", true},
    {10067, "Too many processes.", false},
    {10091, "Network subsystem is unavailable.", true},
    {10092, "WINSOCK.DLL version out of range.", true},
    {10093, "Successful WSAStartup not yet performed.", false},
    {10101, "Graceful shutdown in progress.", false},
    {10104, "Invalid procedure table from service provider.", false},
    {10105, "Invalid service provider version number.", false},
    {10106, "Unable to initialize a service provider.", false},
    {10107, "System call failure.", false},
    {11001, "Host not found.", true},
    {11002, "Non-authoritative host not found.", false},
    {11003, "This is a non-recoverable error.", true},
    {11004, "Valid name, no data record of requested type.", false},
};

// Its code of 0 never reaches the exception, which keeps the number it was given.
constexpr SocketErrorText kUnknownSocketError = {0, "Unknown network error", false};

// Both possible results have static storage, so the returned reference stays valid after the call.
const SocketErrorText& TextOfSocketError(int code) {
    const auto found = std::find_if(std::begin(kSocketErrorTexts), std::end(kSocketErrorTexts),
                                    [code](const SocketErrorText& entry) { return entry.code == code; });
    return found == std::end(kSocketErrorTexts) ? kUnknownSocketError : *found;
}

} // namespace

// The last error is read as the argument for the other constructor, before the base class and the
// text are built, so their construction cannot replace it. Code that throws this must likewise
// make no other socket call between the failure and the throw.
Win32NetException::Win32NetException() : Win32NetException(WSAGetLastError()) {}

Win32NetException::Win32NetException(int code) : m_code(code) {
    const SocketErrorText& entry = TextOfSocketError(code);
    m_unexpected = !entry.expected;
    m_text = std::string("TCP/IP Error: ") + entry.description;
    if (m_unexpected)
        m_text += "\n\nThis error should never occur, please report to Quillon Works!";
}
