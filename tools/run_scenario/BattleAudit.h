#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ScenMissionPlan;
class ScenRealForce;
class ScenScenario;
class ScenSide;
class ScenTask;

// Looks at the battle each minute for what no wargamer would believe of it: a forming-up point
// farther from the objective than the attacker stood when the plan was made, or beyond the
// objective; a force left in a rout or retreat recovery past the longest time a recovery can take; a
// plan whose task times have fallen out of order; a current task with no end time; a force that
// stays near its own side's map edge though nothing placed or ordered it there; a headquarters far
// ahead of all the forces it commands, or far behind them while they fight; a force whose orders
// flicker, its task undone or given again unchanged within minutes over and over, or whose orders
// come faster than it could act on them; a force left idle on an objective it took while its side
// still has an attack to deliver; enemies standing side by side for an hour that neither sees; and
// a battalion that sends its companies into their assaults one at a time, hours apart. It changes
// nothing the game reads, so it must look only while the game holds still.
class BattleAudit {
public:
    // The longest recovery: 10 minutes and 5 for each per cent of recent losses, at most 50.
    static constexpr int32_t kLongestRecoveryMinutes = 260;
    // A force this near its own side's map edge for longer than this, though nothing placed it or
    // ordered it there, is parked; a reinforcement may stand there its first two hours on the map.
    static constexpr int32_t kEdgeBand = 1500;
    static constexpr int32_t kLongestOnEdgeMinutes = 6 * 60;
    static constexpr int32_t kArrivalMinutes = 2 * 60;
    // A headquarters farther than its echelon's distance from the nearest of its forces, ahead of
    // them all along the way its side faced the enemy when the audit first looked, or behind them all
    // while they fight, for longer than this fails.
    static constexpr int32_t kLongestApartMinutes = 60;
    // A new task within this many minutes that brings back the one before, or gives the same again
    // at the same place, undoes a change; one each five minutes for an hour fails. So do orders
    // received one each five minutes for an hour.
    static constexpr int32_t kUndoMinutes = 10;
    static constexpr int32_t kSamePlaceMetres = 100;
    static constexpr int32_t kUndoneInAnHourFail = 12;
    static constexpr int32_t kOrdersInAnHourFail = 12;
    // Idle on a taken objective while its side still has an attack to deliver, for longer than this.
    static constexpr int32_t kLongestIdleMinutes = 12 * 60;
    // Enemies this near each other, neither in contact, for longer than this.
    static constexpr int32_t kUnseenMetres = 500;
    static constexpr int32_t kLongestUnseenMinutes = 60;
    // Assaults of one battalion's companies this many minutes apart or more are not made together.
    static constexpr int32_t kApartAssaultMinutes = 60;

    void Observe(const ScenScenario& scenario);
    bool Passed() const;
    // The figures, one line each, with the first offender of each kind.
    void Print(std::ostream& out) const;

private:
    // How often one kind of fault was seen, and the first of them.
    struct Tally {
        int32_t count = 0;
        std::string first;
        void Add(const std::string& what);
    };
    // A spell of minutes a force has spent in one state, and the longest so far. A recovery's spell
    // follows the event that ends it: a force routed anew within a minute starts another recovery
    // with another event, unseen between two looks.
    struct Spell {
        int32_t since = 0;
        bool told = false;
        int32_t event = 0;
        // Marks the spell told the first time it has lasted longer than the minutes, and answers
        // whether it did so now: true once in a spell.
        bool MarkToldOnceItOutlasts(int32_t now, int32_t longest);
    };
    // Minutes of events within the last hour, and the most seen in one.
    struct HourCount {
        std::deque<int32_t> minutes;
        // The number within the hour after adding the minute.
        int32_t Add(int32_t now);
    };
    // A company's assault as it began: the company, the minute, whether no other company of its
    // battalion stood within reach, and how it is told.
    struct AssaultStart {
        int32_t company = 0;
        int32_t minute = 0;
        bool alone = false;
        std::string told;
    };

    void ObserveForce(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    void ObserveRecovery(const ScenRealForce& force, int32_t now);
    void ObserveMapEdge(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    // Takes the way the side faces from the first look at both sides' forces.
    void ObserveFront(const ScenSide& side);
    void ObserveApart(const ScenRealForce& force, const KSDateTime& now);
    void ObserveTaskChange(const ScenRealForce& force, int32_t now);
    void ObserveOrders(const ScenRealForce& force, int32_t now);
    void ObserveIdle(const ScenRealForce& force, const KSDateTime& now);
    void ObserveAssaultStart(const ScenRealForce& force, int32_t now);
    // The battalions that sent a company into an assault alone, hours apart from another company's,
    // each told by the later assault of its first such pair, earliest first.
    Tally FindPiecemealCommitments() const;
    void ObserveUnseenEnemies(const ScenScenario& scenario, const KSDateTime& now);
    void ObservePlan(const ScenMissionPlan& plan, const KSDateTime& now, bool judged);
    void ObserveFormingUp(const ScenMissionPlan& plan, bool judged);
    // Whether one of the side's forces has an attack still to deliver, by side object ID.
    void FindOpenAttacks(const ScenScenario& scenario);

    Tally m_formingUp;
    Tally m_formingUpBeyond;
    Tally m_recovery;
    Tally m_planTimes;
    Tally m_unsetEnd;
    Tally m_onEdge;
    Tally m_ahead;
    Tally m_behind;
    Tally m_flicker;
    Tally m_orders;
    Tally m_idle;
    Tally m_unseen;
    int32_t m_mostUndone = 0;
    int32_t m_mostOrders = 0;
    int32_t m_longestRecovery = 0;
    int32_t m_longestUnseen = 0;
    std::set<int32_t> m_inconsistentPlans;
    // The minute of the first look, or none yet.
    bool m_looked = false;
    int32_t m_firstLook = 0;
    // By force object ID.
    std::map<int32_t, Spell> m_recovering;
    std::map<int32_t, Spell> m_edge;
    std::map<int32_t, Spell> m_aheadSpells;
    std::map<int32_t, Spell> m_behindSpells;
    std::map<int32_t, Spell> m_idleSpells;
    // By the object IDs of two enemies, the lesser first.
    std::map<std::pair<int32_t, int32_t>, Spell> m_unseenSpells;
    // By side object ID: from the mean place of its forces to the enemy's, at the first look.
    std::map<int32_t, KSSize<int32_t>> m_fronts;
    std::set<int32_t> m_sidesAttacking;
    // A task as it was current: its object ID, type, place and the minute it became current.
    struct SeenTask {
        int32_t id = 0;
        int32_t type = -1;
        KSPoint<int32_t> place;
        int32_t since = 0;
    };
    // By force object ID: its current task and the one before, and the minutes of its undone changes
    // within the last hour.
    std::map<int32_t, std::array<SeenTask, 2>> m_lastTasks;
    std::map<int32_t, HourCount> m_undone;
    std::set<int32_t> m_flickerTold;
    // By force object ID: the receive-orders events it had pending at the last look, and the minutes
    // of those new within the last hour.
    std::map<int32_t, std::set<int32_t>> m_pendingOrders;
    std::map<int32_t, HourCount> m_ordersReceived;
    std::set<int32_t> m_ordersTold;
    // By battalion object ID: its companies' assaults as they began.
    std::map<int32_t, std::vector<AssaultStart>> m_assaults;
    // By force object ID: the minute it was first seen on the map, and those first seen on their own
    // side's map edge at the first look.
    std::map<int32_t, int32_t> m_arrived;
    std::set<int32_t> m_placedOnEdge;
    // The forming-up tasks already judged, by task object ID.
    std::set<int32_t> m_formingUpSeen;
};
