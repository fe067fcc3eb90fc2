#pragma once

#include "foundation/KSSubject.h"

// The one subject on which every map view announces what happened to it, for whoever follows the
// current view.
KSSubject& MapViewSubject();
