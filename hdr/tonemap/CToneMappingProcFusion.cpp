// The exposure-fusion engine's life cycle within the processor.
#include "CToneMappingProc.h"

// The engine class comes with the fusion method; until then there is none to create, and
// Fusion stays null.
void CToneMappingProc::EnsureFusion()
{
}

void CToneMappingProc::ReleaseFusion()
{
    Fusion = nullptr;
}
