#include "mapview/Win32GameViewFrame.h"

#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "mapview/MapScaleComboBox.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32GameView.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/User.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps a frame open by refusing its closing while told to.
class CloseRefuser : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void* data) override {
        if (code == Win32MapViewFrame::kCloseRequested) {
            auto* request = static_cast<Win32MapViewFrame::CloseRequest*>(data);
            frames.push_back(request->frame);
            request->allow = !refuse;
        }
    }
    bool refuse = true;
    std::vector<Win32MapViewFrame*> frames;
};

// The fixture battle's document with its map drawing prepared, and a main window whose client area
// holds the frames the document makes.
class Win32MapViewFrameTest : public ::testing::Test {
protected:
    Win32MapViewFrameTest() {
        Document().CreateMapDrawConfig();
        m_main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    }
    ~Win32MapViewFrameTest() override {
        m_frames.clear();
        m_main.DestroyWindow();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    Win32GameViewFrame& MakeFrame(const CRect& rect = CRect(0, 0, 600, 400)) {
        m_frames.push_back(Document().CreateViewFrame());
        EXPECT_TRUE(m_frames.back()->CreateFrame(&m_main, rect));
        platform::test::MessagePump::UntilIdle();
        return *m_frames.back();
    }

    platform::test::HeadlessSession m_session;
    ScopedCurrentDirectory m_inProgramFolder{CORVANE_DATA_DIR};
    SinglePlayerGame m_game;
    CWnd m_main;
    std::vector<std::unique_ptr<Win32GameViewFrame>> m_frames;
};

// The document's frame is an undecorated child showing an in-game view of the document over its
// whole client area, titled by the document; the controls are made and hidden, the scale list
// naming the six scales.
TEST_F(Win32MapViewFrameTest, TheDocumentsFrameShowsAnInGameViewOverItsWholeClientArea) {
    Win32GameViewFrame& frame = MakeFrame();
    EXPECT_EQ(&frame.GetDocument(), &Document());
    EXPECT_EQ(frame.GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_TRUE(frame.GetStyle() & WS_CHILD);
    CString title;
    frame.GetWindowText(title);
    EXPECT_EQ(std::string(title), Document().GetTitle());
    auto* view = dynamic_cast<Win32GameView*>(frame.GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Document().GetMapView(), view);
    CRect client;
    frame.GetClientRect(&client);
    CRect viewRect;
    view->GetClientRect(&viewRect);
    EXPECT_EQ(viewRect.Size(), client.Size());
    EXPECT_FALSE(frame.GetHorizontalBar().IsWindowVisible());
    EXPECT_FALSE(frame.GetVerticalBar().IsWindowVisible());
    MapScaleComboBox& scale = *frame.GetScaleBox();
    EXPECT_FALSE(scale.IsWindowVisible());
    ASSERT_EQ(scale.GetCount(), 6);
    CString item;
    scale.GetLBText(3, item);
    EXPECT_EQ(std::string(item), "16 Metres Per Pixel");
    scale.GetLBText(5, item);
    EXPECT_EQ(std::string(item), "64 Metres Per Pixel");
    EXPECT_EQ(scale.GetShift(), view->GetZoomShift());

    frame.DestroyWindow();
    EXPECT_EQ(Document().GetMapView(), nullptr) << "the view's going leaves the document";
}

// Closing the document closes every view it shows, each with its frame.
TEST_F(Win32MapViewFrameTest, ClosingTheDocumentLeavesNoViewAndNoFrame) {
    const HWND first = MakeFrame(CRect(0, 0, 400, 300)).m_hWnd;
    const HWND second = MakeFrame(CRect(400, 0, 800, 300)).m_hWnd;
    ASSERT_EQ(Document().GetMapViewCount(), 2);
    Document().Close();
    platform::test::MessagePump::UntilIdle();
    EXPECT_EQ(Document().GetMapViewCount(), 0);
    EXPECT_EQ(Document().GetMapView(), nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    for (const auto& frame : m_frames)
        EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
}

// "16 Metres Per Pixel" zooms the view to shift 4 about its centre; a zoom of the view selects its
// item; the bars follow the view's scrolling.
TEST_F(Win32MapViewFrameTest, TheScaleListAndTheViewsZoomFollowEachOther) {
    Win32GameViewFrame& frame = MakeFrame();
    Win32MapView& view = *frame.GetView();
    MapScaleComboBox& scale = *frame.GetScaleBox();
    const KSPoint<int32_t> middle(4000, 3000);
    view.CentreOn(2, middle);
    EXPECT_EQ(scale.GetShift(), 2);
    EXPECT_EQ(scale.GetCurSel(), 1);
    const CPoint centre = view.MapToClient(middle);
    scale.SetCurSel(3);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(Win32MapViewFrame::kScaleBoxId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(scale.GetSafeHwnd()));
    EXPECT_EQ(view.GetZoomShift(), 4);
    EXPECT_NEAR(view.MapToClient(middle).x, centre.x, 1);
    EXPECT_NEAR(view.MapToClient(middle).y, centre.y, 1);

    view.SetZoomShift(1);
    view.ScrollTo(300, 200);
    EXPECT_EQ(frame.GetHorizontalBar().GetScrollPos(), view.GetScroll().x);
    EXPECT_EQ(frame.GetVerticalBar().GetScrollPos(), view.GetScroll().y);
}

// Dragging the left edge 40 pixels to the right keeps the map where it was on screen.
TEST_F(Win32MapViewFrameTest, ALeftEdgeDraggedRightKeepsTheMapInPlace) {
    Win32GameViewFrame& frame = MakeFrame();
    Win32MapView& view = *frame.GetView();
    view.SetZoomAndScroll(1, 200, 100);
    frame.SendMessage(WM_SIZING, WMSZ_LEFT, 0);
    frame.MoveWindow(40, 0, 560, 400);
    EXPECT_EQ(view.GetScroll(), CPoint(240, 100));
    frame.SendMessage(WM_SIZING, WMSZ_BOTTOM, 0);
    frame.MoveWindow(40, 0, 560, 300);
    EXPECT_EQ(view.GetScroll(), CPoint(240, 100)) << "the bottom edge moves no map";
}

// Closing asks the frame's observers: one that refuses keeps it; then it closes.
TEST_F(Win32MapViewFrameTest, AnObserverRefusingTheCloseKeepsTheFrame) {
    Win32GameViewFrame& frame = MakeFrame();
    CloseRefuser refuser;
    frame.KSSubject::Attach(&refuser);
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame.GetSafeHwnd()));
    EXPECT_EQ(refuser.frames, std::vector<Win32MapViewFrame*>{&frame});
    refuser.refuse = false;
    frame.SendMessage(WM_CLOSE);
    EXPECT_EQ(frame.GetSafeHwnd(), nullptr);
}

// Activation among two frames tells the map-view subject which view was left and which came forward,
// and gives the view in front the keyboard.
TEST_F(Win32MapViewFrameTest, ActivationAmongFramesIsToldWithTheirViews) {
    Win32GameViewFrame& first = MakeFrame();
    Win32GameViewFrame& second = MakeFrame(CRect(100, 100, 500, 400));
    NotificationLog told(MapViewSubject());
    first.MDIActivate();
    ASSERT_EQ(told.Codes(),
              (std::vector<int32_t>{Win32MapView::kFrameDeactivated, Win32MapView::kViewCreated}));
    EXPECT_EQ(told.received[0].second, second.GetView());
    EXPECT_EQ(told.received[1].second, first.GetView());
    EXPECT_EQ(CWnd::GetFocus(), first.GetView());
}

} // namespace
