#pragma once

// Blocking stream sockets with the platform's names and error numbers, over POSIX sockets. The
// calls that report errors keep the platform's number for WSAGetLastError, per thread; the POSIX
// calls of the same names are replaced by the platform's forms below, so code written for the
// platform reads and behaves as it expects (a time-out option in milliseconds, a host look-up
// whose failures have their own numbers).

#include "platform/net/WinSockBase.h"

#include <cstdint>
#include <optional>
#include <vector>

SOCKET WinSockSocket(int family, int type, int protocol);
int WinSockConnect(SOCKET socket, const sockaddr* address, int length);
int WinSockSend(SOCKET socket, const char* data, int length, int flags);
int WinSockRecv(SOCKET socket, char* data, int length, int flags);
// SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds, as the platform has them.
int WinSockSetSockOpt(SOCKET socket, int level, int name, const char* value, int length);
// IPv4 only; the answer is the calling thread's own and lives until its next look-up. The machine's
// own name answers the addresses of its interfaces that are up, the loopback address only when
// there is no other.
hostent* WinSockGetHostByName(const char* name);
// Fails with WSAEFAULT when the name does not fit in length characters with its terminator.
int WinSockGetHostName(char* name, int length);

// Replaces the interface addresses of the machine's own host entry (IPv4, network byte order), so
// that the answers for one or several addresses can be seen on any machine; nullopt puts the
// machine's own back.
void WinSockSetLocalAddresses(std::optional<std::vector<std::uint32_t>> addresses);

#define socket(family, type, protocol) WinSockSocket(family, type, protocol)
#define connect(socket, address, length) WinSockConnect(socket, address, length)
#define send(socket, data, length, flags) WinSockSend(socket, data, length, flags)
#define recv(socket, data, length, flags) WinSockRecv(socket, data, length, flags)
#define setsockopt(socket, level, name, value, length) WinSockSetSockOpt(socket, level, name, value, length)
#define gethostbyname(name) WinSockGetHostByName(name)
#define gethostname(name, length) WinSockGetHostName(name, length)
