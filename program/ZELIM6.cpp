// The program: the application object and the entry that runs it with the main frame of choice.
#include "app/CStandInFrame.h"
#include "app/CZELIMApp.h"

CZELIMApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    CZELIMApp::s_frameClass = RUNTIME_CLASS(CStandInFrame);
    return AfxWinMain(instance, commandLine, showCommand);
}
