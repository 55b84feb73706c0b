#pragma once
// String ids of the test resource library (one script in UTF-8, one in UTF-16) and of the test itself.

#define IDS_UTF8_TITLE 300
#define IDS_UTF8_MESSAGE 301
#define IDS_UTF8_FORMAT 302
#define IDS_UTF16_TITLE 400
#define IDS_UTF16_MESSAGE 401
#define IDS_OWN_TEXT 500
#define IDS_MISSING 999
