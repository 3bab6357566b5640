/*
 * Icon options without a paint manager: the options' own fields.
 */
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"

XTPIconOptionRefs XTPResolveIconOptions(CXTPCommandBarsOptions* options)
{
    return {&options->iconsWithShadow, &options->useDisabledIcons, &options->useFadedIcons};
}
