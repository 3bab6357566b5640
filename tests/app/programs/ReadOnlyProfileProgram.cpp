// The program whose profile refuses every write, as the registry does for a user without the
// right to write the program's key.
#include "app/CZELIMApp.h"
#include "frame/CMainFrame.h"

namespace {

class ReadOnlyProfileApp : public CZELIMApp {
public:
    BOOL CanWriteProfile() const override { return FALSE; }
};

ReadOnlyProfileApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    CZELIMApp::s_frameClass = RUNTIME_CLASS(CMainFrame);
    return AfxWinMain(instance, commandLine, showCommand);
}
