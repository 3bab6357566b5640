#include "CXTPCommandBarsOptions.h"

XTPIconOptionRefs XTPResolveIconOptions(CXTPCommandBarsOptions* options)
{
    return {&options->iconsWithShadow, &options->useDisabledIcons, &options->useFadedIcons};
}
