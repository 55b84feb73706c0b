// The main dialog's window list, capture mode and view style.
#include "render_dlg.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>


// Application mode enables the mode buttons, the view buttons, Update and the window list.
void CvqxRenderDlg::OnBnClickedApplication() {
    static const int kEnabled[] = {IDC_APPLICATION, IDC_FULL_SCREEN, IDC_UPDATE,     IDC_ICON_VIEW,
                                   IDC_DETAIL_VIEW, IDC_LIST_VIEW,   IDC_WINDOW_LIST};
    EnableControls(kEnabled, 7, TRUE);
    SetCheck(IDC_APPLICATION, TRUE);
    SetCheck(IDC_FULL_SCREEN, FALSE);
}

// Full screen leaves only the two mode buttons enabled.
void CvqxRenderDlg::OnBnClickedFullScreen() {
    static const int kEnabled[] = {IDC_APPLICATION, IDC_FULL_SCREEN};
    static const int kDisabled[] = {IDC_UPDATE, IDC_ICON_VIEW, IDC_DETAIL_VIEW, IDC_LIST_VIEW, IDC_WINDOW_LIST};
    EnableControls(kEnabled, 2, TRUE);
    EnableControls(kDisabled, 5, FALSE);
    SetCheck(IDC_APPLICATION, FALSE);
    SetCheck(IDC_FULL_SCREEN, TRUE);
}

// Rebuilds the list from a fresh scan. Both image lists are recreated with room for n images,
// holding one large and one small icon per window in scan order. Each row then shows description,
// title, module name and frame size in columns 0 to 3.
void CvqxRenderDlg::OnBnClickedUpdate() {
    CWaitCursor wait;
    m_windowList.Refresh();
    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    ListView_DeleteAllItems(list);
    const int n = m_windowList.count;
    // The list view is detached from the image lists before they are deleted, so it never points
    // at a destroyed list.
    ReleaseListImages();
    m_largeIcons.DeleteImageList();
    m_smallIcons.DeleteImageList();
    m_largeIcons.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, n);
    m_smallIcons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, n);
    for (int i = 0; i < n; ++i) {
        // A program whose icon cannot be extracted shows the system's application icon, so that item i
        // keeps image i.
        static const UINT kSizes[] = {SHGFI_ICON, SHGFI_ICON | SHGFI_SMALLICON};
        CImageList* lists[] = {&m_largeIcons, &m_smallIcons};
        for (int k = 0; k < 2; ++k) {
            SHFILEINFOW info = {};
            SHGetFileInfoW(m_windowList.slots[i]->modulePath, 0, &info, sizeof info, kSizes[k]);
            if (info.hIcon) {
                // Add copies the icon, so the extracted one is destroyed here; the shared system
                // icon is not.
                lists[k]->Add(info.hIcon);
                DestroyIcon(info.hIcon);
            } else {
                lists[k]->Add(::LoadIconW(nullptr, IDI_APPLICATION));
            }
        }
    }
    ListView_SetImageList(list, m_largeIcons.GetSafeHandle(), LVSIL_NORMAL);
    ListView_SetImageList(list, m_smallIcons.GetSafeHandle(), LVSIL_SMALL);
    for (int i = 0; i < n; ++i) {
        WindowInfo& info = *m_windowList.slots[i];
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = info.fileDescription;
        item.iImage = i;
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        ListView_SetItemText(list, i, 1, info.title);
        ListView_SetItemText(list, i, 2, info.moduleName);
        WCHAR size[32];
        // Frame size in pixels: a frame from x 100 to 900 and y 50 to 650 shows 800x600.
        swprintf(size, 32, L"%dx%d", static_cast<int>(info.frameRect.right - info.frameRect.left),
                 static_cast<int>(info.frameRect.bottom - info.frameRect.top));
        ListView_SetItemText(list, i, 3, size);
    }
}

void CvqxRenderDlg::ReleaseListImages() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    ListView_SetImageList(list, nullptr, LVSIL_NORMAL);
    ListView_SetImageList(list, nullptr, LVSIL_SMALL);
}

// Clears the clear bits from the list view's style, then sets the add bits.
void CvqxRenderDlg::SetListViewStyle(DWORD clear, DWORD add) {
    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    const LONG style = GetWindowLongW(list, GWL_STYLE);
    SetWindowLongW(list, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~clear) | add));
}

void CvqxRenderDlg::OnBnClickedIconView() {
    SetCheck(IDC_ICON_VIEW, TRUE);
    // Icon view is LVS_ICON, which is 0, so the type bits must be cleared for it to take effect.
    SetListViewStyle(LVS_TYPEMASK, LVS_ICON | LVS_SINGLESEL);
    SetCheck(IDC_DETAIL_VIEW, FALSE);
    SetCheck(IDC_LIST_VIEW, FALSE);
}

void CvqxRenderDlg::OnBnClickedListView() {
    SetCheck(IDC_LIST_VIEW, TRUE);
    // LVS_LIST is 3, both bits of LVS_TYPEMASK, so ORing it in gives the list type whatever type
    // was set before.
    SetListViewStyle(0, LVS_LIST | LVS_SINGLESEL);
    SetCheck(IDC_ICON_VIEW, FALSE);
    SetCheck(IDC_DETAIL_VIEW, FALSE);
}

void CvqxRenderDlg::OnBnClickedDetailView() {
    SetCheck(IDC_DETAIL_VIEW, TRUE);
    SetListViewStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SINGLESEL);
    SetCheck(IDC_ICON_VIEW, FALSE);
    SetCheck(IDC_LIST_VIEW, FALSE);
}
