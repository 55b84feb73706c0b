/*
 * Moves values between property-page controls and settings-record fields. The shared page-field
 * functions do the conversion; the controls only give or take a packed address with its field
 * count, or an edit's text.
 */
#include "page/page_controls.h"

#include <commctrl.h>

#include <cwchar>

#include "core/page_fields.h"

namespace {
// Characters of a number edit that are read.
constexpr int kNumberTextChars = 256;
}  // namespace

void ShowAddressText(HWND dialog, int id, const char (&text)[16]) {
    std::uint32_t packed = 0;
    if (vqx::stream::PackDottedAddress(text, &packed))
        SendDlgItemMessageW(dialog, id, IPM_SETADDRESS, 0, static_cast<LPARAM>(packed));
}

void ReadAddressText(HWND dialog, int id, char (&text)[16]) {
    DWORD packed = 0;
    // IPM_GETADDRESS answers with the count of non-blank fields. StoreAddressField gets that count
    // with the packed value and uses it to decide whether the text is replaced.
    const LRESULT filled = SendDlgItemMessageW(dialog, id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    vqx::stream::StoreAddressField(static_cast<int>(filled), packed, text);
}

void ShowNumberText(HWND dialog, int id, int value) {
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%d", value);
    SetDlgItemTextW(dialog, id, text);
}

void ReadNumberText(HWND dialog, int id, std::uint16_t* field) {
    wchar_t text[kNumberTextChars + 1] = {};
    GetDlgItemTextW(dialog, id, text, kNumberTextChars + 1);
    vqx::stream::ReadNumberField(text, field);
}
