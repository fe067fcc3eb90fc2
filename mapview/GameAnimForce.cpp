#include "mapview/GameAnimForce.h"

#include "scenario/forces/ScenBaseForce.h"

GameAnimForce::GameAnimForce(ScenBaseForce& force) : m_force(force) {
    m_force.SetAnimationObject(this);
}

GameAnimForce::~GameAnimForce() {
    if (m_force.GetAnimationObject() == this)
        m_force.SetAnimationObject(nullptr);
}

KSPoint<int32_t> GameAnimForce::GetPosition() const {
    return m_force.GetLocation();
}

bool GameAnimForce::IsOwnForce() const {
    return m_force.IsRealForce();
}
