/*
 * Implements a TCP-style stream socket whose readiness is reported through handlers. Create or
 * Accept attaches a handle and registers it with the shared SocketPoller; Arm then asks the poller
 * to watch for events, and Notify passes a reported event to its On... handler. Read, out-of-band,
 * accept and close events are watched, while connect and write are posted directly once a
 * connection stands. Listen, Connect and Accept arm the first events; Receive and Accept arm
 * theirs again. Failures leave their code for WSAGetLastError.
 */
#include "platform/framework/CSocket.h"

#include "platform/framework/SocketPoller.h"
#include "platform/net/WinSock.h"
#include "platform/window/User.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>

namespace {

// The longest a message waits for its turn while a connect is pending; poll returns earlier when
// the socket is ready.
constexpr int kConnectPollMilliseconds = 10;

// Only the notifications that wait for the socket to become ready are watched.
constexpr long kWatchedEvents = FD_READ | FD_OOB | FD_CLOSE;

// Dispatches all the messages waiting for this thread, so any of its handlers may run before
// Connect returns.
void KeepMessagesFlowing() {
    MSG message;
    bool quit = false;
    int exitCode = 0;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Only remembered here: posted again at once, WM_QUIT would be taken out by this same
            // loop over and over.
            quit = true;
            exitCode = static_cast<int>(message.wParam);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The loop that waits for the socket is not the one that ends on WM_QUIT: it is handed on.
    if (quit)
        PostQuitMessage(exitCode);
}

bool SetBlocking(SOCKET handle, bool blocking) {
    const int flags = fcntl(handle, F_GETFL);
    // Changes O_NONBLOCK alone and writes the other flags back as they were read.
    return flags >= 0 && fcntl(handle, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; answers the platform's error number, 0 on success.
int FinishConnect(SOCKET handle) {
    pollfd waiting{handle, POLLOUT, 0};
    for (;;) {
        KeepMessagesFlowing();
        const int ready = poll(&waiting, 1, kConnectPollMilliseconds);
        // An interrupted poll (EINTR) is no failure and just goes round again.
        if (ready < 0 && errno != EINTR)
            return WSAErrorFromErrno(errno);
        if (ready > 0)
            break;
    }
    // POLLOUT comes for a failed connect as well as for a finished one; SO_ERROR tells them apart.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return WSAErrorFromErrno(errno);
    return error == 0 ? 0 : WSAErrorFromErrno(error);
}

void SetNoDelay(SOCKET handle) {
    // Every message is sent whole at once; waiting to fill a segment only delays it.
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

} // namespace

BOOL AfxSocketInit(WSADATA* data) {
    std::signal(SIGPIPE, SIG_IGN);
    WSADATA ignored;
    return WSAStartup(MAKEWORD(1, 1), data ? data : &ignored) == 0;
}

CSocket::~CSocket() {
    // Within a destructor this runs CSocket's own Close, not an override in a derived class.
    Close();
}

void CSocket::Attach(SOCKET handle, long events) {
    m_hSocket = handle;
    m_events = events;
    // The id is what Arm, Post and Remove use later to name this registration.
    m_pollId = SocketPoller::Instance().Add(this, handle);
}

void CSocket::Arm(long events) {
    // A socket that is told of its data finds the end of the stream by reading: told of the close
    // as well, it could close before it has read everything.
    if (m_events & FD_READ)
        events &= ~FD_CLOSE;
    // Only events that were asked for and can be watched pass. With m_events FD_READ | FD_CLOSE
    // (0x21), arming kWatchedEvents (0x25) first loses FD_CLOSE (0x05), and the mask then leaves
    // FD_READ (0x01).
    if (const long watched = events & m_events & (kWatchedEvents | FD_ACCEPT))
        SocketPoller::Instance().Arm(m_pollId, watched);
}

BOOL CSocket::Create(UINT port, int type, long events, LPCTSTR address) {
    // An object holds one socket at a time; Close has to come before another Create.
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET handle = socket(AF_INET, type, 0);
    if (handle == INVALID_SOCKET)
        return FALSE;
    // A host that has just ended a game can listen on its port again at once.
    const int on = 1;
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (address && inet_pton(AF_INET, address, &local.sin_addr) != 1) {
        closesocket(handle);
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // The error is taken before closesocket, which could change errno.
        const int error = WSAErrorFromErrno(errno);
        closesocket(handle);
        WSASetLastError(error);
        return FALSE;
    }
    Attach(handle, events);
    return TRUE;
}

BOOL CSocket::Listen(int backlog) {
    if (listen(m_hSocket, backlog) != 0) {
        WSASetLastError(WSAErrorFromErrno(errno));
        return FALSE;
    }
    Arm(FD_ACCEPT);
    return TRUE;
}

BOOL CSocket::Accept(CSocket& connected, SOCKADDR* address, int* length) {
    socklen_t size = length ? static_cast<socklen_t>(*length) : 0;
    const SOCKET handle = accept4(m_hSocket, address, length ? &size : nullptr, SOCK_CLOEXEC);
    // Kept before Arm, whose own calls could change errno.
    const int error = errno;
    // Armed again on failure too, so one failed accept does not stop later connections from being
    // reported.
    Arm(FD_ACCEPT);
    if (handle < 0) {
        WSASetLastError(WSAErrorFromErrno(error));
        return FALSE;
    }
    if (length)
        *length = static_cast<int>(size);
    // Whatever socket connected held is closed and unregistered first, or Attach would overwrite
    // its handle and id.
    connected.Close();
    connected.Attach(handle, m_events);
    SetNoDelay(handle);
    connected.Arm(kWatchedEvents);
    // A new connection has room to send, so the first FD_WRITE is posted instead of waited for.
    if (m_events & FD_WRITE)
        SocketPoller::Instance().Post(connected.m_pollId, FD_WRITE);
    return TRUE;
}

// Needs a socket from Create. Only the first address found for the host is tried.
BOOL CSocket::Connect(LPCTSTR host, UINT port) {
    const hostent* found = gethostbyname(host);
    if (found == nullptr)
        return FALSE;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    std::memcpy(&remote.sin_addr, found->h_addr_list[0], sizeof remote.sin_addr);
    // Non-blocking for the connect alone, so that FinishConnect can serve messages meanwhile;
    // blocking mode comes back afterwards on success and failure alike.
    if (!SetBlocking(m_hSocket, false)) {
        WSASetLastError(WSAErrorFromErrno(errno));
        return FALSE;
    }
    int error = 0;
    if (::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0)
        error = errno == EINPROGRESS ? FinishConnect(m_hSocket) : WSAErrorFromErrno(errno);
    SetBlocking(m_hSocket, true);
    if (error != 0) {
        WSASetLastError(error);
        return FALSE;
    }
    SetNoDelay(m_hSocket);
    Arm(kWatchedEvents);
    // Posted in this order, so the connect is queued ahead of the first chance to send.
    for (const long event : {FD_CONNECT, FD_WRITE}) {
        if (m_events & event)
            SocketPoller::Instance().Post(m_pollId, event);
    }
    return TRUE;
}

int CSocket::Send(const void* data, int length, int flags) {
    const char* next = static_cast<const char*>(data);
    int left = length;
    while (left > 0) {
        // The system may take only part: of 1000 bytes it takes 600, and the next round sends the
        // remaining 400. After SOCKET_ERROR some of the bytes may already have gone out.
        const int sent = send(m_hSocket, next, left, flags);
        if (sent == SOCKET_ERROR)
            return SOCKET_ERROR;
        next += sent;
        left -= sent;
    }
    return length;
}

int CSocket::SendWithoutWaiting(const void* data, int length) {
    // MSG_DONTWAIT affects this call alone; the socket stays blocking. Fewer bytes than length may
    // be taken, and the caller keeps the rest.
    const int sent = send(m_hSocket, static_cast<const char*>(data), length, MSG_DONTWAIT);
    return sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK ? 0 : sent;
}

int CSocket::Receive(void* data, int length, int flags) {
    const int received = recv(m_hSocket, static_cast<char*>(data), length, flags);
    // After the end of the stream or an error there is nothing more to tell.
    if (received > 0)
        Arm(FD_READ);
    return received;
}

BOOL CSocket::SetSendTimeout(DWORD milliseconds) {
    // The platform's form: a DWORD of milliseconds.
    return setsockopt(m_hSocket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&milliseconds),
                      sizeof milliseconds) == 0;
}

BOOL CSocket::ShutDown(int how) {
    if (shutdown(m_hSocket, how) != 0) {
        WSASetLastError(WSAErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CSocket::GetSockName(CString& address, UINT& port) const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        WSASetLastError(WSAErrorFromErrno(errno));
        return FALSE;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
    address = text;
    port = ntohs(local.sin_port);
    return TRUE;
}

void CSocket::Close() {
    if (m_hSocket == INVALID_SOCKET)
        return;
    // Unregistered before the handle is closed, since the system may give the same number to the
    // next socket opened.
    SocketPoller::Instance().Remove(m_pollId);
    closesocket(m_hSocket);
    // Marks the object as empty: a second Close does nothing, and Create is possible again.
    m_hSocket = INVALID_SOCKET;
    m_pollId = 0;
}

void CSocket::Notify(long event, int error) {
    // Takes one event at a time; a combination such as FD_READ | FD_CLOSE matches no case and is
    // dropped.
    switch (event) {
    case FD_READ:
        OnReceive(error);
        break;
    case FD_WRITE:
        OnSend(error);
        break;
    case FD_OOB:
        OnOutOfBandData(error);
        break;
    case FD_ACCEPT:
        OnAccept(error);
        break;
    case FD_CONNECT:
        OnConnect(error);
        break;
    case FD_CLOSE:
        OnClose(error);
        break;
    default:
        break;
    }
}
