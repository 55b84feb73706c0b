/*
 * Implements IPropertyPage over a dialog resource. SetPageSite stores the frame's site, SetObjects
 * connects the page to one object, and Activate creates the dialog as a child of the frame's
 * window. Apply passes changes on once MarkDirty has flagged them. DialogProc ties each dialog
 * window to its page through DWLP_USER and routes messages to OnReceiveMessage.
 */
#include "property_page.h"

#include <commctrl.h>

#include <cwchar>

// Gives a one-entry page list that the caller frees with CoTaskMemFree; on failure the count stays
// 0.
HRESULT OnePropertyPage(CAUUID* pages, const CLSID& page) {
    CheckPointer(pages, E_POINTER);
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    pages->cElems = 1;
    pages->pElems[0] = page;
    return S_OK;
}

CBasePropertyPage::CBasePropertyPage(LPCTSTR pName, LPUNKNOWN pUnk, int DialogId, int TitleId)
    : CUnknown(pName, pUnk),
      m_hwnd(nullptr),
      m_Dlg(nullptr),
      m_pPageSite(nullptr),
      m_bDirty(FALSE),
      m_TitleId(TitleId),
      m_DialogId(DialogId),
      m_bObjectSet(FALSE) {}

CBasePropertyPage::~CBasePropertyPage() {
    if (m_hwnd) DestroyWindow(m_hwnd);
    if (m_pPageSite) m_pPageSite->Release();
}

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IPropertyPage)) return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// A site is set once and cleared once: setting over an existing site, or clearing an absent one,
// gives E_UNEXPECTED.
STDMETHODIMP CBasePropertyPage::SetPageSite(LPPROPERTYPAGESITE pPageSite) {
    if (pPageSite) {
        if (m_pPageSite) return E_UNEXPECTED;
        m_pPageSite = pPageSite;
        m_pPageSite->AddRef();
    } else {
        if (!m_pPageSite) return E_UNEXPECTED;
        m_pPageSite->Release();
        m_pPageSite = nullptr;
    }
    return NOERROR;
}

// DialogProc already records the window during WM_INITDIALOG; OnActivate then runs before the
// dialog is moved and shown.
STDMETHODIMP CBasePropertyPage::Activate(HWND hwndParent, LPCRECT prect, BOOL) {
    CheckPointer(prect, E_POINTER);
    if (m_hwnd) return E_UNEXPECTED;
    const HWND dialog = CreatePageDialog(hwndParent, this);
    if (!dialog) return E_OUTOFMEMORY;
    m_hwnd = dialog;
    m_Dlg = dialog;
    OnActivate();
    Move(prect);
    return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
    if (!m_hwnd) return E_UNEXPECTED;
    // If OnDeactivate fails, the window stays and the page remains active.
    const HRESULT hr = OnDeactivate();
    if (FAILED(hr)) return hr;
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    m_Dlg = nullptr;
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(LPPROPPAGEINFO pPageInfo) {
    CheckPointer(pPageInfo, E_POINTER);
    WCHAR title[256] = {};
    // Titles longer than 255 characters are cut off; the caller frees pszTitle with CoTaskMemFree.
    LoadStringW(g_hInst, static_cast<UINT>(m_TitleId), title, 256);
    const size_t length = wcslen(title) + 1;
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(length * sizeof(WCHAR)));
    if (!copy) return E_OUTOFMEMORY;
    wmemcpy(copy, title, length);

    // The page's size is that of its dialog, measured on a hidden instance.
    SIZE size = {0, 0};
    // Passing no page keeps DialogProc from calling a handler for this window; if the dialog can't
    // be created, the size stays 0 by 0.
    const HWND probe = CreatePageDialog(GetDesktopWindow(), nullptr);
    if (probe) {
        RECT rect;
        GetWindowRect(probe, &rect);
        size.cx = rect.right - rect.left;
        size.cy = rect.bottom - rect.top;
        DestroyWindow(probe);
    }
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = copy;
    pPageInfo->size = size;
    pPageInfo->pszDocString = nullptr;
    pPageInfo->pszHelpFile = nullptr;
    pPageInfo->dwHelpContext = 0;
    return NOERROR;
}

// One object connects, zero disconnects, and any other count is refused; m_bObjectSet records
// whether a connection holds.
STDMETHODIMP CBasePropertyPage::SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk) {
    if (cObjects == 1) {
        if (!ppUnk || !*ppUnk) return E_POINTER;
        const HRESULT hr = OnConnect(*ppUnk);
        m_bObjectSet = SUCCEEDED(hr);
        return hr;
    }
    if (cObjects == 0) {
        m_bObjectSet = FALSE;
        return OnDisconnect();
    }
    return E_UNEXPECTED;
}

STDMETHODIMP CBasePropertyPage::Show(UINT nCmdShow) {
    if (!m_hwnd) return E_UNEXPECTED;
    // Only show and hide commands are accepted.
    if (nCmdShow != SW_SHOW && nCmdShow != SW_SHOWNORMAL && nCmdShow != SW_HIDE) return E_INVALIDARG;
    ShowWindow(m_hwnd, static_cast<int>(nCmdShow));
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT prect) {
    CheckPointer(prect, E_POINTER);
    if (!m_hwnd) return E_UNEXPECTED;
    MoveWindow(m_hwnd, prect->left, prect->top, prect->right - prect->left, prect->bottom - prect->top, TRUE);
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty() { return m_bDirty ? S_OK : S_FALSE; }

STDMETHODIMP CBasePropertyPage::Apply() {
    // Nothing is applied without a connected object and a site; a clean page succeeds without
    // calling OnApplyChanges.
    if (!m_bObjectSet || !m_pPageSite) return E_UNEXPECTED;
    if (!m_bDirty) return NOERROR;
    const HRESULT hr = OnApplyChanges();
    if (SUCCEEDED(hr)) m_bDirty = FALSE;
    return hr;
}

void CBasePropertyPage::MarkDirty() {
    m_bDirty = TRUE;
    if (m_pPageSite) m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

HWND CBasePropertyPage::CreatePageDialog(HWND parent, CBasePropertyPage* page) const {
    // A dialog template may hold any common control (an IP address control, a trackbar, ...).
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    return CreateDialogParamW(g_hInst, MAKEINTRESOURCEW(m_DialogId), parent, &CBasePropertyPage::DialogProc,
                              reinterpret_cast<LPARAM>(page));
}

STDMETHODIMP CBasePropertyPage::Help(LPCWSTR) { return E_NOTIMPL; }
STDMETHODIMP CBasePropertyPage::TranslateAccelerator(LPMSG) { return E_NOTIMPL; }

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Keep tabbing between the page's controls: frames clear this style of their pages.
    if (uMsg == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_EXSTYLE)) {
        reinterpret_cast<LPSTYLESTRUCT>(lParam)->styleNew |= WS_EX_CONTROLPARENT;
        return TRUE;
    }
    // FALSE leaves the message to the dialog's default handling.
    return FALSE;
}

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CBasePropertyPage* page;
    // The page pointer passed to CreateDialogParamW arrives here and is stored in DWLP_USER for
    // later messages; messages sent before WM_INITDIALOG find 0 there and return FALSE.
    if (uMsg == WM_INITDIALOG) {
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        page = reinterpret_cast<CBasePropertyPage*>(lParam);
        if (!page) return TRUE;  // the hidden instance that GetPageInfo measures
        page->m_Dlg = hwnd;
        page->m_hwnd = hwnd;
    } else {
        page = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!page) return FALSE;
    return page->OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
