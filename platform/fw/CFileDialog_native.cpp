// Natively there is no system dialog: an unscripted dialog is cancelled.
#include "platform/fw/CFileDialog.h"

#include <sys/stat.h>

bool CFileDialog::RunSystemDialog()
{
    return false;
}

bool CFileDialog::ChosenFileExists(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}
