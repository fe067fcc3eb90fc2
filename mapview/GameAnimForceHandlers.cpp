/*
 * Keeps and orders the unit icons of a side: one handler files the icons of its own forces in
 * lists by level, one holds the icons of its intelligence records, and a small one draws the
 * markers of destroyed units from both. Build creates the icons and then refreshes them from their
 * forces. A notification only marks the real forces' handler dirty; its next Step drops dead
 * icons, prunes the plan's tasks and files the icons again. m_icons owns the icons while m_levels
 * only points at them, so removing a single icon goes through DeleteIcon, which clears both.
 */
#include "mapview/GameAnimForceHandlers.h"

#include "data/estab/EstabForce.h"
#include "foundation/KSMapViewOptions.h"
#include "game/GamePlan.h"
#include "game/ScenarioDocument.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimRefreshContext.h"
#include "mapview/Win32GameAnimForce.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kHandlerNoLevel = -1;
constexpr int32_t kHandlerVeryOldRecord = 2;

// The current game document, when the program runs a game.
ScenarioDocument* GameDocumentOfIcons() {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document != nullptr && document->IsGame() ? document : nullptr;
}

void RefreshIconFromForce(GameAnimForce& icon, bool always) {
    // The flag is raised before the update, so that the update meets a force marked as changed.
    icon.GetForce().SetDisplayChanged(true);
    icon.UpdateFromForce(&icon.GetForce(), always);
}

} // namespace

GameAnimForceHandler::~GameAnimForceHandler() {
    for (GameAnimForce* icon : m_icons)
        delete icon;
}

void GameAnimForceHandler::DrawEliminated(GameAnimRefreshContext& context) {
    for (GameAnimForce* icon : m_icons) {
        if (!icon->IsDead() && icon->GetData().mapStatus == kMapStatusDestroyed)
            icon->DrawAtForcePosition(context);
    }
}

void GameAnimForceHandler::DeleteIcon(GameAnimForce* icon) {
    // The derived handler's lists let go of the pointer while it is still valid; the icon is freed
    // last.
    OnIconDeleted(icon);
    std::erase(m_icons, icon);
    delete icon;
}

void GameAnimForceHandler::AcceptList(std::vector<GameAnimForce*>& list, GameAnimObjectVisitor& visitor,
                                      bool reverse, bool backwards) {
    // Indices rather than iterators: a dead icon leaves the list during the walk.
    const auto visitAt = [&](size_t index) {
        GameAnimForce* icon = list[index];
        if (!icon->IsDead()) {
            icon->Accept(visitor, reverse);
            return true;
        }
        // The entry leaves by its index before DeleteIcon runs, because this list may be a copy
        // that DeleteIcon does not know about.
        list.erase(list.begin() + std::ptrdiff_t(index));
        DeleteIcon(icon);
        return false;
    };
    if (backwards) {
        // Going backwards, an erase shifts only entries already visited, so the index can simply
        // count down.
        for (size_t index = list.size(); index > 0;)
            visitAt(--index);
    } else {
        // After an erase the index stays put: with A, dead B, C, index 1 drops B and then meets C
        // at 1.
        for (size_t index = 0; index < list.size();)
            index += visitAt(index) ? 1 : 0;
    }
}

void GameAnimForceHandler::DeleteDeadIcons() {
    // DeleteIcon erases from m_icons, so the dead icons are gathered first instead of being
    // deleted while that vector is walked.
    std::vector<GameAnimForce*> dead;
    std::copy_if(m_icons.begin(), m_icons.end(), std::back_inserter(dead),
                 [](const GameAnimForce* icon) { return icon->IsDead(); });
    for (GameAnimForce* icon : dead)
        DeleteIcon(icon);
}

GameAnimRealForceHandler::GameAnimRealForceHandler(ScenSide& side, int32_t sideNumber)
    : GameAnimForceHandler(side, sideNumber) {
    // A handler of another side, or one made outside a game, does not attach here, so its Step
    // files nothing again unless something else notifies it.
    if (ScenarioDocument* game = GameDocumentOfIcons(); game != nullptr && game->GetLocalSide() == &side)
        game->Attach(this);
}

void GameAnimRealForceHandler::Build() {
    for (const auto& force : GetSide().GetForces()) {
        if (force.Get() == nullptr)
            continue;
        GameAnimForce* icon = Win32GameAnimForce::Create(force.Get(), GetManager());
        // With -1 as the old level nothing is taken out; the first icon filed under 12 grows
        // m_levels to 13 lists.
        File(icon, kHandlerNoLevel, kInitialLevel);
        AddIcon(icon);
        if (force->GetMapStatus() == kMapStatusReinforcement)
            icon->GetData().UpdateReinforcement(force.Get());
    }
    // The data is refreshed before Relink, which reads the map status from it to choose the icons
    // it files.
    for (GameAnimForce* icon : GetIcons())
        RefreshIconFromForce(*icon, true);
    Relink();
}

void GameAnimRealForceHandler::Relink() {
    const auto onMap = [](const GameAnimForce* icon) {
        return !icon->IsDead() && icon->GetData().mapStatus == kMapStatusOnMap;
    };
    // The links of all on-map icons are renewed before any level is read, so no level is taken
    // while another icon's links are stale. Icons off the map stay in the list they were last
    // filed in.
    for (GameAnimForce* icon : GetIcons()) {
        if (onMap(icon))
            icon->GetData().UpdateLinks();
    }
    for (GameAnimForce* icon : GetIcons()) {
        if (!onMap(icon))
            continue;
        int oldLevel = 0;
        int newLevel = 0;
        icon->GetData().GetLevelChange(oldLevel, newLevel);
        File(icon, oldLevel, newLevel);
    }
}

void GameAnimRealForceHandler::UpdateAll(bool always) {
    for (GameAnimForce* icon : GetIcons()) {
        if (!icon->IsDead())
            RefreshIconFromForce(*icon, always);
    }
}

void GameAnimRealForceHandler::File(GameAnimForce* icon, int32_t oldLevel, int32_t newLevel) {
    // An unchanged level keeps the icon's place in its list, and a negative new level leaves it
    // filed where it was.
    if (oldLevel == newLevel || newLevel < 0)
        return;
    // oldLevel must name the list that holds the icon: with a wrong one the pointer would end up
    // in two lists and be visited twice.
    if (oldLevel >= 0 && size_t(oldLevel) < m_levels.size())
        std::erase(m_levels[size_t(oldLevel)], icon);
    if (m_levels.size() <= size_t(newLevel))
        m_levels.resize(size_t(newLevel) + 1);
    // Taken only after the resize, which may move the lists in memory and would leave an earlier
    // reference dangling.
    std::vector<GameAnimForce*>& list = m_levels[size_t(newLevel)];
    const EstabForce* estab = icon->GetData().estabForce;
    if (estab == nullptr) {
        list.insert(list.begin(), icon);
        return;
    }
    const int32_t echelon = estab->GetFigures().echelon;
    // Lists run from high echelon numbers to low. With 9, 7, 4 present, a new 7 stops at the 4 and
    // gives 9, 7, 7, 4, behind its equal. Icons without a record are passed over, and if no lower
    // number is found the icon goes last.
    const auto larger = std::find_if(list.begin(), list.end(), [echelon](const GameAnimForce* other) {
        const EstabForce* otherEstab = other->GetData().estabForce;
        return otherEstab != nullptr && otherEstab->GetFigures().echelon < echelon;
    });
    list.insert(larger, icon);
}

void GameAnimRealForceHandler::OnIconDeleted(GameAnimForce* icon) {
    // Searches all the lists, so the removal does not depend on knowing the icon's current level.
    for (std::vector<GameAnimForce*>& list : m_levels)
        std::erase(list, icon);
}

void GameAnimRealForceHandler::Step() {
    DeleteDeadIcons();
    for (GameAnimForce* icon : GetIcons())
        icon->Step();
    // However many notifications came since the last step, the tasks are pruned and the icons
    // filed again just once.
    if (!m_dirty)
        return;
    if (ScenarioDocument* game = GameDocumentOfIcons()) {
        const ScenHumanPlayer* player = game->GetLocalPlayer();
        const ScenPlayerPlan* plan = player != nullptr ? player->GetPlayerPlan() : nullptr;
        if (plan != nullptr)
            game->GetGamePlan().PruneTasks(plan->GetForceGroup());
    }
    Relink();
    m_dirty = false;
}

void GameAnimRealForceHandler::MinuteDone() {
    for (GameAnimForce* icon : GetIcons())
        icon->MinuteDone();
}

void GameAnimRealForceHandler::Accept(GameAnimObjectVisitor& visitor, bool reverse) {
    if (!visitor.Accepts(*this))
        return;
    for (size_t step = 0; step < m_levels.size(); ++step) {
        // With 13 lists the forward pass takes 12 down to 0 and reverse takes 0 up to 12. Each
        // list is also walked from its other end, which makes reverse the exact mirror of forward.
        const size_t level = reverse ? step : m_levels.size() - 1 - step;
        AcceptList(m_levels[level], visitor, reverse, reverse);
    }
}

void GameAnimRealForceHandler::ReceiveNotification(int32_t code, void*) {
    if (ChangesIcons(code))
        m_dirty = true;
}

bool GameAnimRealForceHandler::TakesQueued(int32_t code) const {
    return ChangesIcons(code);
}

bool GameAnimRealForceHandler::ChangesIcons(int32_t code) {
    return code == kOrdersOrReportsChanged || code == kForceChanged || code == kReinforcementArrived;
}

void GameAnimEnemyForceHandler::Build() {
    for (const auto& record : GetSide().GetKnownEnemies()) {
        if (record.Get() == nullptr)
            continue;
        GameAnimForce* icon = Win32GameAnimForce::Create(record.Get(), GetManager());
        // Hidden until its data is refreshed, since the age that decides whether it shows is read
        // from that data in the second loop.
        icon->SetShown(false);
        AddIcon(icon);
    }
    for (GameAnimForce* icon : GetIcons()) {
        RefreshIconFromForce(*icon, true);
        icon->SetShown(icon->GetData().ageState != kHandlerVeryOldRecord);
    }
}

void GameAnimEnemyForceHandler::RevealAll() {
    for (GameAnimForce* icon : GetIcons()) {
        // A dead icon gives a null pointer, which dynamic_cast passes on as null, so its force is
        // not asked for.
        auto* record = dynamic_cast<ScenIntelEnemyForce*>(icon->IsDead() ? nullptr : &icon->GetForce());
        const ScenRealForce* real = record != nullptr ? record->GetRealForce() : nullptr;
        if (real == nullptr || !real->IsOnMap())
            continue;
        // The record must take over the real force's state first, because the icon's data is then
        // updated from the record.
        record->CopyFromRealForce();
        icon->GetData().Update(record, true);
        icon->PlaceAt(real->GetLocation());
        icon->SetShown(true);
    }
}

void GameAnimEnemyForceHandler::Step() {
    DeleteDeadIcons();
    const std::vector<GameAnimForce*>& icons = GetIcons();
    for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon)
        (*icon)->Step();
}

void GameAnimEnemyForceHandler::MinuteDone() {
    const std::vector<GameAnimForce*>& icons = GetIcons();
    for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon)
        (*icon)->MinuteDone();
}

void GameAnimEnemyForceHandler::Accept(GameAnimObjectVisitor& visitor, bool reverse) {
    if (!visitor.Accepts(*this))
        return;
    // AcceptList erases by index from the list it is given and DeleteIcon erases from m_icons, so
    // the walk needs a list of its own.
    std::vector<GameAnimForce*> icons = GetIcons();
    AcceptList(icons, visitor, reverse, !reverse);
}

void GameAnimEliminatedUnitsHandler::Refresh(GameAnimRefreshContext& context) {
    const KSMapViewOptions* options = context.GetOptions();
    if (options == nullptr || !options->ShowsEliminatedUnits())
        return;
    if (m_own != nullptr)
        m_own->DrawEliminated(context);
    if (m_enemy != nullptr)
        m_enemy->DrawEliminated(context);
}
