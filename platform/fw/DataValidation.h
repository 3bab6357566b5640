// Range checks of exchanged dialog values.
#pragma once

#include "platform/fw/CDialog.h"

// On saving, a value outside [minimum, maximum] shows "Enter an integer between %1 and %2.",
// puts the focus on the field and fails the exchange.
void DDV_MinMaxInt(CDataExchange* dx, int id, int value, int minimum, int maximum);
