#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>
#include <vector>

class CKepDatabase;

// The icons of the scenario's bridges, ferries and fords, under everything else on the map. The
// simulation changes a crossing while the map is painted, so the icons draw from a copy of what they
// show, taken when the object is made and at every sub-step.
class GameAnimCrossingPoints : public GameAnimObject {
public:
    // What the icon of one crossing shows.
    struct Crossing {
        int32_t kind;
        // Whether the demolition charges are laid: the preparation is past half the work.
        bool prepared;
        KSPoint<int32_t> midPoint;
    };

    explicit GameAnimCrossingPoints(CKepDatabase& database);

    const std::vector<Crossing>& GetCrossings() const { return m_crossings; }
    // Copies every crossing of the database, in database order.
    void Update();

    // Each icon centred on its crossing's mid point.
    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override { Update(); }
    void MinuteDone() override {}

    virtual void DrawCrossingPoint(GameAnimRefreshContext& context, const Crossing& crossing) = 0;

    // Past half the work; a crossing without work to do (a blown one) is never prepared.
    static bool IsPrepared(int32_t preparation, int32_t demolitionWork);

private:
    CKepDatabase& m_database;
    std::vector<Crossing> m_crossings;
};
