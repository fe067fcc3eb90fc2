#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"

#include <cstdint>

class ScenHumanPlayer;
class ScenRealForce;
class ScenReceiveOrdersEvent;
class ScenTask;

// Orders reach a force only after the orders delay: each issue queues one receive-orders event
// from the issuing headquarters to the receiving force, and the caller then adds the tasks of the
// orders to it. Both return the queued event, owned by the receiver's database; null when the
// receiver is in no database.

// The staff's orders. Orders whose first task is an Assault, Bombard, Fire or Reorg task arrive in a
// minute, as do orders at the start, orders to a force that arrived within the hour, and orders
// issued without the delay flag.
ScenReceiveOrdersEvent* IssueOrders(int32_t orderSource, ScenRealForce& issuer, ScenRealForce& receiver,
                                    int32_t replanMode, int32_t delayFlag, const ScenTask* firstTask);
// The player's orders, which also name the player; only Bombard and Fire tasks go at once.
ScenReceiveOrdersEvent* IssueOrdersFromPlayer(int32_t orderSource, ScenHumanPlayer* player,
                                              ScenRealForce& issuer, ScenRealForce& receiver,
                                              int32_t replanMode, int32_t delayFlag,
                                              const ScenTask* firstTask);

// The delay of orders that fall under the rule: the issuer's echelon sets the base, both forces'
// effectiveness and their distance against the issuer's command radius scale it, then the
// scenario's factor.
KSDuration ComputeOrdersDelay(const ScenRealForce& issuer, const ScenRealForce& receiver, CKepFloat factor);
