/*
 * Checks how a message passes from a handler's hooks to the handler itself, and how a server takes
 * in, refuses and drops connections. The hook tests call the handler directly and compare a shared
 * log of names. The server tests join both ends inside the process and pump a NetEventLoop, since
 * the ends of connections they wait for come about through queued events.
 */
#include "network/handlers/NetUser.h"
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the messages the test names, logs every offer, and finishes when told.
class LoggingHook : public NetMessageHook {
public:
    LoggingHook(std::string name, std::vector<std::string>& log, bool takes, bool finishesOnOffer = false,
                int* deleted = nullptr)
        : m_name(std::move(name)), m_log(log), m_takes(takes), m_finishesOnOffer(finishesOnOffer),
          m_deleted(deleted) {}
    ~LoggingHook() override {
        if (m_deleted)
            ++*m_deleted;
    }
    bool OnMessage(NetMessage*) override {
        m_log.push_back(m_name);
        // The hook is still in use after this call, as m_takes is read next, so finishing may only
        // mark it; the deletion has to wait until OnMessage has returned.
        if (m_finishesOnOffer)
            SetFinished();
        return m_takes;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_takes;
    bool m_finishesOnOffer;
    int* m_deleted;
};

class LoggingHandler : public NetMessageHandler {
public:
    explicit LoggingHandler(std::vector<std::string>& log) : m_log(log) {}
    bool OnMessage(NetMessage*) override {
        m_log.push_back("handler");
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

TEST(NetHandlerTest, HooksAreOfferedInOrderAndAFinishedHookGoesAfterItsMessage) {
    std::vector<std::string> log;
    int deleted = 0;
    LoggingHandler handler(log);
    // The first message is declined by "once", which finishes and is deleted, and then taken by
    // "taker". The second meets "taker" first. "never" stands behind a hook that takes everything,
    // so it logs nothing, and two of the three hooks remain.
    handler.GetHooks().AddHook(new LoggingHook("once", log, false, true, &deleted));
    handler.GetHooks().AddHook(new LoggingHook("taker", log, true));
    handler.GetHooks().AddHook(new LoggingHook("never", log, true));
    const CPtr<NetMessage> message = new NetTestBareMessage;
    EXPECT_TRUE(handler.HandleMessage(message));
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(handler.HandleMessage(message));
    EXPECT_EQ(log, (std::vector<std::string>{"once", "taker", "taker"}));
    EXPECT_EQ(handler.GetHooks().GetHookCount(), 2u);
}

TEST(NetHandlerTest, AMessageNoHookTakesGoesToTheHandler) {
    std::vector<std::string> log;
    LoggingHandler handler(log);
    handler.GetHooks().AddHook(new LoggingHook("declines", log, false));
    const CPtr<NetMessage> message = new NetTestBareMessage;
    EXPECT_TRUE(handler.HandleMessage(message));
    EXPECT_EQ(log, (std::vector<std::string>{"declines", "handler"}));
}

class RefusingServer : public RecordingServer {
public:
    NetUser* CreateUser() override { return nullptr; }
};

TEST(NetServerTest, AServerWithoutAUserForAConnectionRefusesAndShutsIt) {
    NetEventLoop loop;
    RefusingServer server;
    RecordingClient client;
    client.ConnectLocal(&server);
    // Checked before any pumping: the refused connection must be off the server's list as soon as
    // ConnectLocal returns, while the client learns of it through the loop.
    EXPECT_TRUE(server.GetConnections().empty());
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
    EXPECT_FALSE(client.IsConnected());
}

TEST(NetServerTest, ADisconnectRemovesTheConnectionOnceAndAnUnhandledMessageDisconnects) {
    NetEventLoop loop;
    NetServer server;
    RecordingClient client;
    client.ConnectLocal(&server);
    NetServerConnection* connection = server.GetConnections()[0];
    // The plain server takes no game message: code 1 ends the sender's connection.
    client.Send(new NetTestBareMessage);
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
    EXPECT_TRUE(server.GetConnections().empty());
    // The disconnect has already taken this connection off the list, so a second removal must find
    // nothing and change nothing.
    server.RemoveConnection(connection);
    EXPECT_TRUE(server.GetConnections().empty());
}

// A server side whose socket is a list of the blocks it sent; counts its deletion.
class ServerPipe : public NetServerConnection {
public:
    explicit ServerPipe(int& deleted) : m_deleted(deleted) {}
    ~ServerPipe() override {
        // Done here and not left to the base class: a thread still sending would call SendBytes,
        // which uses the sent member, and that is destroyed once this body ends.
        StopThreads();
        ++m_deleted;
    }
    void SendBytes(const void* data, uint32_t length) override { sent->Add(data, length); }
    void Shut() override { Close(); }

    // Shared, so that a test can hold on to the blocks and read them after the connection has been
    // deleted.
    std::shared_ptr<SentBlocks> sent = std::make_shared<SentBlocks>();

private:
    int& m_deleted;
};

TEST(NetServerTest, DestroyingAServerDisconnectsInOrderAndDropsItsPendingAccepts) {
    NetEventLoop loop;
    int deleted = 0;
    auto* connection = new ServerPipe(deleted);
    const std::shared_ptr<SentBlocks> sent = connection->sent;
    {
        // The server ends with this scope, before the loop has run the accept posted below. Both
        // pipes must still be deleted, the served one and the one in the unrun event, which makes
        // the count 2.
        RecordingServer server;
        server.AcceptConnection(connection);
        for (int32_t time = 1; time <= 3; ++time)
            server.SendTo(connection, new NetTestBareMessage);
        // A joining machine accepted but not yet taken in when the server goes.
        PostNetEvent(new NetServerAcceptConnectionEvent(&server, new ServerPipe(deleted)));
    }
    ASSERT_TRUE(loop.PumpUntil([&] { return deleted == 2; }));
    size_t bytes = 0;
    // Bytes are summed because the number of blocks they were sent in does not matter. Three bare
    // frames of 8 bytes, class id and magic, make 24.
    for (const std::vector<uint8_t>& block : sent->Get())
        bytes += block.size();
    EXPECT_EQ(bytes, 3 * FrameOf(NetTestBareMessage()).size());
}

} // namespace
