// Dialog data exchange of a run of radio buttons with consecutive ids.
#pragma once

class CDataExchange;

// value = index of the checked button from firstId (-1 when none is checked); loading checks
// the button of value and clears the others.
void ExchangeRadioGroup(CDataExchange* dx, int firstId, int count, int& value);
