// Identifiers of the program's resources.
#pragma once

// Numbers the main frame's resources, two dialogs with their controls, the button captions and the
// cursors, so that code and resource data refer to the same items.
#define IDR_MAINFRAME 128
#define IDD_PROGRESS 103
#define IDD_MESSAGEBOX 134

#define IDC_PROGRESS_PERCENT 100
#define IDC_PROGRESS_BAR 101
#define IDC_PROGRESS_STATUS 102
#define IDC_PROGRESS_HEADING 202
#define IDC_PROGRESS_LABEL 1156

#define IDC_MESSAGE_LEFT 138
#define IDC_MESSAGE_HEADING 205
#define IDC_MESSAGE_BODY 209

// Windows finds a resource by type and number together, so a string may share its number with a
// dialog or cursor but not with another string.
#define IDS_ABORT 267
#define IDS_CANCEL 268
#define IDS_IGNORE 273
#define IDS_NO 275
#define IDS_OK 277
#define IDS_RETRY 278
#define IDS_YES 281

// The toolkit's cursors.
#define XTP_IDC_DRAGCOPY 9008
#define XTP_IDC_DRAGMOVE 9009
#define XTP_IDC_DRAGNONE 9010
#define XTP_IDC_HAND 9011
#define XTP_IDC_MOVE 9012
#define XTP_IDC_HSPLITBAR 9970
#define XTP_IDC_VSPLITBAR 9971

// The alignment and ghost editors' cursors.
#define IDC_PAN_HAND 147
#define IDC_MASK_BRUSH 172
#define IDC_MASK_ERASER 307
