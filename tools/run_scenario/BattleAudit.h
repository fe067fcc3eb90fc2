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

class ScenMissionPlan;
class ScenRealForce;
class ScenScenario;
class ScenSide;

// Looks at the battle each minute for what no wargamer would believe of it: a forming-up point
// farther from the objective than the attacker stood when the plan was made, a force left in a
// rout or retreat recovery past the longest time a recovery can take, a plan whose task times have
// fallen out of order, a current task with no end time, a force that stays on a map edge it was
// not placed on, a headquarters far ahead of all the forces it commands, and a force whose orders
// flicker: its task undone or given again unchanged, within minutes, over and over. It changes
// nothing the game reads, so it must look only while the game holds still.
class BattleAudit {
public:
    // The longest recovery: 10 minutes and 5 for each per cent of recent losses, at most 50.
    static constexpr int32_t kLongestRecoveryMinutes = 260;
    static constexpr int32_t kEdgeBand = 300;
    static constexpr int32_t kLongestOnEdgeMinutes = 6 * 60;
    // A headquarters this far from the nearest of its forces, and farther forward than any along the
    // way its side faced the enemy when the audit first looked, is ahead of them; for longer than
    // this it fails.
    static constexpr int32_t kAheadMetres = 5000;
    static constexpr int32_t kLongestAheadMinutes = 60;
    // A new task within this many minutes that brings back the one before, or gives the same again
    // at the same place, undoes a change; more of them in an hour than one each five minutes fail.
    static constexpr int32_t kUndoMinutes = 10;
    static constexpr int32_t kSamePlaceMetres = 100;
    static constexpr int32_t kMostUndoneInAnHour = 12;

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

    void ObserveForce(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    void ObserveRecovery(const ScenRealForce& force, int32_t now);
    void ObserveMapEdge(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    // Takes the way the side faces from the first look at both sides' forces.
    void ObserveFront(const ScenSide& side);
    void ObserveAhead(const ScenRealForce& force, int32_t now);
    void ObserveTaskChange(const ScenRealForce& force, int32_t now);
    void ObservePlan(const ScenMissionPlan& plan, const KSDateTime& now);
    void ObserveFormingUp(const ScenMissionPlan& plan);

    Tally m_formingUp;
    Tally m_recovery;
    Tally m_planTimes;
    Tally m_unsetEnd;
    Tally m_onEdge;
    Tally m_ahead;
    Tally m_flicker;
    int32_t m_mostUndone = 0;
    int32_t m_longestRecovery = 0;
    std::set<int32_t> m_inconsistentPlans;
    // By force object ID.
    std::map<int32_t, Spell> m_recovering;
    std::map<int32_t, Spell> m_edge;
    std::map<int32_t, Spell> m_aheadSpells;
    // By side object ID: from the mean place of its forces to the enemy's, at the first look.
    std::map<int32_t, KSSize<int32_t>> m_fronts;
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
    std::map<int32_t, std::deque<int32_t>> m_undone;
    std::set<int32_t> m_flickerTold;
    // The forces seen on the map, and those of them first seen on a map edge.
    std::set<int32_t> m_placed;
    std::set<int32_t> m_placedOnEdge;
    // The forming-up tasks already judged, by task object ID.
    std::set<int32_t> m_formingUpSeen;
};
