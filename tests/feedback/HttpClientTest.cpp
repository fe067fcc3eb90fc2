/*
 * Checks how the client takes a URL apart, which bytes it sends and which answers it counts as a
 * success. The exchanges go over real sockets to a LoopbackHttpServer, which serves one connection
 * on its own thread; asking it for the request joins that thread, so the text is complete when it
 * is compared. Two tests compare the whole request, so the order of the headers counts as much as
 * their values.
 */
#include "feedback/HttpClient.h"
#include "tests/feedback/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

constexpr const char* kAcceptHeaders =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
    "application/msword, application/vnd.ms-powerpoint, */*\r\n"
    "Accept-Language: en-us\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0\r\n";

struct SplitCase {
    std::string url;
    bool split;
    std::string scheme;
    std::string host;
    std::string path;
    int port;
};

TEST(HttpClientTest, SplitUrlTakesSchemeHostPortAndPathAndRefusesOverlongParts) {
    // The limits are tried on both sides: a scheme of 19 characters and not 20, a host of 255 and
    // not 256, a path of 1023 and not 1024.
    const std::string longest(255, 'h');
    const std::string longestScheme(19, 's');
    const std::string overlongScheme(20, 's');
    // Scheme and host come back in upper case and the path as written. A missing scheme reads as
    // HTTP, and a missing port as 80 even for ftp; a port that is given must be a number from 1 to
    // 65535.
    const SplitCase cases[] = {
        {"http://survey.quillon-works.invalid/cgi-bin/cgiemail/Form_TrialSurvey.txt", true, "HTTP",
         "SURVEY.QUILLON-WORKS.INVALID", "/cgi-bin/cgiemail/Form_TrialSurvey.txt", 80},
        {"http://Host-1.example:8080/Path?Name=A b", true, "HTTP", "HOST-1.EXAMPLE", "/Path?Name=A b", 8080},
        {"http://host", true, "HTTP", "HOST", "", 80},
        {"http:host/x", true, "HTTP", "HOST", "/x", 80},
        {"host/x", true, "HTTP", "HOST", "/x", 80},
        {"ftp://files.example/x", true, "FTP", "FILES.EXAMPLE", "/x", 80},
        {"http://127.0.0.1:65535", true, "HTTP", "127.0.0.1", "", 65535},
        {longestScheme + "://h/", true, std::string(19, 'S'), "H", "/", 80},
        {overlongScheme + "://h/", false, {}, {}, {}, 0},
        {"http://" + longest + "/", true, "HTTP", std::string(255, 'H'), "/", 80},
        {"http://" + longest + "h/", false, {}, {}, {}, 0},
        {"http://h" + std::string(1023, '/'), true, "HTTP", "H", std::string(1023, '/'), 80},
        {"http://h" + std::string(1024, '/'), false, {}, {}, {}, 0},
        {"http://host:/x", false, {}, {}, {}, 0},
        {"http://host:0/x", false, {}, {}, {}, 0},
        {"http://host:65536/x", false, {}, {}, {}, 0},
        {"http://host:12a/x", false, {}, {}, {}, 0},
        {"http://host:1:2/x", false, {}, {}, {}, 0},
    };
    for (const SplitCase& test : cases) {
        // Values that no row expects, so a refused URL can be seen to leave all three strings as
        // they were.
        std::string scheme = "unset", host = "unset", path = "unset";
        int port = -1;
        ASSERT_EQ(HttpClient::SplitUrl(test.url, scheme, host, path, port), test.split) << test.url;
        if (!test.split) {
            EXPECT_EQ(scheme + host + path, "unsetunsetunset") << test.url;
            continue;
        }
        EXPECT_EQ(scheme, test.scheme) << test.url;
        EXPECT_EQ(host, test.host) << test.url;
        EXPECT_EQ(path, test.path) << test.url;
        EXPECT_EQ(port, test.port) << test.url;
    }
}

TEST(HttpClientTest, PostWritesTheHeadAndTheBodyByteForByte) {
    LoopbackHttpServer server({.answer = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nThanks"});
    // 45 bytes long, the number the Content-Length header below has to carry.
    const std::string body = "feedbackid=0x2a&buy=yes&why=&other=&comments=";
    EXPECT_TRUE(HttpClient().Post(server.Url().c_str(), body));
    // The Host header names the address without the port, though the URL carries one.
    EXPECT_EQ(server.Request(), std::string("POST /cgi-bin/cgiemail/Form_TrialSurvey.txt HTTP/1.0\r\n") +
                                    kAcceptHeaders + "Content-Length: 45\r\nHost: 127.0.0.1\r\n" +
                                    "Content-Type: application/x-www-form-urlencoded\r\n\r\n" + body);
}

TEST(HttpClientTest, AGetWithoutPathAsksForTheRootWithTheHostInUpperCaseAndKeepsTheAnswer) {
    LoopbackHttpServer server({.answer = "HTTP/1.1 404 Not Found\r\nServer: test\r\n\r\nmissing\r\n"});
    HttpResponse response;
    // Keeps only what follows the colon in the server's host, the port, and puts it behind the
    // name localhost with no slash after it, so the client has to supply the root path itself.
    const std::string url = "http://localhost:" + server.Host().substr(server.Host().find(':') + 1);
    // True because a whole answer came, whatever its status; the 404 shows in IsSuccess.
    EXPECT_TRUE(HttpClient().Request(url.c_str(), nullptr, nullptr, 0, response));
    EXPECT_EQ(server.Request(),
              std::string("GET / HTTP/1.0\r\n") + kAcceptHeaders + "Host: LOCALHOST\r\n\r\n");
    // The head keeps its closing empty line and the body its last line break, so the two together
    // are the answer as it was sent.
    EXPECT_EQ(response.head, "HTTP/1.1 404 Not Found\r\nServer: test\r\n\r\n");
    EXPECT_EQ(response.body, "missing\r\n");
    EXPECT_FALSE(response.IsSuccess());
}

struct AnswerCase {
    const char* name;
    LoopbackHttpServer::Script script;
    bool sent;
};

TEST(HttpClientTest, OnlyAWholeTwoHundredAnswerWithinItsLimitsIsASend) {
    // None of the answers names a length, so the close of the connection ends the body; a close
    // before the head's empty line is no answer at all.
    const AnswerCase cases[] = {
        {"200 with a body", {.answer = "HTTP/1.0 200 OK\r\n\r\n<html>thanks</html>"}, true},
        {"204 on bare line feeds", {.answer = "HTTP/1.1 204 No Content\n\n"}, true},
        {"body at its limit",
         {.answer = "HTTP/1.0 200 OK\r\n\r\n" + std::string(HttpClient::kBodyLimit, 'b')},
         true},
        {"500", {.answer = "HTTP/1.0 500 Internal Server Error\r\n\r\n"}, false},
        {"302", {.answer = "HTTP/1.0 302 Found\r\nLocation: /\r\n\r\n"}, false},
        {"no status line", {.answer = "200 OK\r\n\r\n"}, false},
        {"2000 is no status", {.answer = "HTTP/1.0 2000 OK\r\n\r\n"}, false},
        {"silent close", {.answer = ""}, false},
        {"close inside the head", {.answer = "HTTP/1.0 200 OK\r\nServer: half"}, false},
        {"endless head", {.answer = "HTTP/1.0 200 OK\r\n", .endless = true}, false},
        {"endless body", {.answer = "HTTP/1.0 200 OK\r\n\r\n", .endless = true}, false},
        {"no answer", {.silent = true}, false},
    };
    for (const AnswerCase& test : cases) {
        LoopbackHttpServer server(test.script);
        HttpClient client;
        // Well under the 5000 ms the silent server waits for a close, so it is the client that
        // gives up first and the call stays within the three seconds checked below.
        client.SetTimeouts(2000, 500);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.Post(server.Url().c_str(), "a=b"), test.sent) << test.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << test.name;
    }
}

// A port that nothing listens on: taken from the system, then given back.
int ClosedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

TEST(HttpClientTest, UnresolvableRefusingOtherSchemesAndOverlongUrlsFailWithoutASend) {
    // A listener that would see any connection the client made.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string listening = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // The first fails on its name, since .invalid never resolves, and the second on a port with no
    // listener. The rest name the listener's port but fail on the scheme, on a path of 1024
    // characters with its slash, or on a second port.
    const std::string urls[] = {
        "http://survey.quillon-works.invalid/cgi-bin/cgiemail/Form_TrialSurvey.txt",
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
        "ftp://" + listening + "/",
        "https://" + listening + "/",
        "http://" + listening + "/" + std::string(1023, 'p'),
        "http://" + listening + ":80/",
    };
    for (const std::string& url : urls)
        EXPECT_FALSE(HttpClient().Post(url.c_str(), "a=b")) << url.substr(0, 60);
    // The system completes a connection to a listening socket without accept, so one the client
    // made would be waiting here; a timeout of 0 looks without waiting.
    pollfd pending{listener, POLLIN, 0};
    EXPECT_EQ(::poll(&pending, 1, 0), 0);
    ::close(listener);
}

} // namespace
