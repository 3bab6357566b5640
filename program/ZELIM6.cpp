// The program: the application object and the entry that runs it with the main frame of choice.
#include "app/CZELIMApp.h"
#include "frame/CMainFrame.h"

CZELIMApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    CZELIMApp::s_frameClass = RUNTIME_CLASS(CMainFrame);
    return AfxWinMain(instance, commandLine, showCommand);
}
