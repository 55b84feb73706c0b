#pragma once
// The controls of the two network filters' property pages: an IP address control for a dotted address text,
// edits for 16-bit numbers, and the hand-back of a page's record to its filter.
#include <windows.h>

#include <cstdint>

// Shows `text` in the IP address control `id`; the control stays blank for a text that is not four numbers
// from 0 to 255.
void ShowAddressText(HWND dialog, int id, const char (&text)[16]);
// The dotted text of the address control `id` into `text`; blank fields count as 0. A control left blank over
// a text that it could not show leaves `text` as it is.
void ReadAddressText(HWND dialog, int id, char (&text)[16]);
// `value` as decimal text in the edit `id`.
void ShowNumberText(HWND dialog, int id, int value);
// The number in the edit `id` into *field, kept to its low 16 bits; an empty edit leaves *field as it is.
void ReadNumberText(HWND dialog, int id, std::uint16_t* field);

// The page's reference to the filter's settings interface from `object`; a reference held before is released.
template <class Control>
HRESULT ConnectSettings(IUnknown* object, REFIID iid, Control** control) {
    if (!object) return E_POINTER;
    if (*control) {
        (*control)->Release();
        *control = nullptr;
    }
    return object->QueryInterface(iid, reinterpret_cast<void**>(control));
}

// Hands `settings` to the filter when they were read from it (a page never activated has nothing to give back;
// the filter's answer is not looked at), then lets the interface go.
template <class Control, class Record>
void HandBackSettings(Control** control, const Record& settings, BOOL settingsRead) {
    if (!*control) return;
    if (settingsRead) (*control)->SetSettings(settings);
    (*control)->Release();
    *control = nullptr;
}
