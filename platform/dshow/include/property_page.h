#pragma once
// CBasePropertyPage: IPropertyPage over a dialog template and a title string of the library.
// The frame's calls reach the derived page in this order: OnConnect (SetObjects with one object),
// OnActivate (Activate, after the dialog exists), OnReceiveMessage (the dialog's messages),
// OnApplyChanges (Apply while dirty), OnDeactivate (Deactivate, before the dialog goes),
// OnDisconnect (SetObjects with none). The common controls are registered before a page's dialog is made.
#include <ocidl.h>
#include <olectl.h>

#include "base_com.h"

// ISpecifyPropertyPages::GetPages of an object with one page: a task-allocated list holding `page`.
HRESULT OnePropertyPage(CAUUID* pages, const CLSID& page);

class CBasePropertyPage : public CUnknown, public IPropertyPage {
public:
    CBasePropertyPage(LPCTSTR pName, LPUNKNOWN pUnk, int DialogId, int TitleId);
    ~CBasePropertyPage() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    virtual HRESULT OnConnect(IUnknown* /*pUnknown*/) { return NOERROR; }
    virtual HRESULT OnDisconnect() { return NOERROR; }
    virtual HRESULT OnActivate() { return NOERROR; }
    virtual HRESULT OnDeactivate() { return NOERROR; }
    virtual HRESULT OnApplyChanges() { return NOERROR; }
    // Unhandled messages return FALSE, so that the dialog manager does its own processing.
    virtual INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // IPropertyPage
    STDMETHODIMP SetPageSite(LPPROPERTYPAGESITE pPageSite) override;
    STDMETHODIMP Activate(HWND hwndParent, LPCRECT prect, BOOL fModal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(LPPROPPAGEINFO pPageInfo) override;
    STDMETHODIMP SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk) override;
    STDMETHODIMP Show(UINT nCmdShow) override;
    STDMETHODIMP Move(LPCRECT prect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCWSTR lpszHelpDir) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg) override;

protected:
    // The page is dirty: m_bDirty is set and the site, when there is one, hears PROPPAGESTATUS_DIRTY.
    void MarkDirty();

    HWND m_hwnd;                       // the page's dialog while active
    HWND m_Dlg;                        // the same, set as soon as the dialog exists
    LPPROPERTYPAGESITE m_pPageSite;    // referenced
    BOOL m_bDirty;
    int m_TitleId;
    int m_DialogId;
    BOOL m_bObjectSet;

private:
    // The page's dialog under `parent`; `page` NULL makes an instance that reaches no page.
    HWND CreatePageDialog(HWND parent, CBasePropertyPage* page) const;
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
