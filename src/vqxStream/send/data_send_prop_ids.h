#pragma once
// Resource ids of the send filter's property page, shared by its resource script and its code.
#define IDD_DATA_SEND_PROP 101
#define IDS_DATA_SEND_PROP_TITLE 102
#define IDC_SEND_ADDRESS 1001
#define IDC_SEND_PORT 1002
