#pragma once

#include "platform/framework/CSocket.h"

// A stream socket that hands on what arrives, at most 128 bytes at a time, and tells when it has
// closed. Closing here shuts the socket down both ways: its descriptor is given back only when
// the object goes, so no thread still writing can ever reach a descriptor the system has reused.
class Win32TCPIPSocket : public CSocket {
public:
    // A peer that takes nothing of what is written to it for this long is lost.
    static constexpr DWORD kSendTimeoutMilliseconds = 15000;

    virtual void OnDataReceived(const void* data, int count) = 0;
    virtual void OnSocketClosed() = 0;

protected:
    void OnReceive(int error) override;
    void OnClose(int error) override;
    void ShutSocket();
};

// The socket side of a TCP/IP connection, for either end.
template <class Connection>
class Win32TCPIPConnection : public Connection, public Win32TCPIPSocket {
public:
    // Throws Win32NetException when the socket reports an error.
    void SendBytes(const void* data, uint32_t length) override;
    // A socket that fails takes nothing here: the writer meets the failure and reports it.
    uint32_t SendBytesWithoutWaiting(const void* data, uint32_t length) override;
    void Shut() override {
        ShutSocket();
        OnSocketClosed();
    }
    void OnDataReceived(const void* data, int count) override {
        Connection::ReceiveBytes(data, static_cast<uint32_t>(count));
    }
    void OnSocketClosed() override { Connection::Close(); }

protected:
    ~Win32TCPIPConnection() override { Connection::StopThreads(); }
};
