/*
 * Declares the platform's socket vocabulary on top of the POSIX headers. A SOCKET is a plain file
 * descriptor, so it passes to POSIX calls without conversion. Failing calls answer -1 and leave a
 * number from the list below for WSAGetLastError, which the two mapping functions derive from
 * errno or a resolver result.
 */
#pragma once

// The socket types, error numbers and start-up of the platform; WinSock.h adds the socket calls.

#include "platform/base/WinTypes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using SOCKET = int;
// POSIX calls answer -1 on failure, so both constants can be compared with their results directly.
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;

// The first argument lands in the low byte: MAKEWORD(1, 2) is 0x0201.
constexpr WORD MAKEWORD(BYTE low, BYTE high) {
    return static_cast<WORD>(low | (high << 8));
}

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    // Room for 256 characters and the terminator; the status below has room for 128.
    char szDescription[257];
    char szSystemStatus[129];
};

// The error numbers this layer reports.
constexpr int WSA_NOT_ENOUGH_MEMORY = 8;
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
// Stands for each errno value that WSAErrorFromErrno has no case for.
constexpr int WSASYSCALLFAILURE = 10107;
// This and the three numbers below come from host look-ups, not from errno.
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// Always succeeds: the sockets need no start-up here.
int WSAStartup(WORD version, WSADATA* data);
// Does nothing and answers 0; open sockets stay open and must be closed with closesocket.
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);
// The platform's number for a POSIX errno value, and for a getaddrinfo result.
int WSAErrorFromErrno(int error);
// For EAI_SYSTEM this reads errno, so call it before anything else can change that.
int WSAErrorFromResolver(int result);

int closesocket(SOCKET socket);
