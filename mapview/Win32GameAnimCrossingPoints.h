#pragma once

#include "mapview/GameAnimCrossingPoints.h"

// The crossing icons drawn from their strip on a map view's device context.
class Win32GameAnimCrossingPoints : public GameAnimCrossingPoints {
public:
    static Win32GameAnimCrossingPoints* Create(CKepDatabase& database);

    void DrawCrossingPoint(GameAnimRefreshContext& context, const Crossing& crossing) override;

private:
    using GameAnimCrossingPoints::GameAnimCrossingPoints;
};
