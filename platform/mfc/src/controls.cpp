/*
 * Thin wrappers that turn each control method into one window message to m_hWnd and cast the reply
 * back to the caller's type. Methods that take text build the message's structure themselves and
 * pass an empty text in place of null. The image list owns its handle, so creating again or
 * destroying the wrapper destroys the earlier list first. The list control's selection walk packs
 * an item index into a POSITION, so callers loop with GetFirstSelectedItemPosition and then
 * GetNextSelectedItem until the position is null.
 */
#include "mfc/controls.h"

#include <commctrl.h>

// CButton

int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

// CComboBox

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::AddString(const wchar_t* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, const wchar_t* text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(int index) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}

int CComboBox::GetLBTextLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

void CComboBox::GetLBText(int index, CString& text) const {
    // The length excludes the terminating zero. A zero or negative (error) length gives an empty
    // text without asking for the item's text.
    int length = GetLBTextLen(index);
    if (length <= 0) {
        text.Empty();
        return;
    }
    wchar_t* buffer = text.GetBufferSetLength(length);
    int copied = static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    // A failed copy returns a negative count, which is clamped to 0 so the text ends up empty
    // rather than keeping the sized buffer.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CComboBox::FindStringExact(int startAfter, const wchar_t* text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int startAfter, const wchar_t* text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

// CSliderCtrl

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    // The minimum is set without a redraw and only the maximum passes the caller's redraw flag, so
    // the slider repaints at most once.
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, redraw, maximum);
}

int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
void CSliderCtrl::SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
// TRUE makes the slider redraw at the new position.
void CSliderCtrl::SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }

// CImageList

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    // Any list held before is destroyed first, so a second Create does not keep the first list
    // alive.
    DeleteImageList();
    m_hImageList = ImageList_Create(width, height, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
    // Returns FALSE when there is no list, so the destructor and Create can call it
    // unconditionally.
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

// Without a created list these give -1 and 0 instead of calling the image list functions.
int CImageList::Add(HICON icon) { return m_hImageList ? ImageList_AddIcon(m_hImageList, icon) : -1; }
int CImageList::GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }

// CListCtrl

int CListCtrl::InsertColumn(int column, const wchar_t* heading, int format, int width, int subItem) {
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.fmt = format;
    info.pszText = const_cast<wchar_t*>(heading ? heading : L"");
    // A negative width or sub-item leaves that field out of the mask, so the control uses its own
    // value for it.
    if (width >= 0) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem >= 0) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const wchar_t* text) {
    LVITEMW info{};
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<wchar_t*>(text ? text : L"");
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const wchar_t* text, int image) {
    LVITEMW info{};
    info.mask = LVIF_TEXT | LVIF_IMAGE;
    info.iItem = item;
    info.iImage = image;
    info.pszText = const_cast<wchar_t*>(text ? text : L"");
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const wchar_t* text) {
    LVITEMW info{};
    // Only iSubItem and pszText matter to this message; the item index travels in wParam.
    info.iSubItem = subItem;
    info.pszText = const_cast<wchar_t*>(text ? text : L"");
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::GetItemText(int item, int subItem, wchar_t* buffer, int capacity) const {
    // Returns 0 for no buffer or no room. The buffer is cleared first, so it holds an empty text
    // even if the message copies nothing.
    if (!buffer || capacity <= 0) return 0;
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = capacity;
    buffer[0] = L'\0';
    // The reply is the count of characters copied, not counting the terminating zero.
    return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    // The control gives no text length: the buffer grows until the text fits.
    for (int capacity = 256;; capacity *= 2) {
        CString text;
        // Example: a 300-character text gives 256 copied on the first pass. That equals capacity,
        // so the loop retries with 512 and gets 300, which is less, and returns. The loop also
        // stops once capacity reaches 1 << 20, whatever the text's length.
        int copied = GetItemText(item, subItem, text.GetBufferSetLength(capacity), capacity + 1);
        text.ReleaseBuffer(copied);
        if (copied < capacity || capacity >= (1 << 20)) return text;
    }
}

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

HIMAGELIST CListCtrl::SetImageList(CImageList* images, int which) {
    // Passing null detaches whatever list the control had in that slot; the reply is the list that
    // was there before.
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                    reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr)));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

int CListCtrl::GetNextItem(int item, int flags) const {
    // The flags go in the low word of lParam; a start of -1 makes the search begin with the first
    // item.
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), MAKELPARAM(flags, 0)));
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    // Only state and stateMask are filled; state bits outside the mask stay as they are.
    LVITEMW info{};
    info.state = state;
    info.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }

// A position is the selected item's index + 1, so that null means none.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int item = GetNextItem(-1, LVNI_SELECTED);
    // With no selection GetNextItem gives -1, and -1 + 1 is 0, a null position.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(item + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
    // Example: a position of 4 means item 3, and the search for the next selection starts after
    // item 3. If no later item is selected, next is -1 and the position becomes null, so the
    // caller's loop ends after receiving 3.
    int item = static_cast<int>(reinterpret_cast<INT_PTR>(position)) - 1;
    int next = GetNextItem(item, LVNI_SELECTED);
    position = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return item;
}

// CIPAddressCtrl

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}

int CIPAddressCtrl::GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const {
    DWORD address = 0;
    // The fields are split from the address even when nothing was filled. The return is the
    // control's count of non-blank fields.
    int filled = GetAddress(address);
    field0 = static_cast<BYTE>(FIRST_IPADDRESS(address));
    field1 = static_cast<BYTE>(SECOND_IPADDRESS(address));
    field2 = static_cast<BYTE>(THIRD_IPADDRESS(address));
    field3 = static_cast<BYTE>(FOURTH_IPADDRESS(address));
    return filled;
}

void CIPAddressCtrl::SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
    // MAKEIPADDRESS puts field0 in the highest byte, the same byte FIRST_IPADDRESS reads back.
    SetAddress(static_cast<DWORD>(MAKEIPADDRESS(field0, field1, field2, field3)));
}

BOOL CIPAddressCtrl::IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
void CIPAddressCtrl::ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
