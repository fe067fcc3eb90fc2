/*
 * Tests the Winsock-style calls, CSocket and its notifications over real loopback connections, and
 * the lookup of the machine's own name. Notifications reach a CSocket as messages in its thread's
 * queue, so the tests run that queue with PumpUntil to let the handlers be called. ConnectedPair
 * supplies a listener, the socket it accepts and a client, which record what they are told. Two
 * tests also read the wake count of SocketPoller to see how often the watching thread was woken.
 */
#include "platform/framework/CSocket.h"
#include "platform/framework/SocketPoller.h"
#include "platform/net/WinSock.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the thread's messages until the condition holds; false when the time is up.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    // The condition is tested before any message is taken, so one that already holds returns
    // without dispatching. A condition that is never true makes this a way to run messages for a
    // fixed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message;
        // Empties the queue before the condition is tested again, so several handlers may run
        // after the one that fulfilled it.
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Logs its notifications in the order they come. Receiving and accepting happen inside the
// handlers, one call for each notification.
class RecordingSocket : public CSocket {
public:
    std::vector<long> told;
    std::string received;
    // Set when a receive brings no bytes, be it the end of the stream or an error. OnClose does
    // not set it.
    bool closed = false;
    // Not owned. While it is null, a waiting connection is logged but not accepted.
    RecordingSocket* accepted = nullptr;

protected:
    void OnReceive(int) override {
        told.push_back(FD_READ);
        // Kept small so that longer data needs several notifications: ten bytes arrive as 4, 4 and
        // 2. The rest is left for the next call instead of being read in a loop.
        char bytes[4];
        const int count = Receive(bytes, sizeof bytes);
        if (count > 0)
            received.append(bytes, static_cast<size_t>(count));
        else
            closed = true;
    }
    void OnAccept(int) override {
        told.push_back(FD_ACCEPT);
        if (accepted)
            Accept(*accepted);
    }
    void OnConnect(int) override { told.push_back(FD_CONNECT); }
    void OnSend(int) override { told.push_back(FD_WRITE); }
    void OnClose(int) override { told.push_back(FD_CLOSE); }
};

UINT PortOf(const CSocket& socket) {
    CString address;
    UINT port = 0;
    EXPECT_TRUE(socket.GetSockName(address, port));
    EXPECT_STREQ(address, "0.0.0.0");
    return port;
}

constexpr long kEveryNotification = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

// Once built, client and served are the two ends of one connection. The client's own opening
// notifications may still be in the queue then, so a test that counts them has to pump first.
struct ConnectedPair {
    RecordingSocket listener;
    RecordingSocket served;
    RecordingSocket client;

    explicit ConnectedPair(long clientEvents = kEveryNotification) {
        AfxSocketInit();
        EXPECT_TRUE(listener.Create(0));
        EXPECT_TRUE(listener.Listen());
        // Must be set before messages are run, or OnAccept would have no socket to hand the
        // connection to.
        listener.accepted = &served;
        EXPECT_TRUE(client.Create(0, SOCK_STREAM, clientEvents));
        // The system completes a connection to a listening socket by itself, so this can succeed
        // before OnAccept has run. The pump below then waits for the accept.
        EXPECT_TRUE(client.Connect("127.0.0.1", PortOf(listener)));
        EXPECT_TRUE(PumpUntil([&] { return served.m_hSocket != INVALID_SOCKET; }));
    }
};

} // namespace

TEST(SocketTest, ErrorNumbersFollowThePlatform) {
    // The expected values are plain numbers, so a wrong constant in the platform headers cannot
    // hide. Lack of memory is the one that lies outside the 10000 range.
    const std::vector<std::pair<int, int>> fromErrno = {
        {EINTR, 10004},        {EACCES, 10013},        {EINVAL, 10022},       {EMFILE, 10024},
        {EAGAIN, 10035},       {EINPROGRESS, 10036},   {EALREADY, 10037},     {ENOTSOCK, 10038},
        {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},
        {ENETRESET, 10052},    {ECONNABORTED, 10053},  {ECONNRESET, 10054},   {ENOBUFS, 10055},
        {EISCONN, 10056},      {ENOTCONN, 10057},      {ESHUTDOWN, 10058},    {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065}, {ENOMEM, 8},
    };
    for (const auto& [error, expected] : fromErrno)
        EXPECT_EQ(WSAErrorFromErrno(error), expected) << error;
    // Resolver errors are a number range of their own, apart from errno, and so go through a
    // separate function.
    EXPECT_EQ(WSAErrorFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(WSAErrorFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(WSAErrorFromResolver(EAI_FAIL), 11003);
    EXPECT_EQ(WSAErrorFromResolver(EAI_NODATA), 11004);
}

TEST(SocketTest, BlockingCallsWorkOverLoopbackWithTimeOuts) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    CSocket listener;
    ASSERT_TRUE(listener.Create(0));
    ASSERT_TRUE(listener.Listen());
    const SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(client, INVALID_SOCKET);
    const hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    // The port comes back in host order, while the address structure holds it in network order.
    remote.sin_port = htons(static_cast<uint16_t>(PortOf(listener)));
    std::memcpy(&remote.sin_addr, host->h_addr_list[0], sizeof remote.sin_addr);
    ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&remote), sizeof remote), 0);
    // The time-out is a DWORD of milliseconds as in Winsock, where the POSIX option takes a
    // timeval.
    const DWORD milliseconds = 50;
    ASSERT_EQ(setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds),
                         sizeof milliseconds),
              0);
    // The listener never accepts, but the system has completed the connection and takes the bytes.
    // Nobody answers, so the receive below runs into its time-out.
    EXPECT_EQ(send(client, "hi", 2, 0), 2);
    char byte;
    EXPECT_EQ(recv(client, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_EQ(closesocket(client), 0);
    EXPECT_EQ(closesocket(client), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    // The .invalid domain is reserved and never resolves.
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST(SocketTest, NotificationsArriveOnTheMakingThreadOncePerCall) {
    ConnectedPair pair;
    // A new connection tells the client two things, in this order: it is connected, and it can
    // send.
    EXPECT_TRUE(PumpUntil([&] { return pair.client.told.size() >= 2; }));
    EXPECT_EQ(pair.client.told, (std::vector<long>{FD_CONNECT, FD_WRITE}));
    ASSERT_EQ(pair.client.Send("abcdefghij", 10), 10);
    EXPECT_TRUE(PumpUntil([&] { return pair.served.received.size() == 10; }));
    EXPECT_EQ(pair.served.received, "abcdefghij");
    // Four bytes a call: three receives, each answered by the next notification.
    EXPECT_EQ(std::count(pair.served.told.begin(), pair.served.told.end(), FD_READ), 3);
    // The other end learns of this through a receive that returns no bytes.
    pair.client.Close();
    EXPECT_TRUE(PumpUntil([&] { return pair.served.closed; }));
}

// Each message of a game arrives alone and is read at once: the watching thread wakes for its
// arrival, not once more for the socket to be watched again after the read.
TEST(SocketTest, ReadingWhatArrivedDoesNotWakeTheWatchingThread) {
    constexpr int kMessages = 20;
    ConnectedPair pair;
    // Waits for the opening notifications on both sides, so that their wakes fall before the count
    // is taken.
    ASSERT_TRUE(PumpUntil([&] { return pair.client.told.size() >= 2 && !pair.served.told.empty(); }));
    const std::uint64_t before = SocketPoller::Instance().GetWakeCount();
    for (int sent = 1; sent <= kMessages; ++sent) {
        ASSERT_EQ(pair.client.Send("m", 1), 1);
        ASSERT_TRUE(PumpUntil([&] { return pair.served.received.size() == static_cast<size_t>(sent); }));
    }
    // The limit is 30 wakes for 20 messages. One wake a message stays below it, while a second one
    // for each would make 40.
    EXPECT_LT(SocketPoller::Instance().GetWakeCount() - before, kMessages + kMessages / 2);
}

// Whether a socket notification waits in the thread's queue, within the time.
bool NotificationWaits(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG message;
    // The message is only looked at and stays in the queue, so no handler has run when this
    // returns true.
    while (!PeekMessage(&message, nullptr, WM_SOCKET_NOTIFY, WM_SOCKET_NOTIFY, PM_NOREMOVE)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The data's notification is already in the queue when the socket closes: it finds nothing to tell.
TEST(SocketTest, AClosedSocketIsToldNothingMore) {
    ConnectedPair pair;
    // Told of the connection on both sides, and nothing more until the data comes.
    ASSERT_TRUE(PumpUntil([&] { return pair.client.told.size() >= 2 && !pair.served.told.empty(); }));
    // A copy, to compare with the log after the socket has been closed.
    const std::vector<long> told = pair.served.told;
    ASSERT_EQ(pair.client.Send("abc", 3), 3);
    ASSERT_TRUE(NotificationWaits(5000));
    pair.served.Close();
    // Runs messages for the full 50 ms, so the waiting notification is really dispatched before
    // the checks.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(pair.served.told, told);
    EXPECT_EQ(pair.served.received, "");
}

// Once both ways have ended, poll reports the hang-up at once on every call for as long as the
// socket is watched: out-of-band data, which the socket still waits for after its data was told,
// must not keep the watching thread awake until the socket is closed.
TEST(SocketTest, AHungUpSocketIsToldOnceAndNoLongerWatched) {
    struct Case {
        const char* what;
        // What the client asks to be told; the listener and the accepted socket are not affected.
        long events;
        std::vector<long> told;
    };
    const std::vector<Case> cases = {
        {"every notification: the end of the stream is read", kEveryNotification, {FD_READ}},
        {"out-of-band data only: nothing to tell", FD_OOB, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectedPair pair(c.events);
        // Lets the opening notifications through, so that clearing the log leaves just what the
        // hang-up brings.
        PumpUntil([] { return false; }, 20);
        pair.client.told.clear();
        // The client ends its own sending and the other side closes, which ends both directions.
        ASSERT_TRUE(pair.client.ShutDown(CSocket::sends));
        pair.served.Close();
        // The client's thread is busy elsewhere meanwhile: it does not read yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Counted after 30 ms of settling. A watching thread that kept finding the hang-up would
        // wake far more than ten times in the next 100 ms.
        const std::uint64_t before = SocketPoller::Instance().GetWakeCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_LT(SocketPoller::Instance().GetWakeCount() - before, 10u);
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(pair.client.told, c.told);
    }
}

TEST(SocketTest, APortInUseAndARefusedConnectGiveTheirNumbers) {
    AfxSocketInit();
    CSocket first;
    ASSERT_TRUE(first.Create(0));
    ASSERT_TRUE(first.Listen());
    const UINT port = PortOf(first);
    CSocket second;
    // Address reuse is on for the first socket, as checked below, yet a port with a live listener
    // stays taken.
    EXPECT_FALSE(second.Create(port));
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    // A host can listen on its port again right after a game.
    int reuse = 0;
    socklen_t length = sizeof reuse;
    ASSERT_EQ(getsockopt(first.m_hSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, &length), 0);
    EXPECT_NE(reuse, 0);
    // Bound without listening: no other program can take the port meanwhile.
    CSocket silent;
    ASSERT_TRUE(silent.Create(0));
    CSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect("127.0.0.1", PortOf(silent)));
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
}

namespace {

// The host must not be null. Its address list ends with a null pointer, and each text is copied
// because inet_ntoa reuses one buffer.
std::vector<std::string> AddressesOf(const hostent* host) {
    std::vector<std::string> texts;
    for (char** address = host->h_addr_list; *address != nullptr; ++address)
        texts.push_back(inet_ntoa(*reinterpret_cast<const in_addr*>(*address)));
    return texts;
}

std::uint32_t Address(const char* text) {
    return inet_addr(text);
}

class LocalHostEntryTest : public testing::Test {
protected:
    // Ends the fixed address list, which would otherwise stay in force for later tests in the
    // process.
    ~LocalHostEntryTest() override { WinSockSetLocalAddresses(std::nullopt); }

    static std::string LocalName() {
        char name[256] = {};
        EXPECT_EQ(gethostname(name, sizeof name), 0);
        return name;
    }
};

TEST_F(LocalHostEntryTest, TheMachineNameListsEveryInterfaceAddressInOrder) {
    const std::string name = LocalName();
    ASSERT_FALSE(name.empty());
    for (const std::vector<const char*>& addresses :
         {std::vector<const char*>{"192.168.1.20"},
          std::vector<const char*>{"10.0.0.5", "172.16.4.1", "192.168.1.20"}}) {
        // The addresses are in network byte order, as inet_addr returns them.
        std::vector<std::uint32_t> fixed;
        for (const char* text : addresses)
            fixed.push_back(Address(text));
        WinSockSetLocalAddresses(fixed);
        const hostent* host = gethostbyname(name.c_str());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->h_name, name);
        EXPECT_EQ(host->h_length, 4);
        EXPECT_EQ(AddressesOf(host), std::vector<std::string>(addresses.begin(), addresses.end()));
    }
}

TEST_F(LocalHostEntryTest, TheMachinesOwnInterfacesAreListedAndOtherNamesAreLookedUp) {
    // Asked before any list is fixed, so the answer comes from the machine's real interfaces.
    const hostent* host = gethostbyname(LocalName().c_str());
    ASSERT_NE(host, nullptr);
    const std::vector<std::string> own = AddressesOf(host);
    ASSERT_FALSE(own.empty());
    // The loopback address is there only when the machine has no other.
    const bool onlyLoopback = std::all_of(own.begin(), own.end(),
                                          [](const std::string& text) { return text.rfind("127.", 0) == 0; });
    // Either all addresses are loopback or none is; a mixed list fails.
    EXPECT_TRUE(onlyLoopback || std::none_of(own.begin(), own.end(), [](const std::string& text) {
                    return text.rfind("127.", 0) == 0;
                }));
    WinSockSetLocalAddresses(std::vector<std::uint32_t>{Address("10.1.2.3")});
    // The fixed list answers for the machine's own name, so localhost still gives the loopback
    // address.
    EXPECT_EQ(AddressesOf(gethostbyname("localhost")), std::vector<std::string>{"127.0.0.1"});
}

TEST_F(LocalHostEntryTest, AHostNameThatDoesNotFitIsRefused) {
    const std::string name = LocalName();
    // One byte short: the name itself would fit, but not its terminating null.
    std::vector<char> small(name.size());
    EXPECT_EQ(gethostname(small.data(), static_cast<int>(small.size())), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    std::vector<char> exact(name.size() + 1);
    EXPECT_EQ(gethostname(exact.data(), static_cast<int>(exact.size())), 0);
    EXPECT_EQ(std::string(exact.data()), name);
}

} // namespace
