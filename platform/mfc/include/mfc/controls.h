#pragma once
// Control objects: each wraps a dialog's control window bound with DDX_Control.
#include "mfc/wnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CComboBox : public CWnd {
public:
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void ResetContent();
    int AddString(const wchar_t* text);
    int InsertString(int index, const wchar_t* text);
    int DeleteString(int index);
    int GetLBTextLen(int index) const;
    void GetLBText(int index, CString& text) const;
    int FindStringExact(int startAfter, const wchar_t* text) const;
    int SelectString(int startAfter, const wchar_t* text);
};

class CSliderCtrl : public CWnd {
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
    int SetLineSize(int size);
    int GetPos() const;
    void SetPos(int position);  // redraws
};

// An image list owned by the object (destroyed with it).
class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT

    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int Add(HICON icon);
    int GetImageCount() const;
};

// A position in the selection of a list view (GetFirstSelectedItemPosition / GetNextSelectedItem).
struct PositionTag;
using POSITION = PositionTag*;

class CListCtrl : public CWnd {
public:
    int InsertColumn(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    int InsertItem(int item, const wchar_t* text);
    int InsertItem(int item, const wchar_t* text, int image);
    BOOL SetItemText(int item, int subItem, const wchar_t* text);
    CString GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, wchar_t* buffer, int capacity) const;
    BOOL DeleteAllItems();
    int GetItemCount() const;

    // Gives the list the image list (LVSIL_NORMAL, LVSIL_SMALL); returns the handle it had.
    HIMAGELIST SetImageList(CImageList* images, int which);
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;

    int GetNextItem(int item, int flags) const;
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
};

// The IP address control; fields are numbered from the left.
class CIPAddressCtrl : public CWnd {
public:
    // The number of fields that are filled; the address with blank fields as 0.
    int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const;
    int GetAddress(DWORD& address) const;
    void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
    void SetAddress(DWORD address);
    BOOL IsBlank() const;
    void ClearAddress();
};
