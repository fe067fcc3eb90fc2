#include "platform/framework/CMDIChildWnd.h"

#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& ActivationLog() {
    static std::vector<std::string> log;
    return log;
}

// A child frame that writes down each activation message as "name: +" (gained) or "name: -" (lost),
// with the names of the frames the message says gained and lost it.
class NamedFrame : public CMDIChildWnd {
public:
    explicit NamedFrame(std::string name) : m_name(std::move(name)) {}

    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override {
        ActivationLog().push_back(m_name + (activate ? ": +" : ": -") + " " + NameOf(activated) + "/" +
                                  NameOf(deactivated));
    }

private:
    static std::string NameOf(CWnd* window) {
        auto* frame = dynamic_cast<NamedFrame*>(window);
        return frame != nullptr ? frame->m_name : "none";
    }
    std::string m_name;
};

class CMDIChildWndTest : public ::testing::Test {
protected:
    CMDIChildWndTest() {
        ActivationLog().clear();
        m_parent.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    }
    ~CMDIChildWndTest() override { m_parent.DestroyWindow(); }

    platform::test::HeadlessSession m_session;
    CWnd m_parent;
};

// A frame is a visible child with its caption; made, it becomes the active one, and its making tells
// only itself.
TEST_F(CMDIChildWndTest, AFrameMadeIsAChildOfItsParentAndActive) {
    NamedFrame first("first");
    ASSERT_TRUE(
        first.Create(nullptr, "Map View", CMDIChildWnd::kDefaultStyle, CRect(10, 10, 300, 200), &m_parent));
    EXPECT_EQ(first.GetParent(), &m_parent);
    EXPECT_TRUE(first.GetStyle() & WS_CHILD);
    EXPECT_TRUE(first.IsWindowVisible());
    CString title;
    first.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Map View");
    EXPECT_TRUE(first.IsActiveChild());
    EXPECT_EQ(CMDIChildWnd::GetActiveChild(m_parent.GetSafeHwnd()), &first);
    EXPECT_EQ(ActivationLog(), std::vector<std::string>{"first: + first/none"});
    NamedFrame orphan("orphan");
    EXPECT_FALSE(
        orphan.Create(nullptr, "Map View", CMDIChildWnd::kDefaultStyle, CRect(0, 0, 10, 10), nullptr));
    first.DestroyWindow();
}

// Among sibling frames the one activated tells the one before it, then itself; activating the active
// one again tells nobody; when the active one goes the topmost other frame takes over.
TEST_F(CMDIChildWndTest, ActivationMovesAmongSiblingFramesWithOneMessageToEach) {
    NamedFrame first("first");
    NamedFrame second("second");
    ASSERT_TRUE(first.Create(nullptr, "one", CMDIChildWnd::kDefaultStyle, CRect(0, 0, 200, 200), &m_parent));
    ASSERT_TRUE(
        second.Create(nullptr, "two", CMDIChildWnd::kDefaultStyle, CRect(50, 50, 250, 250), &m_parent));
    EXPECT_EQ(ActivationLog(), (std::vector<std::string>{"first: + first/none", "first: - second/first",
                                                         "second: + second/first"}));
    ActivationLog().clear();
    first.MDIActivate();
    first.MDIActivate();
    EXPECT_EQ(ActivationLog(), (std::vector<std::string>{"second: - first/second", "first: + first/second"}));
    EXPECT_FALSE(second.IsActiveChild());

    ActivationLog().clear();
    first.DestroyWindow();
    EXPECT_EQ(CMDIChildWnd::GetActiveChild(m_parent.GetSafeHwnd()), &second);
    EXPECT_EQ(ActivationLog().back(), "second: + second/first");
    second.DestroyWindow();
    EXPECT_EQ(CMDIChildWnd::GetActiveChild(m_parent.GetSafeHwnd()), nullptr);
}

} // namespace
