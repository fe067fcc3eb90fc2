#include "mapview/Win32GameView.h"

#include "datawindows/ForceDataWindow.h"
#include "foundation/KSApplication.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/ToolViewReports.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/Win32WindowFactory.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "tests/interface/FrontEndFixture.h"

#include <memory>
#include <vector>

namespace {

// The fixture battle started as a single-player game, the player's forces on the map with icons,
// shown by an in-game view filling a 640 x 480 main window at zoom shift 3.
class Win32GameViewGameTest : public FrontEndFixture {
protected:
    Win32GameViewGameTest() {
        m_game.Start();
        Document().CreateMapDrawConfig();
        EXPECT_TRUE(m_main.CreateEx(0, AfxRegisterWndClass(0), "Corvane Ridge", WS_POPUP | WS_VISIBLE, 0, 0,
                                    640, 480, nullptr, nullptr));
        SetMainWindow(&m_main);
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == Document().GetLocalSide() && force->IsOnMap())
                m_icons.push_back(std::make_unique<PlainForceIcon>(*force));
        m_view = new Win32GameView;
        EXPECT_TRUE(m_view->Create(CRect(0, 0, 640, 480), &m_main));
        Document().AddMapView(m_view);
        m_view->SetZoomShift(3);
        ToolState::SetTool(kToolArrow);
        Pump();
    }
    ~Win32GameViewGameTest() override {
        ForceDataWindow::CloseAll();
        Document().RemoveMapView(m_view);
        m_view->DestroyWindow();
        delete m_view;
        Pump();
        SetMainWindow(nullptr);
        m_main.DestroyWindow();
        ToolState::Shutdown();
        ToolSelections::Destroy();
        ToolViewReports::Instance().ClearAll();
        m_icons.clear();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    ScenRealForce& OwnForce() const { return dynamic_cast<ScenRealForce&>(m_icons.front()->GetForce()); }
    static ScenBaseForce* SelectedForce() {
        const ToolSelections::List& forces = ToolSelections::Instance().GetForces();
        if (forces.size() != 1)
            return nullptr;
        return &dynamic_cast<ToolSelectedForce&>(*forces.front()).GetForce()->GetForce();
    }
    // A report for the player, stored with the game, about the force.
    ScenReport* StoredReport(ScenBaseForce* force, const KSPoint<int32_t>& location) {
        auto* report = new ScenReport;
        Document().GetScenarioDatabase().Add(report);
        report->SetForce(force);
        report->SetLocation(location);
        report->SetValue(1);
        report->SetText("Sir, we have lost contact.");
        return report;
    }

    SinglePlayerGame m_game;
    Win32ToolFactory m_toolFactory;
    Win32WindowFactory m_windowFactory;
    std::vector<std::unique_ptr<GameAnimForce>> m_icons;
    CWnd m_main;
    Win32GameView* m_view = nullptr;
};

// A selected force of the player's, or an intelligence record, opens its force data window owned by
// the main window; a second request brings the same window forward.
TEST_F(Win32GameViewGameTest, ShowDataOpensTheForceDataWindowOfAForce) {
    ScenRealForce& own = OwnForce();
    m_view->ShowData(ToolSelectedForce(own.GetAnimationObject(), Win32GameView::kRealForceKind));
    m_view->ShowData(ToolSelectedForce(own.GetAnimationObject(), Win32GameView::kRealForceKind));
    Pump();
    ASSERT_EQ(ForceDataWindow::GetOpenWindows().size(), 1u);
    EXPECT_EQ(&ForceDataWindow::GetOpenWindows().front()->GetForce(), &own);

    auto* record = new ScenIntelEnemyForce;
    Document().GetScenarioDatabase().Add(record);
    Document().GetLocalSide()->AddKnownEnemy(record);
    PlainForceIcon recordIcon(*record);
    m_view->ShowData(ToolSelectedForce(&recordIcon, Win32GameView::kIntelForceKind));
    Pump();
    ASSERT_EQ(ForceDataWindow::GetOpenWindows().size(), 2u);
    EXPECT_EQ(&ForceDataWindow::GetOpenWindows().back()->GetForce(), record);
    ForceDataWindow::CloseAll();
}

// A report about a force of the player's selects the force when the player goes to it, and the view
// centres on the report's place; a report whose force has gone is shown without one.
TEST_F(Win32GameViewGameTest, GoingToAReportSelectsItsForceUnlessTheForceIsGone) {
    ScenRealForce& own = OwnForce();
    m_windowFactory.ShowReport(StoredReport(&own, {4000, 3000}));
    m_view->GoToLatestReport();
    EXPECT_EQ(SelectedForce(), &own);
    EXPECT_EQ(ToolSelections::Instance().GetForces().front()->GetKind(), Win32GameView::kRealForceKind);
    EXPECT_EQ(m_view->GetScroll(), CPoint((4000 >> 3) - 320, (3000 >> 3) - 240));

    // Removing the force from the database deletes it; the report's reference no longer resolves.
    auto* lost = new ScenRealForce;
    Document().GetScenarioDatabase().Add(lost);
    ScenReport* report = StoredReport(lost, kNullLocation);
    ASSERT_EQ(report->GetForce(), lost);
    lost->DeleteFromDatabase();
    ToolSelections::Instance().Clear(Win32GameView::kAllSelectionKinds);
    m_windowFactory.ShowReport(report);
    ToolViewReports& reports = ToolViewReports::Instance();
    EXPECT_EQ(reports.GetEntry(reports.GetNewest()).GetForce(), nullptr);
    m_view->GoToLatestReport();
    EXPECT_EQ(SelectedForce(), nullptr);
    Pump();
}

} // namespace
