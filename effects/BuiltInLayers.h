// The constructors of the built-in effect layer classes by layer type.
#pragma once

#include "effects/CLayerMaster.h"

// The class of a built-in type 2 to 27, or null for another number.
LayerCreator BuiltInLayerCreator(int type);
