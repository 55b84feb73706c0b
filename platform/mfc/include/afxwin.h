#pragma once
// Our MFC-style application layer: include this one header. Programs on it build with UNICODE.
#include "mfc/cstring.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"
#include "mfc/gdi.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "mfc/controls.h"
#include "mfc/file_dialog.h"
#include "mfc/app.h"
