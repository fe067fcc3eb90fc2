#pragma once

// A plain HTTP/1.0 client written on the platform's sockets, enough for one form post. Every byte the
// server sends is untrusted: the status line and headers may take at most 8 KiB and the body 64 KiB,
// and the connection and the whole answer each get a time-out; beyond any of them the request fails.
// A post succeeds only when the server answers with a 2xx status.

#include "platform/base/WinTypes.h"

#include <string>

struct HttpResponse {
    // The status line and the headers as received, up to and including the empty line.
    std::string head;
    std::string body;

    // "HTTP/1.x 2xx" at the start of the head.
    bool IsSuccess() const;
};

class HttpClient {
public:
    static constexpr std::size_t kSchemeLimit = 19;
    static constexpr std::size_t kHostLimit = 255;
    static constexpr std::size_t kPathLimit = 1023;
    static constexpr std::size_t kHeadLimit = 8 * 1024;
    static constexpr std::size_t kBodyLimit = 64 * 1024;
    static constexpr DWORD kDefaultTimeout = 10000;

    // Milliseconds allowed for the connection, and for the whole answer once the request is written.
    void SetTimeouts(DWORD connectTimeout, DWORD receiveTimeout);

    // A request with the form's content type; true only for a 2xx answer.
    bool Post(const char* url, const std::string& body);
    // True when the request was written and a whole answer within the limits was read into the
    // response, whatever its status. A null body asks with GET.
    bool Request(const char* url, const char* extraHeader, const char* body, long length,
                 HttpResponse& response);

    // The scheme (upper case; "HTTP" when the URL names none), the host (upper case, without its port),
    // the path as given and the port (80 unless the host carries ":port"). False, with nothing cut,
    // when a part is longer than its limit or the port is no number from 1 to 65535.
    static bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& path,
                         int& port);

private:
    DWORD m_connectTimeout = kDefaultTimeout;
    DWORD m_receiveTimeout = kDefaultTimeout;
};
