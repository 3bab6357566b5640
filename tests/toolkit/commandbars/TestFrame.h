// Identifiers of the test frame's menu, accelerators and toolbar (resources only the tests use).
#pragma once

#define IDR_TEST_FRAME 7700
#define IDR_TEST_MDI_CHILD 7701
#define IDR_TEST_WINDOW_MENU 7702

#define ID_TEST_FILE_NEW 57600
#define ID_TEST_FILE_OPEN 57601
#define ID_TEST_FILE_SAVE 57603
#define ID_TEST_FORMAT_BOLD 7710
#define ID_TEST_EDIT_UNDO 57643
#define ID_TEST_EDIT_CUT 57635
#define ID_TEST_EDIT_COPY 57634
#define ID_TEST_EDIT_PASTE 57637
#define ID_TEST_EDIT_DELETE 57632
#define ID_TEST_TOOLBARS 59392
#define ID_TEST_WINDOW_LIST 35000
