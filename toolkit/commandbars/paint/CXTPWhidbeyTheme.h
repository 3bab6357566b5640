// The gradient look without the scheme tables: three colours adjusted to the system scheme.
#pragma once

#include "toolkit/commandbars/paint/CXTPOffice2003Theme.h"

class CXTPWhidbeyTheme : public CXTPOffice2003Theme {
public:
    CXTPWhidbeyTheme();

    void RefreshMetrics() override;
};
