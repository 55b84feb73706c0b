// Resource, command, control and timer ids of vqxPlayer and of its language libraries, shared by the
// resource scripts and the code. A language library carries the language-module resources under the same ids.
#ifndef VQX_PLAYER_RESOURCE_H
#define VQX_PLAYER_RESOURCE_H

// Version of the program (version resource and About box).
#define VQX_PLAYER_VERSION 1, 3, 8, 0
#define VQX_PLAYER_VERSION_TEXT "1.3.8.0"

// String table (language module).
#define IDS_APP_TITLE 103
#define IDS_FILE_PATH_ERROR 104
#define IDS_UNKNOWN_COMMAND 105
#define IDS_NETWORK_SETTING_ERROR 106
#define IDS_SAVE_QUESTION 107
#define IDS_CLASS_NAME 109

// Menu and accelerator table (language module).
#define IDC_VQXPLAYER 109

// Dialogs: About from the program, Network and Display from the language module.
#define IDD_ABOUT 103
#define IDD_NETWORK 131
#define IDD_DISPLAY 160

// Icon (large from the program, small from the language module) and toolbar images (program).
#define IDI_VQXPLAYER 151
#define IDB_TOOLBAR 130

// Menu and accelerator commands.
#define IDM_ABOUT 104
#define IDM_EXIT 105
#define IDM_OPEN 32782
#define IDM_SAVE_AS 32783
#define IDM_SAVE 32784
#define IDM_NETWORK 32785
#define IDM_DISPLAY 32797

// Toolbar: the control and its button commands.
#define IDC_TOOLBAR 32768
#define ID_TOOLBAR_OPEN 32769
#define ID_TOOLBAR_SAVE 32770
#define ID_TOOLBAR_START 32771
#define ID_TOOLBAR_STOP 32772
#define ID_TOOLBAR_ACTUAL_SIZE 32773

// Status bar control.
#define IDC_STATUS_BAR 32779

// Timers of the main window.
#define IDT_START_RETRY 32778
#define IDT_STATUS 32780

// Network dialog controls.
#define IDC_NETWORK_PORT 1001
#define IDC_NETWORK_GROUP 1008
#define IDC_NETWORK_AUTO_SCALE 1009
#define IDC_NETWORK_HIDDEN_CHOICE 1010

// Display dialog controls.
#define IDC_DISPLAY_ASPECT_OFF 1005
#define IDC_DISPLAY_ASPECT_ON 1011
#define IDC_DISPLAY_HOT_KEY 1012
#define IDC_DISPLAY_WINDOW 1013
#define IDC_DISPLAY_FULL_SCREEN 1014

#endif
