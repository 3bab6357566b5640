// Natively there is no window to run the manager in.
#include "app/SendToList.h"

INT_PTR RunSendToManagerDialog(SendToList&)
{
    return IDCANCEL;
}
