/*
 * Pairs a task reference with a revision number, stores them in that fixed order and resolves the
 * task on request.
 */
#include "scenario/events/BossTaskVersion.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenTask.h"

BossTaskVersion::BossTaskVersion(ScenTask* task, int32_t version) : m_task(task), m_version(version) {}

void BossTaskVersion::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_task);
    archive.SerializeLong(m_version);
}

ScenTask* BossTaskVersion::GetTask() const {
    return m_task.Get();
}
