// The POSIX calls are reached through their own names here, so the platform's forms are defined
// without the header's renaming.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/net/WinSock.h"

#undef socket
#undef connect
#undef send
#undef recv
#undef setsockopt
#undef gethostbyname
#undef gethostname

namespace {

// Successful calls leave this as it is, so it means something only right after a call has reported
// failure.
thread_local int t_lastSocketError = 0;

// Records the failure of a call that answers -1.
int Failed(int error) {
    t_lastSocketError = error;
    return SOCKET_ERROR;
}

// Must run directly after the failing POSIX call, before anything else can overwrite errno.
int FailedWithErrno() {
    return Failed(WSAErrorFromErrno(errno));
}

// A blocking call that ran out of its time-out reports a time-out, as the platform's do.
int FailedTransfer(SOCKET handle, int flags) {
    // EAGAIN has two meanings. On a blocking socket it says that the SO_RCVTIMEO or SO_SNDTIMEO
    // interval ran out; with MSG_DONTWAIT or O_NONBLOCK it only says that nothing could be done at
    // once, and stays WSAEWOULDBLOCK.
    const bool timedOut = (errno == EAGAIN || errno == EWOULDBLOCK) && !(flags & MSG_DONTWAIT) &&
                          !(fcntl(handle, F_GETFL) & O_NONBLOCK);
    return timedOut ? Failed(WSAETIMEDOUT) : FailedWithErrno();
}

// Owns everything a returned hostent points to. The entry holds pointers into its sibling members,
// so a copy would still point into the original. The single null in aliases is an empty,
// terminated list.
struct HostEntry {
    hostent entry{};
    std::vector<in_addr> addresses;
    std::vector<char*> addressList;
    char* aliases[1] = {};
    char name[256] = {};
};

thread_local HostEntry t_hostEntry;

// Guards g_localAddresses, which is shared by all threads. There nullopt means that the interfaces
// are asked, while an empty list is a real setting: it offers no local address, so the look-up
// goes on to the resolver.
std::mutex g_localAddressesLock;
std::optional<std::vector<std::uint32_t>> g_localAddresses;

// The IPv4 addresses of the interfaces that are up, in the order the system lists them; the
// loopback addresses only when there is no other.
std::vector<in_addr> InterfaceAddresses() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return {};
    std::vector<in_addr> outside;
    std::vector<in_addr> loopback;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface may come without an address, so the null test has to precede the family
        // test. The family test in turn makes the cast to sockaddr_in below valid.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            !(entry->ifa_flags & IFF_UP))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        (entry->ifa_flags & IFF_LOOPBACK ? loopback : outside).push_back(address);
    }
    ::freeifaddrs(interfaces);
    return outside.empty() ? loopback : outside;
}

std::vector<in_addr> LocalAddresses() {
    {
        // The fixed list is copied under the lock, so a concurrent replacement cannot disturb the
        // loop. The lock is released before the interfaces are walked.
        std::lock_guard lock(g_localAddressesLock);
        if (g_localAddresses) {
            std::vector<in_addr> fixed;
            for (const std::uint32_t address : *g_localAddresses)
                fixed.push_back(in_addr{address});
            return fixed;
        }
    }
    return InterfaceAddresses();
}

// The match is exact, including case. If the machine's name cannot be read, the answer is false
// and the name goes to the resolver.
bool IsLocalHostName(const char* name) {
    char local[256] = {};
    return ::gethostname(local, sizeof local - 1) == 0 && std::strcmp(local, name) == 0;
}

// The first address a resolver look-up answers.
std::optional<std::vector<in_addr>> ResolvedAddresses(const char* name) {
    addrinfo hints{};
    // Asking for AF_INET alone is what allows the result to be read as a sockaddr_in below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(name, nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        // Recorded at once, because for EAI_SYSTEM the mapping reads errno. A look-up that
        // succeeds with an empty list counts as WSANO_DATA.
        Failed(result != 0 ? WSAErrorFromResolver(result) : WSANO_DATA);
        return std::nullopt;
    }
    const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return std::vector<in_addr>{address};
}

// Fills the calling thread's entry in dependency order: the addresses are moved into place first,
// then addressList takes pointers to them, and last the entry points to that list. Changing
// host.addresses after the loop could leave those pointers dangling.
hostent* FillHostEntry(const char* name, std::vector<in_addr> addresses) {
    HostEntry& host = t_hostEntry;
    host.addresses = std::move(addresses);
    host.addressList.clear();
    for (in_addr& address : host.addresses)
        host.addressList.push_back(reinterpret_cast<char*>(&address));
    // Callers find the end of the list by this null, so two addresses make three pointers.
    host.addressList.push_back(nullptr);
    std::memset(host.name, 0, sizeof host.name);
    // Copies at most 255 characters; the zeroed last byte keeps a longer name terminated.
    std::strncpy(host.name, name, sizeof host.name - 1);
    host.entry.h_name = host.name;
    host.entry.h_aliases = host.aliases;
    host.entry.h_addrtype = AF_INET;
    host.entry.h_length = sizeof(in_addr);
    host.entry.h_addr_list = host.addressList.data();
    return &host.entry;
}

} // namespace

int WSAStartup(WORD version, WSADATA* data) {
    // The data is optional. Whatever version is asked for is accepted and echoed, with 2.2 given
    // as the highest.
    if (data) {
        std::memset(data, 0, sizeof *data);
        data->wVersion = version;
        data->wHighVersion = MAKEWORD(2, 2);
        std::strcpy(data->szDescription, "POSIX sockets");
        std::strcpy(data->szSystemStatus, "Running");
    }
    return 0;
}

int WSACleanup() {
    return 0;
}

int WSAGetLastError() {
    return t_lastSocketError;
}

void WSASetLastError(int error) {
    t_lastSocketError = error;
}

// Several errno values may share one platform number, so the mapping cannot be reversed. It only
// translates; recording the result is left to Failed.
int WSAErrorFromErrno(int error) {
    switch (error) {
    case ENOMEM:
        return WSA_NOT_ENOUGH_MEMORY;
    case EINTR:
        return WSAEINTR;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    // Also covers EWOULDBLOCK, which has the same value on Linux, where a second label for it
    // would not compile. Time-outs of blocking transfers are sorted out earlier, in
    // FailedTransfer.
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
    case EBADF:
        return WSAENOTSOCK;
    case EDESTADDRREQ:
        return WSAEDESTADDRREQ;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTOTYPE:
        return WSAEPROTOTYPE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
        return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    // A send to a peer that has gone answers EPIPE here, a reset there.
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSASYSCALLFAILURE;
    }
}

int WSAErrorFromResolver(int result) {
    switch (result) {
    case EAI_NONAME:
        return WSAHOST_NOT_FOUND;
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    case EAI_FAIL:
        return WSANO_RECOVERY;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
        return WSANO_DATA;
    case EAI_MEMORY:
        return WSA_NOT_ENOUGH_MEMORY;
    // The resolver's own code says only that a system call failed; the reason is in errno, which
    // must still be untouched.
    case EAI_SYSTEM:
        return WSAErrorFromErrno(errno);
    default:
        return WSANO_RECOVERY;
    }
}

int closesocket(SOCKET handle) {
    return ::close(handle) == 0 ? 0 : FailedWithErrno();
}

SOCKET WinSockSocket(int family, int type, int protocol) {
    // SOCK_CLOEXEC closes the socket when the process executes another program, so that program
    // does not inherit it.
    const int handle = ::socket(family, type | SOCK_CLOEXEC, protocol);
    // The failure value SOCKET_ERROR is -1, the same as INVALID_SOCKET, so callers may test for
    // the latter.
    return handle >= 0 ? handle : FailedWithErrno();
}

int WinSockConnect(SOCKET handle, const sockaddr* address, int length) {
    // A negative length would turn into a huge unsigned one in the cast below.
    if (length < 0)
        return Failed(WSAEFAULT);
    return ::connect(handle, address, static_cast<socklen_t>(length)) == 0 ? 0 : FailedWithErrno();
}

int WinSockSend(SOCKET handle, const char* data, int length, int flags) {
    if (length < 0)
        return Failed(WSAEINVAL);
    // A peer that has gone is an error to report, never a signal that ends the program.
    const ssize_t sent = ::send(handle, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    // The count may be smaller than length, in which case the caller has to send the rest. It fits
    // an int because length did.
    return sent >= 0 ? static_cast<int>(sent) : FailedTransfer(handle, flags);
}

int WinSockRecv(SOCKET handle, char* data, int length, int flags) {
    if (length < 0)
        return Failed(WSAEINVAL);
    const ssize_t received = ::recv(handle, data, static_cast<size_t>(length), flags);
    // 0 is passed on as success: on a stream socket it means that the peer has closed its side,
    // and no error is recorded.
    return received >= 0 ? static_cast<int>(received) : FailedTransfer(handle, flags);
}

int WinSockSetSockOpt(SOCKET handle, int level, int name, const char* value, int length) {
    if (length < 0 || (length > 0 && value == nullptr))
        return Failed(WSAEFAULT);
    if (level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO)) {
        if (length < static_cast<int>(sizeof(DWORD)))
            return Failed(WSAEFAULT);
        DWORD milliseconds = 0;
        // Copied bytewise because value is a char pointer and need not be aligned for a DWORD.
        std::memcpy(&milliseconds, value, sizeof milliseconds);
        // 1500 milliseconds become 1 second and 500000 microseconds. 0 gives a zero interval,
        // which POSIX takes as no time-out.
        timeval interval{static_cast<time_t>(milliseconds / 1000),
                         static_cast<suseconds_t>(milliseconds % 1000 * 1000)};
        return ::setsockopt(handle, level, name, &interval, sizeof interval) == 0 ? 0 : FailedWithErrno();
    }
    return ::setsockopt(handle, level, name, value, static_cast<socklen_t>(length)) == 0 ? 0
                                                                                         : FailedWithErrno();
}

// Tries the machine's own name first, then the resolver. Only the first way can answer several
// addresses, since ResolvedAddresses keeps just one.
hostent* WinSockGetHostByName(const char* name) {
    if (name == nullptr) {
        Failed(WSAEFAULT);
        return nullptr;
    }
    // Without an interface address the machine's name is looked up as any other.
    if (IsLocalHostName(name)) {
        std::vector<in_addr> addresses = LocalAddresses();
        if (!addresses.empty())
            return FillHostEntry(name, std::move(addresses));
    }
    std::optional<std::vector<in_addr>> addresses = ResolvedAddresses(name);
    // On failure ResolvedAddresses has already recorded the error number.
    return addresses ? FillHostEntry(name, std::move(*addresses)) : nullptr;
}

int WinSockGetHostName(char* name, int length) {
    char local[256] = {};
    if (name == nullptr || length <= 0)
        return Failed(WSAEFAULT);
    if (::gethostname(local, sizeof local - 1) != 0)
        return FailedWithErrno();
    // The terminator needs room too: a name of 4 characters requires a length of at least 5. On
    // failure the caller's buffer is left untouched.
    if (std::strlen(local) >= static_cast<size_t>(length))
        return Failed(WSAEFAULT);
    std::strcpy(name, local);
    return 0;
}

// Takes effect from the next look-up; entries already handed out keep their addresses.
void WinSockSetLocalAddresses(std::optional<std::vector<std::uint32_t>> addresses) {
    std::lock_guard lock(g_localAddressesLock);
    g_localAddresses = std::move(addresses);
}
