#pragma once

// The framework's stream socket. Its calls block as the framework's do (Connect keeps the calling
// thread's messages flowing while it waits); its notifications arrive on the thread that made the
// socket, through that thread's message queue, like posted messages. A notification comes once
// and is armed again by the call that answers it (Receive after OnReceive, Accept after OnAccept).

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/net/WinSockBase.h"

#include <cstdint>

constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

// Starts the sockets and ignores SIGPIPE, so a peer that goes away is an error, not the end.
BOOL AfxSocketInit(WSADATA* data = nullptr);

class CSocket {
public:
    enum { receives = SHUT_RD, sends = SHUT_WR, both = SHUT_RDWR };

    CSocket() = default;
    virtual ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // A socket bound to the port (0: any) on every local address, with the notifications asked for.
    BOOL Create(UINT port = 0, int type = SOCK_STREAM,
                long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCTSTR address = nullptr);
    BOOL Listen(int backlog = 5);
    // The pending connection, in a socket that takes this one's notifications.
    virtual BOOL Accept(CSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr);
    // The host by name or dotted address.
    BOOL Connect(LPCTSTR host, UINT port);
    // Sends every byte before it returns.
    virtual int Send(const void* data, int length, int flags = 0);
    // Sends what the system takes at once, without waiting for room: how many bytes, 0 when there
    // was no room, SOCKET_ERROR when the socket failed.
    int SendWithoutWaiting(const void* data, int length);
    virtual int Receive(void* data, int length, int flags = 0);
    // A Send that can hand nothing on for this long fails instead of waiting on.
    BOOL SetSendTimeout(DWORD milliseconds);
    // Ends sending or receiving (or both); the socket stays open.
    BOOL ShutDown(int how = sends);
    // The local address and port the socket is bound to.
    BOOL GetSockName(CString& address, UINT& port) const;
    virtual void Close();

    SOCKET m_hSocket = INVALID_SOCKET;

    // The notification (FD_...) is handed to its handler; for the thread that made the socket.
    void Notify(long event, int error);

protected:
    virtual void OnReceive(int) {}
    virtual void OnSend(int) {}
    virtual void OnOutOfBandData(int) {}
    virtual void OnAccept(int) {}
    virtual void OnConnect(int) {}
    virtual void OnClose(int) {}

private:
    void Attach(SOCKET handle, long events);
    void Arm(long events);

    long m_events = 0;
    std::uint64_t m_pollId = 0;
};
