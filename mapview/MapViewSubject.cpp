/*
 * Holds the shared subject, constructed on the first call.
 */
#include "mapview/MapViewSubject.h"

KSSubject& MapViewSubject() {
    static KSSubject subject;
    return subject;
}
