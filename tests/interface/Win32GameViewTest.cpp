#include "mapview/Win32GameView.h"

#include "foundation/KSApplication.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "interface/ToolArrow.h"
#include "interface/ToolSelections.h"
#include "interface/ToolViewReports.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/icons/GameArtFiles.h"
#include "network/game/GNNetwork.h"
#include "network/multiplayer/GNClient.h"
#include "platform/framework/CCmdUI.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScopedEnvironment.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::MouseButton;
using platform::test::InputInjector;
using platform::test::MessagePump;

std::vector<int32_t>& ToolKeys() {
    static std::vector<int32_t> keys;
    return keys;
}

// The arrow tool, writing down the keys that reach it.
class KeyNotingArrow : public ToolArrow {
public:
    bool OnKeyDown(const ToolKeyEvent& event) override {
        ToolKeys().push_back(event.key);
        return ToolArrow::OnKeyDown(event);
    }
};

class KeyNotingFactory : public Win32ToolFactory {
public:
    ToolState* CreateArrowTool() override { return new KeyNotingArrow; }
};

class TestApplication : public KSApplication {
public:
    const char* GetTitle() const override { return "Corvane Ridge"; }
};

// A game for two as the view sees it: its network is its client, and the chat lines the view sends
// are written down instead of going out.
class TwoPlayerNetwork : public GNNetwork, public GNClient {
public:
    int32_t IsMultiPlayer() const override { return 1; }
    void SendAction(const GNAction&) override {}
    void SendChat(int32_t recipient, const std::string& text) override { sent.emplace_back(recipient, text); }

    std::vector<std::pair<int32_t, std::string>> sent;
};

// The 1000 x 800 fixture map in an in-game view filling a 400 x 300 main window at screen (0, 0),
// at zoom shift 1, where the view scrolls from (-18, -16) to (118, 116).
class Win32GameViewTest : public ::testing::Test {
protected:
    Win32GameViewTest() {
        m_application.SetRegistryKey("Quillon Works");
        GameArtFiles::RegisterResources();
        ToolState::SetTool(kToolArrow);
        ToolKeys().clear();
        m_cache.SetMap(&m_fixture.GetMap(), MapOffscreenCache::kNoFile);
        m_main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        SetMainWindow(&m_main);
    }
    ~Win32GameViewTest() override {
        m_view.reset();
        SetMainWindow(nullptr);
        m_main.DestroyWindow();
        ToolState::Shutdown();
        ToolSelections::Destroy();
        ToolViewReports::Instance().ClearAll();
    }

    // Made once the test's network is in place, as the in-game window makes it in a running game.
    Win32GameView& MakeView() {
        m_view = std::make_unique<Win32GameView>();
        m_view->SetCache(&m_cache);
        m_view->Create(CRect(0, 0, 400, 300), &m_main);
        m_view->SetZoomAndScroll(1, 0, 0);
        m_view->SetFocus();
        Paint();
        return *m_view;
    }
    void Paint() {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        MessagePump::UntilIdle();
    }
    void Advance(uint64_t milliseconds) { MessagePump::AdvanceClock(m_session.Clock(), milliseconds); }
    CPoint Scroll() const { return m_view->GetScroll(); }
    void Type(char character) {
        ::SendMessage(m_view->GetSafeHwnd(), WM_CHAR, static_cast<unsigned char>(character), 1);
    }
    static ToolViewReport& Newest() {
        ToolViewReports& reports = ToolViewReports::Instance();
        return reports.GetEntry(reports.GetNewest());
    }

    TempDir m_settings;
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_settings.Path().c_str()};
    TestApplication m_application;
    platform::test::HeadlessSession m_session;
    KeyNotingFactory m_factory;
    TerrainFixtureMap m_fixture{TerrainFixtureMap::Rasteriser::kRectangles};
    MapOffscreenCache m_cache;
    CWnd m_main;
    std::unique_ptr<Win32GameView> m_view;
};

// The pointer in a corner of the main window scrolls the view there by 50 pixels each way every
// 50 ms, until the scroll range stops it; leaving the edge stops the scrolling.
TEST_F(Win32GameViewTest, ACornerOfTheMainWindowScrollsBothWaysToTheRange) {
    MakeView();
    ASSERT_TRUE(m_view->IsMouseHookEnabled());
    struct Case {
        POINT corner;
        CPoint start;
        std::vector<CPoint> steps;
    };
    const Case cases[] = {
        {{0, 0}, {118, 116}, {{68, 66}, {18, 16}, {-18, -16}, {-18, -16}}},
        {{399, 299}, {-18, -16}, {{32, 34}, {82, 84}, {118, 116}, {118, 116}}},
        {{399, 0}, {0, 100}, {{50, 50}, {100, 0}, {118, -16}}},
    };
    for (const Case& c : cases) {
        m_view->ScrollTo(c.start.x, c.start.y);
        InputInjector::MoveMouse(c.corner);
        MessagePump::UntilIdle();
        EXPECT_TRUE(m_view->IsAtEdge());
        for (const CPoint& expected : c.steps) {
            Advance(50);
            EXPECT_EQ(Scroll(), expected) << c.corner.x << "," << c.corner.y;
        }
        InputInjector::MoveMouse({200, 150});
        MessagePump::UntilIdle();
        EXPECT_FALSE(m_view->IsAtEdge());
        const CPoint stopped = Scroll();
        Advance(200);
        EXPECT_EQ(Scroll(), stopped);
    }
}

// An edge reached while the right button drags the map scrolls nothing, neither during the drag
// nor after it ends there; the pointer must leave the edge first.
TEST_F(Win32GameViewTest, AnEdgeReachedInARightDragWaitsUntilThePointerLeavesIt) {
    MakeView();
    m_view->ScrollTo(50, 50);
    InputInjector::PressButton({200, 150}, MouseButton::Right);
    InputInjector::MoveMouse({150, 150});
    InputInjector::MoveMouse({0, 150});
    MessagePump::UntilIdle();
    EXPECT_FALSE(m_view->IsAtEdge());
    InputInjector::ReleaseButton({0, 150}, MouseButton::Right);
    InputInjector::MoveMouse({0, 151});
    MessagePump::UntilIdle();
    const CPoint dragged = Scroll();
    Advance(200);
    EXPECT_EQ(Scroll(), dragged);

    InputInjector::MoveMouse({100, 151});
    InputInjector::MoveMouse({0, 151});
    MessagePump::UntilIdle();
    Advance(50);
    EXPECT_EQ(Scroll(), CPoint(dragged.x - 50, dragged.y));
}

// A modal dialog disables the main window: the edge timer goes on but the view stays; posting the
// step message at the edge scrolls at once when nothing is disabled.
TEST_F(Win32GameViewTest, WhileTheMainWindowIsDisabledTheEdgeDoesNotScroll) {
    MakeView();
    m_view->ScrollTo(50, 50);
    InputInjector::MoveMouse({0, 150});
    MessagePump::UntilIdle();
    m_main.EnableWindow(FALSE);
    Advance(200);
    EXPECT_TRUE(m_view->IsAtEdge());
    EXPECT_EQ(Scroll(), CPoint(50, 50));
    m_main.EnableWindow(TRUE);
    ::SendMessage(m_view->GetSafeHwnd(), Win32GameView::kEdgeStepMessage, 0, 0);
    EXPECT_EQ(Scroll(), CPoint(0, 50));
}

// With the hook removed, the edges do nothing; the hook belongs to one view at a time.
TEST_F(Win32GameViewTest, WithoutTheHookTheEdgesDoNothing) {
    MakeView();
    m_view->EnableMouseHook(false);
    m_view->EnableMouseHook(false);
    m_view->ScrollTo(50, 50);
    InputInjector::MoveMouse({0, 0});
    Advance(200);
    EXPECT_FALSE(m_view->IsAtEdge());
    EXPECT_EQ(Scroll(), CPoint(50, 50));
}

// Each view has its own chat line and edges; the hook serves the view made last.
TEST_F(Win32GameViewTest, TwoViewsKeepTheirOwnChatLinesAndEdges) {
    TwoPlayerNetwork network;
    MakeView();
    Win32GameView other;
    other.SetCache(&m_cache);
    other.Create(CRect(0, 0, 400, 300), &m_main);
    other.SetZoomAndScroll(1, 0, 0);
    Paint();
    Type('\r');
    Type('a');
    EXPECT_EQ(m_view->GetChatText(), "a");
    EXPECT_FALSE(other.IsChatMode());
    EXPECT_EQ(other.GetChatText(), "");

    ASSERT_TRUE(other.IsMouseHookEnabled());
    EXPECT_FALSE(m_view->IsMouseHookEnabled());
    InputInjector::MoveMouse({0, 0});
    MessagePump::UntilIdle();
    EXPECT_TRUE(other.IsAtEdge());
    EXPECT_FALSE(m_view->IsAtEdge());
    other.DestroyWindow();
}

// The view keeps the hook's state in the settings when it goes, and a view made later starts with it.
TEST_F(Win32GameViewTest, TheEdgeScrollingSettingOutlivesTheView) {
    MakeView().EnableMouseHook(false);
    m_view->DestroyWindow();
    EXPECT_EQ(m_application.GetProfileInt("View Options", "Edge Scrolling", 1), 0);
    EXPECT_FALSE(MakeView().IsMouseHookEnabled());
    m_view->EnableMouseHook(true);
    m_view->DestroyWindow();
    EXPECT_EQ(m_application.GetProfileInt("View Options", "Edge Scrolling", 0), 1);
    EXPECT_TRUE(MakeView().IsMouseHookEnabled());
}

// In a game for two Enter opens the chat line; it takes at most 60 characters, Backspace on an
// empty line changes nothing, and Enter sends the line to every user; Escape drops it.
TEST_F(Win32GameViewTest, TheChatLineTakesSixtyCharactersAndGoesToEveryUser) {
    TwoPlayerNetwork network;
    MakeView();
    Type('\r');
    ASSERT_TRUE(m_view->IsChatMode());
    Type('\b');
    EXPECT_TRUE(m_view->IsChatMode());
    EXPECT_EQ(m_view->GetChatText(), "");
    const std::string sixty(60, 'x');
    for (char character : sixty + "y")
        Type(character);
    EXPECT_EQ(m_view->GetChatText(), sixty);
    Type('\b');
    Type('!');
    Type('\r');
    EXPECT_FALSE(m_view->IsChatMode());
    using Sent = std::pair<int32_t, std::string>;
    EXPECT_EQ(network.sent, (std::vector<Sent>{{-2, std::string(59, 'x') + "!"}}));

    Type('\r');
    Type('a');
    Type('\x1b');
    EXPECT_FALSE(m_view->IsChatMode());
    EXPECT_EQ(network.sent.size(), 1u);

    // What the client hears comes onto the map.
    std::string heard = "Bert : Hold the bridge";
    network.Notify(GNClient::kChatLine, &heard);
    EXPECT_EQ(Newest().text, heard);
    EXPECT_EQ(Newest().reportType, Win32GameView::kChatType);
}

// While the chat line is open the keys make characters instead of reaching the tools; Alt still
// brings the magnifier.
TEST_F(Win32GameViewTest, InChatModeOnlyAltReachesTheTools) {
    TwoPlayerNetwork network;
    MakeView();
    Type('\r');
    InputInjector::PressKey('D');
    InputInjector::PressKey(VK_DELETE);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolKeys(), std::vector<int32_t>{});
    EXPECT_EQ(m_view->GetChatText(), "d");
    InputInjector::KeyDown(VK_MENU);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolMag);
    InputInjector::KeyUp(VK_MENU);
    MessagePump::UntilIdle();
}

// Alone, Enter is a tool key like any other.
TEST_F(Win32GameViewTest, InASinglePlayerGameEnterReachesTheTools) {
    MakeView();
    InputInjector::PressKey(VK_RETURN);
    MessagePump::UntilIdle();
    EXPECT_FALSE(m_view->IsChatMode());
    EXPECT_EQ(ToolKeys(), std::vector<int32_t>{ToolKey::kEnter});
}

// A message lives 15 s from its first paint. A pause of more than 4 s between paints does not age
// it; nor does the tick count wrapping round stop the ageing.
TEST_F(Win32GameViewTest, AMessageAgesFromItsFirstPaintAcrossPausesAndATickWrap) {
    MakeView();
    Win32GameView::AddMapMessage("Sir, the bridge is down.", 3, kNullLocation, nullptr, KSColor(0, 255, 128));
    EXPECT_EQ(Newest().timeLeft, 15000);
    Paint();
    EXPECT_EQ(Newest().timeLeft, 14999);
    Advance(4001);
    m_view->Redraw();
    Paint();
    EXPECT_EQ(Newest().timeLeft, 14999);
    Advance(1000);
    m_view->Redraw();
    Paint();
    EXPECT_EQ(Newest().timeLeft, 13999);

    m_session.Clock().SetTo(0x1'0000'0000 - 600);
    m_view->Redraw();
    Paint();
    m_session.Clock().SetTo(0x1'0000'0000 + 400);
    m_view->Redraw();
    Paint();
    EXPECT_EQ(Newest().timeLeft, 12999);

    // Running out takes the message off the map.
    for (int paint = 0; paint < 4; ++paint) {
        Advance(3500);
        m_view->Redraw();
        Paint();
    }
    EXPECT_FALSE(Newest().IsShown());
    EXPECT_FALSE(m_view->IsDirty());
}

// A chat line or the game's stop message of any length and content is shown as it comes, as plain
// text in the chat colour.
TEST_F(Win32GameViewTest, NotifiedTextsBecomeChatMessages) {
    MakeView();
    const std::string lines[] = {"Anna : %s%n%x {}", std::string(500, 'W'), ""};
    for (const std::string& line : lines) {
        std::string copy = line;
        m_view->ReceiveNotification(GNClient::kChatLine, &copy);
        EXPECT_EQ(Newest().text, line);
        EXPECT_EQ(Newest().reportType, Win32GameView::kChatType);
        EXPECT_EQ(Newest().colour, KSColor(192, 255, 255));
        EXPECT_EQ(Newest().location, kNullLocation);
    }
    std::string stopped = "The game has stopped.";
    m_view->ReceiveNotification(GameDocument::kGameStopped, &stopped);
    EXPECT_EQ(Newest().text, stopped);
    const int32_t newest = ToolViewReports::Instance().GetNewest();
    m_view->ReceiveNotification(GameDocument::kGameStopped, nullptr);
    EXPECT_EQ(ToolViewReports::Instance().GetNewest(), newest);
    Paint();
}

TEST_F(Win32GameViewTest, ThePerspectiveCommandsSetThePerspectiveAndMarkIt) {
    MakeView();
    constexpr UINT kMenu = 30091;
    platform::ResourceTable::Instance().AddMenu(
        platform::ProgramModule(), kMenu,
        platform::MenuTemplate{{{.text = "View",
                                 .popup = {{.text = "Friendly", .id = 42091},
                                           {.text = "Enemy", .id = 42092},
                                           {.text = "Actual", .id = 42093}}}}});
    HMENU loaded = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(kMenu));
    HMENU menu = GetSubMenu(loaded, 0);
    struct Case {
        UINT command;
        int32_t perspective;
    };
    for (const Case& c : {Case{42092, 2}, Case{42093, 1}, Case{42091, 0}}) {
        m_view->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(m_view->GetPerspective(), c.perspective);
        AfxUpdateMenuCommands(m_view.get(), menu);
        for (UINT command : {42091u, 42092u, 42093u}) {
            const bool marked = (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
            EXPECT_EQ(marked, command == c.command) << c.command << " " << command;
        }
    }
    DestroyMenu(loaded);
}

// Home goes to the map point of the report stepped to; End to the newest report, which becomes the
// one stepped to. A report without a place moves nothing.
TEST_F(Win32GameViewTest, TheReportKeysGoToTheReportsPlaces) {
    MakeView();
    Win32GameView::AddMapMessage("Older", 3, {400, 400}, nullptr, KSColor(0, 255, 128));
    Win32GameView::AddMapMessage("Newest", 3, {500, 450}, nullptr, KSColor(0, 255, 128));
    m_view->GoToCurrentReport();
    EXPECT_EQ(Scroll(), CPoint(0, 0));
    m_view->GoToLatestReport();
    EXPECT_EQ(ToolViewReports::Instance().GetCurrent(), ToolViewReports::Instance().GetNewest());
    EXPECT_EQ(Scroll(), CPoint(250 - 200, 225 - 150));
    ToolViewReports::Instance().StepOlder();
    m_view->GoToCurrentReport();
    EXPECT_EQ(Scroll(), CPoint(200 - 200, 200 - 150));
}

// A message keeps no pointer to a unit icon that has gone: going to it selects nothing.
TEST_F(Win32GameViewTest, AMessageForgetsAUnitIconThatIsDeleted) {
    MakeView();
    ScenRealForce force;
    auto icon = std::make_unique<PlainForceIcon>(force);
    Win32GameView::AddMapMessage("Sir, a company has been destroyed.", 3, kNullLocation, icon.get(),
                                 KSColor(248, 14, 37));
    Win32GameView::AddMapMessage("Sir, a crossing has been blown.", 15, kNullLocation, nullptr,
                                 KSColor(0, 255, 128));
    ASSERT_EQ(ToolViewReports::Instance().GetEntry(0).GetForce(), icon.get());
    icon.reset();
    EXPECT_EQ(ToolViewReports::Instance().GetEntry(0).GetForce(), nullptr);
    ToolViewReports::Instance().ShowLatest();
    ToolViewReports::Instance().StepOlder();
    m_view->GoToCurrentReport();
    EXPECT_TRUE(ToolSelections::Instance().GetForces().empty());
}

// Four messages, the second stepped to, and a chat line being typed.
TEST_F(Win32GameViewTest, PictureOfMessagesAndTheChatLine) {
    TwoPlayerNetwork network;
    MakeView();
    Win32GameView::AddMapMessage("Sir, 2nd Company has reached its objective.", 3, kNullLocation, nullptr,
                                 KSColor(0, 255, 128));
    Win32GameView::AddMapMessage("Sir, an air strike is available.", 1, kNullLocation, nullptr,
                                 KSColor(255, 255, 128));
    Win32GameView::AddMapMessage("Sir, 1st Battalion has lost a company.", 3, kNullLocation, nullptr,
                                 KSColor(248, 14, 37));
    Win32GameView::AddMapMessage("Anna : Ready when you are", 22, kNullLocation, nullptr,
                                 KSColor(192, 255, 255));
    ToolViewReports& reports = ToolViewReports::Instance();
    reports.ShowLatest();
    reports.StepOlder();
    reports.StepOlder();
    Type('\r');
    for (char character : std::string("On my way"))
        Type(character);
    m_view->Redraw();
    Paint();
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    platform::test::ScreenCapture::SaveWindow(m_main, std::string(CORVANE_SCREENSHOT_DIR) +
                                                          "/game_view_messages.png");
    EXPECT_EQ(ToolViewReportIterator(reports).GetCurrentPosition(), 1);
}

} // namespace
