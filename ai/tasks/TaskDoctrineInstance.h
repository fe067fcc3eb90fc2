#pragma once

#include "ai/tasks/TaskDoctrine.h"

// Gives a doctrine class its one object, made on the first call and destroyed at program exit (the
// doctrines asked for first are destroyed last).
template <class Doctrine, class Base = TaskDoctrine>
class TaskDoctrineInstance : public Base {
public:
    static const Doctrine& Instance() {
        static const Doctrine doctrine;
        return doctrine;
    }
};
