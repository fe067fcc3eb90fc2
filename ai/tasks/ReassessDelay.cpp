#include "ai/tasks/ReassessDelay.h"

namespace {
// The least a force waits between two looks at a task it is simply carrying on with.
const KSDuration kLeastDelay(15);
} // namespace

// The delay by echelon, staff rating and the kind of task comes with the reassessment itself;
// until then every force waits the least delay, without a draw.
KSDuration ComputeReassessDelay(const ScenRealForce&, int32_t) {
    return kLeastDelay;
}
