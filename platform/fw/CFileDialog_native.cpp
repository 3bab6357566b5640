// Natively there is no system dialog: an unscripted dialog is cancelled.
#include "platform/fw/CFileDialog.h"

bool CFileDialog::RunSystemDialog()
{
    return false;
}
