#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepStorable.h"

#include <cstdint>

class ScenTask;

// One task of an order with the revision it had when the order was given, so that the receiver can
// tell an order that has changed again since.
class BossTaskVersion : public CKepStorable {
public:
    BossTaskVersion() = default;
    BossTaskVersion(ScenTask* task, int32_t version);

    // The task reference, then the version.
    void Serialize(CKepArchive& archive) override;

    // Null when unset or not loadable.
    ScenTask* GetTask() const;
    const CKepIDPtr<ScenTask>& GetTaskReference() const { return m_task; }
    int32_t GetVersion() const { return m_version; }

private:
    CKepIDPtr<ScenTask> m_task;
    int32_t m_version = 0;
};
