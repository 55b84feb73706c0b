#pragma once
// Data exchange between a dialog's members and its controls.
//
// UpdateData(TRUE) reads the controls into the members (saving), UpdateData(FALSE) writes the members into
// the controls. When saving, a text that is not a number or a value out of its range shows a prompt that
// says what is expected, puts the focus on the control and ends the exchange there: members of later
// controls keep their values and UpdateData returns FALSE.
#include "mfc/cstring.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control that the next checks report on; its handle.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Puts the focus on the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

private:
    HWND m_lastControl = nullptr;
    bool m_lastIsEdit = false;
};

// Numbers in edit controls, as decimal text.
void DDX_Text(CDataExchange* dataExchange, int id, int& value);
void DDX_Text(CDataExchange* dataExchange, int id, UINT& value);
// The selection index of a combo box (-1: none).
void DDX_CBIndex(CDataExchange* dataExchange, int id, int& index);
// Binds the control object to the dialog's control window (on the first exchange).
void DDX_Control(CDataExchange* dataExchange, int id, CWnd& control);
// Range checks of the value just exchanged (when saving).
void DDV_MinMaxInt(CDataExchange* dataExchange, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dataExchange, UINT value, UINT minimum, UINT maximum);
