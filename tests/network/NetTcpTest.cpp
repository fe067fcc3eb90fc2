/*
 * Runs a server and a client against each other over real loopback TCP in one process, then checks
 * the texts of socket errors and the list of transports. The fixture sets up the listening host
 * and Join adds the client. Events of both ends are run by the test's own thread, so whatever one
 * end does shows at the other only while the loop is pumped, and the tests wait for it with
 * PumpUntil before they look.
 */
#include "network/tcpip/Network.h"
#include "network/tcpip/Win32NetException.h"
#include "network/tcpip/Win32TCPIPConnections.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/window/User.h"
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// A host listening on a free port of 127.0.0.1 and a client joined to it.
class TcpTest : public ::testing::Test {
protected:
    TcpTest() {
        // Has to come before the first socket is made.
        AfxSocketInit();
        listener = new Win32TCPIPListener;
        listener->SetPort(0);
        server.AddListener(listener);
        // Port 0 lets the system choose a free port, so the real number can be asked for only
        // after AddListener has started the listening.
        port = static_cast<UINT>(listener->GetListeningPort());
    }

    Win32TCPIPClientConnection* Join() {
        auto* connection = new Win32TCPIPClientConnection;
        connection->SetHost("127.0.0.1", static_cast<int>(port));
        client.ConnectRemote(connection);
        // ConnectRemote finishes on the client's side alone; the server takes the connection in
        // through an event. The wait is for exactly one connection, so this suits only the first
        // client of a test.
        EXPECT_TRUE(loop.PumpUntil([&] { return server.GetConnections().size() == 1; }));
        return connection;
    }

    // Declared first and so destroyed last: client and server, in that order, end while the loop
    // still exists.
    NetEventLoop loop;
    RecordingServer server;
    RecordingClient client;
    Win32TCPIPListener* listener = nullptr;
    UINT port = 0;
};

TEST_F(TcpTest, MessagesTravelBothWaysWhateverTheirSize) {
    Join();
    NetServerConnection* served = server.GetConnections()[0];
    EXPECT_EQ(served->GetDataVersion(), 999999);
    EXPECT_EQ(client.GetConnection()->GetDataVersion(), 999999);
    // Held here because its fields are compared with the arrived copy after it has been sent.
    const CPtr<NetTestTextMessage> text = new NetTestTextMessage;
    text->text.assign(1000, 'r');
    text->values = {1, 2, 3};
    client.Send(text);
    client.Send(new NetTestBareMessage);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.received.size() == 2; }));
    // Over a thousand bytes for this message and 8 for the next: both must come out whole and in
    // the order they were sent.
    const auto& arrived = dynamic_cast<NetTestTextMessage&>(*server.received[0]);
    EXPECT_EQ(arrived.text, text->text);
    EXPECT_EQ(arrived.values, text->values);
    // A received message carries the server's own connection to its sender, which is how the
    // receiver can tell the clients apart.
    EXPECT_EQ(arrived.GetConnection(), served);
    EXPECT_NE(dynamic_cast<NetTestBareMessage*>(server.received[1].Get()), nullptr);

    auto* report = new NetTestMinuteReport;
    report->gameTime = 42;
    server.SendTo(served, report);
    ASSERT_TRUE(loop.PumpUntil([&] { return client.received.size() == 1; }));
    EXPECT_EQ(dynamic_cast<NetTestMinuteReport&>(*client.received[0]).gameTime, 42);
}

TEST_F(TcpTest, AClientThatLeavesIsRemovedFromTheServer) {
    Join();
    client.Send(new NetTestBareMessage);
    client.Disconnect();
    ASSERT_TRUE(loop.PumpUntil([&] { return server.disconnects == 1; }));
    EXPECT_TRUE(server.GetConnections().empty());
}

TEST_F(TcpTest, AServerThatDisconnectsStillSendsWhatIsQueued) {
    Join();
    NetServerConnection* served = server.GetConnections()[0];
    // Nothing is pumped between these sends and the disconnect, so the server is told to drop the
    // connection with the reports just handed to it.
    for (int32_t time = 1; time <= 20; ++time) {
        auto* report = new NetTestMinuteReport;
        report->gameTime = time;
        server.SendTo(served, report);
    }
    server.Disconnect(served);
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
    // The client has been told of the disconnect by now, so each report must have been delivered
    // ahead of it. The last one holding time 20 shows that their order was kept.
    ASSERT_EQ(client.received.size(), 20u);
    EXPECT_EQ(dynamic_cast<NetTestMinuteReport&>(*client.received[19]).gameTime, 20);
    EXPECT_FALSE(client.IsConnected());
}

// A joining machine speaks first, at once. Its message can be read on the connection's reader thread
// while the interface thread is still dispatching socket notifications, before it has run the event
// that hands the connection to the server: the message must wait for that, not be dropped.
TEST_F(TcpTest, AMessageSentOnJoiningReachesTheServerThatTakesTheConnectionInLater) {
    // Join is no use here: it pumps the loop until the server has the connection, which is the
    // very step this test holds back.
    auto* connection = new Win32TCPIPClientConnection;
    connection->SetHost("127.0.0.1", static_cast<int>(port));
    client.ConnectRemote(connection);
    client.Send(new NetTestBareMessage);
    // Socket notifications only, as a busy interface thread gets to them: the connection is
    // accepted and its bytes read, while the network events wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (MSG message; std::chrono::steady_clock::now() < until;) {
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        // Gives the reader thread time to run and keeps the wait from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Shows that the awkward moment was really reached: half a second after joining, the server
    // still does not have the connection, so the message had to wait.
    ASSERT_TRUE(server.GetConnections().empty());
    ASSERT_TRUE(loop.PumpUntil([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0]->GetConnection(), server.GetConnections().at(0));
    // A message read too early must not be reported as an error either.
    EXPECT_EQ(server.errors, std::vector<int32_t>{});
}

TEST_F(TcpTest, GarbageFromAPeerEndsOnlyItsConnection) {
    Join();
    // Local to the test, so this client ends before the fixture's server and loop do.
    RecordingClient other;
    auto* otherConnection = new Win32TCPIPClientConnection;
    otherConnection->SetHost("127.0.0.1", static_cast<int>(port));
    other.ConnectRemote(otherConnection);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.GetConnections().size() == 2; }));
    // Read as a frame, the first four bytes are class id 51, lowest byte first, and letters stand
    // where the magic belongs.
    const char garbage[] = "\x33\0\0\0garbage that is no frame";
    // Calls the socket's own Send, so the bytes go out as they are and not as a framed message.
    otherConnection->CSocket::Send(garbage, sizeof garbage);
    ASSERT_TRUE(loop.PumpUntil([&] { return other.disconnects == 1; }));
    // Exactly one error, the code for unreadable data: the bytes after the bad frame must not be
    // tried as further frames.
    EXPECT_EQ(server.errors, std::vector<int32_t>{2});
    // The first client must still be served after the other one has been cut off.
    client.Send(new NetTestBareMessage);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.GetConnections().size(), 1u);
}

TEST_F(TcpTest, APortInUseAndARefusedConnectFailWithTheirTexts) {
    auto* second = new Win32TCPIPListener;
    second->SetPort(static_cast<int>(port));
    try {
        // Listening starts inside AddListener, so this is where the taken port shows, and the
        // listener that failed must not stay on the server's list.
        server.AddListener(second);
        ADD_FAILURE() << "a second listener on the port";
    } catch (const Win32NetException& error) {
        EXPECT_STREQ(error.what(), "TCP/IP Error: Address already in use.");
    }
    EXPECT_EQ(server.GetListeners().size(), 1u);

    // A port held by a socket that does not listen, so no other program can take it meanwhile.
    CSocket bound;
    // Create binds the socket to a port of the system's choosing without listening on it, so
    // connecting there is refused at once.
    ASSERT_TRUE(bound.Create());
    CString address;
    UINT silentPort = 0;
    ASSERT_TRUE(bound.GetSockName(address, silentPort));
    auto* connection = new Win32TCPIPClientConnection;
    connection->SetHost("127.0.0.1", static_cast<int>(silentPort));
    try {
        client.ConnectRemote(connection);
        ADD_FAILURE() << "connected to nobody";
    } catch (const Win32NetException& error) {
        EXPECT_STREQ(error.what(), "TCP/IP Error: Connection refused.");
    }
    // A connect that throws must leave the client as it was, without a half-made connection.
    EXPECT_FALSE(client.IsConnected());
}

// Codes fall into two groups. Those a player may meet in ordinary play read as the plain text; the
// others count as unexpected and have a request to report them added. Comparing whole strings also
// proves that the first group goes without that request.
TEST(Win32NetExceptionTest, CodesReadAsThePlayersTexts) {
    struct Case {
        int code;
        const char* text;
    };
    const std::string report = "\n\nThis error should never occur, please report to Quillon Works!";
    const std::vector<Case> expected = {
        {8, "Insufficient memory available."},
        {10022, "Invalid argument."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10054, "Connection reset by peer."},
        {10060, "Connection timed out."},
        {10061, "Connection refused."},
        {10064, "Host is down."},
        {10065, "No route to host."},
        {10091, "Network subsystem is unavailable."},
        {10092, "WINSOCK.DLL version out of range."},
        {11001, "Host not found."},
        {11003, "This is a non-recoverable error."},
    };
    for (const Case& c : expected)
        EXPECT_EQ(std::string(Win32NetException(c.code).what()), std::string("TCP/IP Error: ") + c.text)
            << c.code;
    // The last two entries, 10059 and 0, have no text of their own and show the fallback, which
    // counts as unexpected too.
    const std::vector<Case> unexpected = {
        {6, "Specified event object handle is invalid."},
        {87, "One or more parameters are invalid."},
        {995, "Overlapped operation aborted."},
        {996, "Overlapped I/O event object not in signaled state."},
        {997, "Overlapped operations will complete later."},
        {10004, "Interrupted function call."},
        {10013, "Permission denied."},
        {10014, "Bad address."},
        {10024, "Too many open files."},
        {10035, "Resource temporarily unavailable."},
        {10036, "Operation now in progress."},
        {10037, "Operation already in progress."},
        {10038, "Socket operation on non-socket."},
        {10039, "Destination address required."},
        {10040, "Message too long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Bad protocol option."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10052, "Network dropped connection on reset."},
        {10053, "Software caused connection abort."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send after socket shutdown."},
        {10067, "Too many processes."},
        {10093, "Successful WSAStartup not yet performed."},
        {10101, "Graceful shutdown in progress."},
        {10104, "Invalid procedure table from service provider."},
        {10105, "Invalid service provider version number."},
        {10106, "Unable to initialize a service provider."},
        {10107, "System call failure."},
        {11002, "Non-authoritative host not found."},
        {11004, "Valid name, no data record of requested type."},
        {10059, "Unknown network error"},
        {0, "Unknown network error"},
    };
    for (const Case& c : unexpected) {
        // Kept in a variable so that the text and the flag are checked on the same object.
        const Win32NetException error(c.code);
        EXPECT_EQ(std::string(error.what()), std::string("TCP/IP Error: ") + c.text + report) << c.code;
        EXPECT_TRUE(error.IsUnexpected());
    }
}

TEST(NetworkTest, TcpIpIsTheListedTransport) {
    // Stops the test if the list is empty, since its first entry is used next.
    ASSERT_EQ(Network::GetNetworks().size(), 1u);
    const Network& network = *Network::GetNetworks()[0];
    EXPECT_EQ(network.GetName(), "TCP/IP");
    EXPECT_EQ(network.GetDescription(), "Play over the internet, or a TCP/IP local area network");
    auto* connection = dynamic_cast<Win32TCPIPClientConnection*>(network.CreateClientConnection());
    ASSERT_NE(connection, nullptr);
    // No port has been set, so this is the default. The listener below must have the same one, or
    // a host and a client left at their defaults would not meet.
    EXPECT_EQ(connection->GetPort(), 1944);
    // What CreateClientConnection and CreateListener return belongs to the caller; here neither is
    // handed to a client or server, so the test deletes both.
    delete connection;
    auto* listener = dynamic_cast<Win32TCPIPListener*>(network.CreateListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetPort(), 1944);
    delete listener;
}

} // namespace
