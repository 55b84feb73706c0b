#pragma once
// Resource ids of the layer's test dialog, shared by its resource script, the program and the tests.

#define IDD_TEST_DIALOG 100
#define IDD_MISSING_CONTROL_DIALOG 101

// Controls.
#define IDC_LOG 1000
#define IDC_FILE_NAME 1001
#define IDC_BASE_ONLY 1002
#define IDC_OVERRIDDEN 1003
#define IDC_END 1004
#define IDC_COMBO 1005
#define IDC_LIST 1006
#define IDC_SLIDER 1007
#define IDC_START_TIMER 1008
#define IDC_UNSIGNED 1009
#define IDC_SIGNED 1010
#define IDC_LATER 1011
#define IDC_SAVE_DATA 1012
#define IDC_LOAD_DATA 1013
#define IDC_CLOSE_ON_OK 1014
#define IDC_OPEN_FILE 1015
#define IDC_SAVE_FILE 1016
#define IDC_QUERY_ICON 1017
#define IDC_IP_ADDRESS 1018
#define IDC_USE_CONTROLS 1019
#define IDC_MESSAGE_BOX 1020

// Commands without a control (as menus and accelerators send them).
#define ID_DIALOG_COMMAND 40001
#define ID_APP_COMMAND 40002

// Strings.
#define IDS_GREETING 200
#define IDS_FORMAT 201

// What the End button gives DoModal.
#define END_BUTTON_RESULT 4321
// The dialog's timer.
#define TEST_TIMER_ID 7
