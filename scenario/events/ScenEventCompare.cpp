#include "scenario/events/ScenEventCompare.h"

#include "scenario/events/ScenEvent.h"

namespace {
struct OrderOf {
    KSDateTime time;
    CKepFloat key;
    int32_t objectID = -1;
};

OrderOf GetOrder(const CKepIDPtr<ScenEvent>& reference) {
    OrderOf order;
    if (reference.IsNull())
        return order;
    order.objectID = reference.GetObjectID();
    if (const ScenEvent* event = reference.Get()) {
        order.time = event->GetTime();
        order.key = event->GetOrderKey();
    }
    return order;
}
} // namespace

bool ScenEventCompare::operator()(const CKepIDPtr<ScenEvent>& a, const CKepIDPtr<ScenEvent>& b) const {
    if (a == b)
        return false;
    const OrderOf first = GetOrder(a);
    const OrderOf second = GetOrder(b);
    if (first.time != second.time)
        return first.time < second.time;
    if (first.key != second.key)
        return first.key < second.key;
    return first.objectID < second.objectID;
}
