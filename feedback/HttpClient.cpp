/*
 * Sends one HTTP request over a blocking socket and collects the answer within fixed limits of
 * size and time. Post calls Request, which splits the URL, starts Winsock, connects, writes the
 * head and body, then reads the answer's head and body in that order. Each step runs only if the
 * one before it succeeded. HTTP/1.0 lets the server's close mark the end of the body, so no length
 * header is read from the answer.
 */
#include "feedback/HttpClient.h"

#include "platform/net/WinSock.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string_view>

namespace {

using HttpDeadlineClock = std::chrono::steady_clock;

constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded\r\n";
// The piece size of the body's reads.
constexpr int kBodyPiece = 511;

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold. The length stays the same, so SplitUrl can use positions found in this copy on the
// original URL.
std::string UpperCasedUrl(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char character) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    });
    return text;
}

// The colon counts as a host character so that ":port" stays with the host until SplitUrl cuts it
// off.
bool IsHostCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || character == '-' || character == '.' ||
           character == ':';
}

bool IsDigitText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char character) { return std::isdigit(static_cast<unsigned char>(character)); });
}

// Decimal digits only, 1 to 65535.
bool ParseUrlPort(const std::string& text, int& port) {
    // IsDigitText is true for empty text, hence the separate test. At most five digits keeps
    // std::stoi within 99999, so it cannot overflow: "65536" fails the range test below, "00080"
    // gives 80, and "000080" is refused for its length.
    if (text.empty() || text.size() > 5 || !IsDigitText(text))
        return false;
    const int value = std::stoi(text);
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

// One TCP connection, closed when it goes.
class HttpConnection {
public:
    HttpConnection() : m_socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {}
    ~HttpConnection() {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // The first address the name resolves to; the time-out bounds the connection and every send.
    bool Open(const std::string& host, int port, DWORD timeout) {
        if (m_socket == INVALID_SOCKET || !SetTimeout(SO_SNDTIMEO, timeout))
            return false;
        // The returned entry belongs to Winsock and is not freed here. The AF_INET test ensures
        // that the address copied below is a four-byte one.
        const hostent* found = gethostbyname(host.c_str());
        if (!found || found->h_addrtype != AF_INET || !found->h_addr_list[0])
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&address.sin_addr, found->h_addr_list[0], sizeof address.sin_addr);
        return connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    bool SendAll(const char* data, std::size_t length) {
        while (length > 0) {
            // send may take fewer bytes than offered, so the loop moves on by what was really
            // sent. The cap keeps the length within an int: 150000 bytes go as 65536, 65536 and
            // 18928 if each piece is taken whole.
            const int piece = static_cast<int>(std::min<std::size_t>(length, 0x10000));
            const int sent = send(m_socket, data, piece, 0);
            if (sent <= 0)
                return false;
            data += sent;
            length -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    // The bytes received, 0 when the server closed, -1 at an error or once the deadline has passed.
    int Receive(char* data, int length, HttpDeadlineClock::time_point deadline) {
        // The time left is worked out afresh for each read, so many small pieces cannot stretch
        // the whole answer past its deadline. With 9400 of 10000 ms gone, this read may wait 600.
        // Zero must not reach SetTimeout, because Winsock takes it as no time-out at all.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HttpDeadlineClock::now())
                .count();
        if (left <= 0 || !SetTimeout(SO_RCVTIMEO, static_cast<DWORD>(left)))
            return -1;
        return recv(m_socket, data, length, 0);
    }

private:
    bool SetTimeout(int option, DWORD milliseconds) {
        return setsockopt(m_socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&milliseconds),
                          sizeof milliseconds) == 0;
    }

    SOCKET m_socket;
};

// The extra header must bring its own line end, as kFormContentType does; the last line end added
// here is the empty line that closes the head.
std::string RequestHead(const std::string& host, std::string path, const char* extraHeader, bool withBody,
                        long length) {
    if (path.empty())
        path = "/";
    std::string head = (withBody ? "POST " : "GET ") + path + " HTTP/1.0\r\n";
    head += "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
            "application/msword, application/vnd.ms-powerpoint, */*\r\n";
    head += "Accept-Language: en-us\r\n";
    head += "Accept-Encoding: gzip, deflate\r\n";
    head += "User-Agent: Mozilla/4.0\r\n";
    if (length != 0)
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "Host: " + host + "\r\n";
    if (extraHeader)
        head += extraHeader;
    head += "\r\n";
    return head;
}

// One byte at a time up to the line that is empty apart from a carriage return. False at an error, a
// time-out, a close before that line or a head beyond its limit.
bool ReadAnswerHead(HttpConnection& connection, HttpDeadlineClock::time_point deadline, std::string& head) {
    // Reading single bytes leaves the body's first byte in the socket for ReadAnswerBody. After
    // "HTTP/1.0 200 OK\r\n" the next line starts at 17. The text is appended, so the caller must
    // hand in an empty response.
    std::size_t lineStart = 0;
    while (head.size() < HttpClient::kHeadLimit) {
        char byte = 0;
        if (connection.Receive(&byte, 1, deadline) != 1)
            return false;
        head += byte;
        if (byte != '\n')
            continue;
        const std::string_view line(head.data() + lineStart, head.size() - lineStart);
        if (line == "\n" || line == "\r\n")
            return true;
        lineStart = head.size();
    }
    return false;
}

// Everything up to the server's close; false at an error, a time-out or a body beyond its limit.
bool ReadAnswerBody(HttpConnection& connection, HttpDeadlineClock::time_point deadline, std::string& body) {
    char piece[kBodyPiece];
    for (;;) {
        const int count = connection.Receive(piece, kBodyPiece, deadline);
        if (count == 0)
            return true;
        // Tested before appending, so the body never grows past the limit: after 128 full pieces,
        // 65408 bytes, only 128 more fit.
        if (count < 0 || body.size() + static_cast<std::size_t>(count) > HttpClient::kBodyLimit)
            return false;
        body.append(piece, static_cast<std::size_t>(count));
    }
}

} // namespace

bool HttpResponse::IsSuccess() const {
    // Thirteen characters are needed because index 12 is read below. In "HTTP/1.0 200 OK" the code
    // fills 9 to 11 and a space follows; "HTTP/1.0 2000" fails there, as a fourth digit is no
    // separator.
    if (head.size() < 13 || head.compare(0, 7, "HTTP/1.") != 0)
        return false;
    const auto digit = [this](std::size_t at) {
        return std::isdigit(static_cast<unsigned char>(head[at])) != 0;
    };
    const char after = head[12];
    return digit(7) && head[8] == ' ' && head[9] == '2' && digit(10) && digit(11) &&
           (after == ' ' || after == '\r' || after == '\n');
}

void HttpClient::SetTimeouts(DWORD connectTimeout, DWORD receiveTimeout) {
    m_connectTimeout = connectTimeout;
    m_receiveTimeout = receiveTimeout;
}

bool HttpClient::Post(const char* url, const std::string& body) {
    HttpResponse response;
    // The body goes out as given, so the caller must have form-encoded it already. data() is never
    // null, so even an empty body is sent as a POST.
    return Request(url, kFormContentType, body.data(), static_cast<long>(body.size()), response) &&
           response.IsSuccess();
}

bool HttpClient::Request(const char* url, const char* extraHeader, const char* body, long length,
                         HttpResponse& response) {
    std::string scheme, host, path;
    int port = 0;
    // The null test must come first, since SplitUrl takes a std::string. SplitUrl returns the
    // scheme in upper case, so "https" is refused here before a socket is opened.
    if (!url || length < 0 || !SplitUrl(url, scheme, host, path, port) || scheme != "HTTP")
        return false;
    WSADATA data{};
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
        return false;
    HttpConnection connection;
    const std::string head = RequestHead(host, path, extraHeader, body != nullptr, length);
    bool answered = connection.Open(host, port, m_connectTimeout) &&
                    connection.SendAll(head.data(), head.size()) &&
                    (!body || connection.SendAll(body, static_cast<std::size_t>(length)));
    if (answered) {
        // The clock for the answer starts only now, so time spent connecting and sending does not
        // count against it.
        const auto deadline = HttpDeadlineClock::now() + std::chrono::milliseconds(m_receiveTimeout);
        answered = ReadAnswerHead(connection, deadline, response.head) &&
                   ReadAnswerBody(connection, deadline, response.body);
    }
    WSACleanup();
    return answered;
}

bool HttpClient::SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& path,
                          int& port) {
    const std::string upper = UpperCasedUrl(url);
    // The first colon ends the scheme, so a URL with a port has to spell its scheme out:
    // "name:8080/x" would be read as scheme "NAME" and host "8080".
    const std::size_t colon = upper.find(':');
    std::string schemeText = colon == std::string::npos ? "HTTP" : upper.substr(0, colon);
    std::size_t at = colon == std::string::npos ? 0 : colon + 1;
    if (upper.compare(at, 2, "//") == 0)
        at += 2;
    std::size_t hostEnd = at;
    while (hostEnd < upper.size() && IsHostCharacter(upper[hostEnd]))
        ++hostEnd;
    std::string hostText = upper.substr(at, hostEnd - at);
    std::string pathText = url.substr(hostEnd);
    // The host is measured with its ":port" still attached, so the port counts towards the 255.
    if (schemeText.size() > kSchemeLimit || hostText.size() > kHostLimit || pathText.size() > kPathLimit)
        return false;
    int portNumber = 80;
    const std::size_t portAt = hostText.find(':');
    if (portAt != std::string::npos) {
        if (!ParseUrlPort(hostText.substr(portAt + 1), portNumber))
            return false;
        hostText.resize(portAt);
    }
    // The results are written only after every check has passed, so a refused URL leaves the
    // caller's variables untouched.
    scheme = std::move(schemeText);
    host = std::move(hostText);
    path = std::move(pathText);
    port = portNumber;
    return true;
}
