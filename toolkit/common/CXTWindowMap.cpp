// The classic window map's run-time class.
#include "CXTWindowMap.h"

IMPLEMENT_DYNAMIC(CXTWindowMap, CObject)
