// Static control.
#pragma once

#include "platform/fw/CWnd.h"

class CStatic : public CWnd {};
