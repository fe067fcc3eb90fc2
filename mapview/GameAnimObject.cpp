#include "mapview/GameAnimObject.h"

void GameAnimObject::Accept(GameAnimObjectVisitor& visitor, bool) {
    visitor.Visit(*this);
}
