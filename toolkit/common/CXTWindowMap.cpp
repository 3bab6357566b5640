// The classic window map's run-time class.
#include "toolkit/common/CXTWindowMap.h"

IMPLEMENT_DYNAMIC(CXTWindowMap, CObject)
