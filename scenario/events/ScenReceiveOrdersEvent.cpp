#include "scenario/events/ScenReceiveOrdersEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenReceiveOrdersEvent, ScenReceiveOrdersEvent::kClassID, ScenEvent::kClassID)

// The orders carry no tasks until the orders chain is built.
void ScenReceiveOrdersEvent::Execute() {}
