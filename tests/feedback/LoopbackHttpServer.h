#pragma once

// A web server of one connection on 127.0.0.1, on a port of the system's choosing, that reads one
// request and answers it as its script says. Every wait is bounded, so a client that never comes or
// never stops cannot hold a test for long.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    struct Script {
        // Sent whole once the request is in; then the connection closes.
        std::string answer{};
        // After the answer, lines of filler without end (a head that never ends, or a body that never
        // ends when the answer ended the head), until the client gives up.
        bool endless = false;
        // Nothing is sent; the connection stays open until the client closes it.
        bool silent = false;
        // Runs once the request is in, before the answer.
        std::function<void()> onRequest{};
    };

    explicit LoopbackHttpServer(Script script) : m_script(std::move(script)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path = "/cgi-bin/cgiemail/Form_TrialSurvey.txt") const {
        return "http://" + Host() + path;
    }

    // The request as it came, once the server is done.
    const std::string& Request() {
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    static constexpr int kWaitMilliseconds = 5000;
    static constexpr std::size_t kFillerLimit = 1 << 20;

    static bool Readable(int socket) {
        pollfd wanted{socket, POLLIN, 0};
        return ::poll(&wanted, 1, kWaitMilliseconds) == 1;
    }

    void Serve() {
        if (!Readable(m_listener))
            return;
        const int served = ::accept(m_listener, nullptr, nullptr);
        if (served < 0)
            return;
        ReadRequest(served);
        if (m_script.onRequest)
            m_script.onRequest();
        if (m_script.silent)
            WaitForClose(served);
        else
            Answer(served);
        ::close(served);
    }

    // The head up to its empty line, then as many bytes as its Content-Length names.
    void ReadRequest(int served) {
        std::size_t wanted = std::string::npos;
        while (m_request.size() < wanted && m_request.size() < kFillerLimit && Readable(served)) {
            char piece[4096];
            const ssize_t count = ::recv(served, piece, sizeof piece, 0);
            if (count <= 0)
                return;
            m_request.append(piece, static_cast<std::size_t>(count));
            const std::size_t headEnd = m_request.find("\r\n\r\n");
            if (headEnd == std::string::npos)
                continue;
            const std::size_t field = m_request.find("Content-Length: ");
            const std::size_t length =
                field < headEnd
                    ? std::stoul(m_request.substr(field + std::char_traits<char>::length("Content-Length: ")))
                    : 0;
            wanted = headEnd + 4 + length;
        }
    }

    void WaitForClose(int served) {
        char byte = 0;
        while (Readable(served) && ::recv(served, &byte, 1, 0) > 0) {
        }
    }

    void Answer(int served) {
        timeval patience{kWaitMilliseconds / 1000, 0};
        ::setsockopt(served, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        Send(served, m_script.answer);
        const std::string filler = "X-Filler: " + std::string(80, 'f') + "\r\n";
        for (std::size_t sent = 0; m_script.endless && sent < kFillerLimit; sent += filler.size())
            if (!Send(served, filler))
                break;
    }

    static bool Send(int served, const std::string& bytes) {
        return ::send(served, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    Script m_script;
    int m_listener = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};
