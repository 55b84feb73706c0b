#pragma once
// Resource ids of the receive filter's property page, shared by its resource script and its code.
#define IDD_DATA_RECV_PROP 103
#define IDS_DATA_RECV_PROP_TITLE 104
#define IDC_RECV_ADDRESS 1004
#define IDC_RECV_PORT 1005
#define IDC_RECV_HEIGHT 1006
#define IDC_RECV_WIDTH 1007
#define IDC_RECV_FPS 1008
#define IDC_RECV_MULTICAST 1009
#define IDC_RECV_DATA_TYPE 1010
