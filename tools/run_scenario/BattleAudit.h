#pragma once

#include "foundation/KSDateTime.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

class ScenMissionPlan;
class ScenRealForce;
class ScenScenario;

// Looks at the battle each minute for what no wargamer would believe of it: a forming-up point
// farther from the objective than the attacker stood when the plan was made, a force left in a
// rout or retreat recovery past the longest time a recovery can take, a plan whose task times have
// fallen out of order, a current task with no end time, and a force that stays on a map edge it was
// not placed on. It changes nothing the game reads, so it must look only while the game holds still.
class BattleAudit {
public:
    // The longest recovery: 10 minutes and 5 for each per cent of recent losses, at most 50.
    static constexpr int32_t kLongestRecoveryMinutes = 260;
    static constexpr int32_t kEdgeBand = 300;
    static constexpr int32_t kLongestOnEdgeMinutes = 6 * 60;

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
    };

    void ObserveForce(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    void ObserveRecovery(const ScenRealForce& force, int32_t now);
    void ObserveMapEdge(const ScenScenario& scenario, const ScenRealForce& force, int32_t now);
    void ObservePlan(const ScenMissionPlan& plan, const KSDateTime& now);
    void ObserveFormingUp(const ScenMissionPlan& plan);

    Tally m_formingUp;
    Tally m_recovery;
    Tally m_planTimes;
    Tally m_unsetEnd;
    Tally m_onEdge;
    int32_t m_longestRecovery = 0;
    std::set<int32_t> m_inconsistentPlans;
    // By force object ID.
    std::map<int32_t, Spell> m_recovering;
    std::map<int32_t, Spell> m_edge;
    // The forces seen on the map, and those of them first seen on a map edge.
    std::set<int32_t> m_placed;
    std::set<int32_t> m_placedOnEdge;
    // The forming-up tasks already judged, by task object ID.
    std::set<int32_t> m_formingUpSeen;
};
