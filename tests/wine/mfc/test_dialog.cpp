// The layer's test program: a dialog whose handlers write what reached them into its log edit, so that a
// test driving it with window messages can read the dispatch back. DoModal's result is shown in a message
// box when the dialog has closed.
#include <afxwin.h>

#include "test_dialog_ids.h"

namespace {

// A base dialog with its own map entries: one that only it handles and one that the derived class replaces.
class CBaseTestDialog : public CDialog {
public:
    explicit CBaseTestDialog(UINT templateId) : CDialog(templateId) {}

protected:
    // Each entry is a read-modify-write of the whole log edit, so entries build up in call order,
    // each ending with ';'. Tests compare the entire text.
    void Log(const wchar_t* entry) {
        CString text;
        GetDlgItemText(IDC_LOG, text);
        text += entry;
        text += L";";
        SetDlgItemText(IDC_LOG, text);
    }

    afx_msg void OnBaseOnly() { Log(L"base:only"); }
    // Only reached if no derived map has an IDC_OVERRIDDEN entry, because derived maps are
    // searched first.
    afx_msg void OnBaseOverridden() { Log(L"base:overridden"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestDialog, CDialog)
    ON_BN_CLICKED(IDC_BASE_ONLY, &CBaseTestDialog::OnBaseOnly)
    ON_BN_CLICKED(IDC_OVERRIDDEN, &CBaseTestDialog::OnBaseOverridden)
END_MESSAGE_MAP()

class CTestDialog : public CBaseTestDialog {
public:
    // The standard application icon serves as the caption icon, the minimized painting and the
    // drag icon.
    explicit CTestDialog(const CString& fileName) : CBaseTestDialog(IDD_TEST_DIALOG), m_fileName(fileName) {
        m_hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    }

    // Set by OnDestroy and read by InitInstance after DoModal returns, to report whether the
    // window was destroyed.
    bool m_destroyed = false;
    // Public route into the protected Log, used by the application's command handler.
    void LogFromApplication(const wchar_t* entry) { Log(entry); }

protected:
    // Each DDV check follows its own DDX, so a failure stops the exchange at that field. The
    // ranges are 0..1200, -50..50 and a combo index of 0..3. The DDX_Control lines attach the
    // member objects to the template's controls on the first exchange.
    void DoDataExchange(CDataExchange* pDX) override {
        CBaseTestDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_UNSIGNED, m_unsigned);
        DDV_MinMaxUInt(pDX, m_unsigned, 0, 1200);
        DDX_Text(pDX, IDC_SIGNED, m_signed);
        DDV_MinMaxInt(pDX, m_signed, -50, 50);
        DDX_CBIndex(pDX, IDC_COMBO, m_comboIndex);
        DDV_MinMaxInt(pDX, m_comboIndex, 0, 3);
        DDX_Control(pDX, IDC_COMBO, m_combo);
        DDX_Text(pDX, IDC_LATER, m_later);
        DDX_Control(pDX, IDC_SLIDER, m_slider);
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Control(pDX, IDC_CLOSE_ON_OK, m_closeOnOk);
        DDX_Control(pDX, IDC_IP_ADDRESS, m_address);
    }

    BOOL OnInitDialog() override {
        // The base OnInitDialog runs the first exchange, which attaches m_slider and m_list. It
        // must come before any of their members are used.
        CBaseTestDialog::OnInitDialog();
        SetIcon(m_hIcon, TRUE);
        SetDlgItemText(IDC_FILE_NAME, m_fileName);
        m_slider.SetRange(0, 5, TRUE);
        m_slider.SetPageSize(1);
        m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, L"Value", LVCFMT_LEFT, 100);
        const wchar_t* names[] = {L"first", L"second", L"third"};
        // Rows "first", "second" and "third" get values i * 10 (0, 10, 20). Tests read "10" back
        // from row 1.
        for (int i = 0; i < 3; ++i) {
            m_list.InsertItem(i, names[i]);
            CString value;
            value.Format(L"%d", i * 10);
            m_list.SetItemText(i, 1, value);
        }
        SetDlgItemText(IDC_LOG, L"");
        // TRUE lets the system give focus to the first control.
        return TRUE;
    }

    void OnOK() override {
        Log(L"ok");
        // The base OnOK exchanges the data and ends with IDOK only when the box is checked.
        // Otherwise Enter just logs.
        if (m_closeOnOk.GetCheck() == BST_CHECKED) CBaseTestDialog::OnOK();
    }

    // Only logs, so Escape never ends the dialog. The close box and Alt+F4 end it through OnClose
    // instead.
    void OnCancel() override { Log(L"cancel"); }

    afx_msg void OnPaint() {
        if (IsIconic()) {
            CPaintDC dc(this);
            dc.DrawIcon(0, 0, m_hIcon);
        } else {
            CBaseTestDialog::OnPaint();
        }
        // m_painted limits the entry to the first paint, so later repaints leave the log alone.
        if (!m_painted) Log(L"paint");
        m_painted = true;
    }

    // The icon is handed back as this message's result, where OnQueryIcon reads it.
    afx_msg HCURSOR OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

    afx_msg void OnDestroy() {
        CBaseTestDialog::OnDestroy();
        m_destroyed = true;
    }

    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) {
        // Only the slider's final thumb position is logged, both as GetPos and as the message's
        // position. Every scroll still reaches the base handler.
        if (static_cast<CWnd*>(scrollBar) == &m_slider && code == TB_THUMBPOSITION) {
            CString entry;
            entry.Format(L"hscroll:slider:%d:%u", m_slider.GetPos(), position);
            Log(entry);
        }
        CBaseTestDialog::OnHScroll(code, position, scrollBar);
    }

    afx_msg void OnClose() {
        Log(L"close");
        // The base close handling is not called. Ending with IDCANCEL makes DoModal return 2.
        EndDialog(IDCANCEL);
    }

    afx_msg void OnTimer(UINT_PTR id) {
        if (id == TEST_TIMER_ID) {
            // Killing the timer on its first tick means each click logs one "timer" entry.
            // Default() then passes the message on.
            KillTimer(id);
            Log(L"timer");
        }
        Default();
    }

    // The drag icon as the system asks for it, through the window's procedure and map.
    afx_msg void OnQueryIcon() {
        // Sending to itself makes the query go through the window procedure and the map to
        // OnQueryDragIcon. "own" is logged only for a non-null icon that matches m_hIcon.
        LRESULT icon = SendMessage(WM_QUERYDRAGICON);
        Log(reinterpret_cast<HICON>(icon) == m_hIcon && m_hIcon ? L"dragicon:own" : L"dragicon:other");
    }

    // Each control class's members on the dialog's real controls; the results go to the log.
    afx_msg void OnUseControls() {
        CString entry;
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 3);
        for (int i = 0; i < 3; ++i) m_images.Add(::LoadIconW(nullptr, IDI_APPLICATION));
        HIMAGELIST previous = m_list.SetImageList(&m_images, LVSIL_SMALL);
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
        m_list.InsertItem(3, L"fourth", 2);
        m_list.SetItemText(3, 1, CString(L'w', 600));
        m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
        // After marking row 3 selected, the loop-free walk takes the first selected index, and the
        // position shows whether more selected rows remain ("end" or "more"). The entry then
        // carries image count, whether no small image list existed before, item count, length of
        // the 600-character text, that index, and whether full-row select is on.
        POSITION position = m_list.GetFirstSelectedItemPosition();
        int selected = m_list.GetNextSelectedItem(position);
        entry.Format(L"list:%d:%d:%d:%d:%d:%s:%d", m_images.GetImageCount(), previous == nullptr,
                     m_list.GetItemCount(), m_list.GetItemText(3, 1).GetLength(), selected,
                     position == nullptr ? L"end" : L"more", (m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0);
        Log(entry);

        m_combo.InsertString(0, L"zero");
        // FindStringExact and SelectString start from the first item when given -1. SelectString
        // matches the start of an item's text, and both return an index or CB_ERR.
        int gamma = m_combo.FindStringExact(-1, L"gamma");
        CString text;
        m_combo.GetLBText(gamma, text);
        int chosen = m_combo.SelectString(-1, L"del");
        entry.Format(L"combo:%d:%d:%s:%d:%d", m_combo.GetCount(), gamma, text.GetString(), chosen, m_combo.GetCurSel());
        Log(entry);

        m_slider.SetRange(1, 8, TRUE);
        m_slider.SetTicFreq(1);
        m_slider.SetLineSize(1);
        m_slider.SetPos(9);  // beyond the range: the trackbar keeps it at the end
        entry.Format(L"slider:%d:%d:%d", m_slider.GetRangeMin(), m_slider.GetRangeMax(), m_slider.GetPos());
        Log(entry);

        // IsBlank is read before the address is set. GetAddress then returns how many of the four
        // fields are filled.
        BOOL blank = m_address.IsBlank();
        m_address.SetAddress(192, 168, 0, 250);
        BYTE a = 0, b = 0, c = 0, d = 0;
        int filled = m_address.GetAddress(a, b, c, d);
        entry.Format(L"ip:%d:%d:%u.%u.%u.%u", blank, filled, a, b, c, d);
        Log(entry);

        m_closeOnOk.SetCheck(BST_CHECKED);
        entry.Format(L"check:%d", m_closeOnOk.GetCheck());
        Log(entry);
    }

    afx_msg void OnMessageBox() {
        // The dialog owns the box, and the answer is logged as IDYES (6) or IDNO (7).
        int answer = MessageBox(L"Replace the settings?", L"Own caption", MB_YESNO | MB_ICONWARNING);
        CString entry;
        entry.Format(L"box:%d", answer);
        Log(entry);
    }

    afx_msg void OnOverridden() { Log(L"derived:overridden"); }
    afx_msg void OnEnd() { EndDialog(END_BUTTON_RESULT); }
    // The timer fires every 20 ms until OnTimer kills it.
    afx_msg void OnStartTimer() { SetTimer(TEST_TIMER_ID, 20); }
    afx_msg void OnDialogCommand() { Log(L"command"); }

    afx_msg void OnComboSelchange() {
        CString entry;
        entry.Format(L"selchange:%d", m_combo.GetCurSel());
        Log(entry);
    }

    afx_msg void OnComboDropdown() { Log(L"dropdown"); }

    // Selecting the second item is refused through the result.
    afx_msg void OnListItemChanging(NMHDR* header, LRESULT* result) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // This counts only a change that newly gains the selected state. For item 1, writing TRUE
        // into the result refuses the change, so no "selected" entry follows.
        bool selects = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                       !(change->uOldState & LVIS_SELECTED);
        if (selects && change->iItem == 1) {
            Log(L"refused:1");
            *result = TRUE;
        }
    }

    afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Any state change whose new state includes selected is logged, whether or not the item
        // was selected before.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)) {
            CString entry;
            entry.Format(L"selected:%d", change->iItem);
            Log(entry);
        }
        *result = 0;
    }

    afx_msg void OnSaveData() {
        // UpdateData(TRUE) returns FALSE when a check fails. The entry logs that flag together
        // with the members as they stand either way.
        BOOL saved = UpdateData(TRUE);
        CString entry;
        entry.Format(L"save:%d:%u:%d:%d:%u", saved, m_unsigned, m_signed, m_comboIndex, m_later);
        Log(entry);
    }

    afx_msg void OnLoadData() {
        m_unsigned = 77;
        m_signed = -7;
        m_comboIndex = 2;
        m_later = 9;
        // Writes the members into the controls; combo index 2 selects the third item.
        UpdateData(FALSE);
        Log(L"load");
    }

    void RunFileDialog(BOOL open) {
        // The dialog opens on "vqxTest" with "ini" as the default extension. Open requires an
        // existing file, and save asks before overwriting. The filter lists '|'-separated name and
        // pattern pairs ending in "||".
        CFileDialog dialog(open, L"ini", L"vqxTest", OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT),
                           L"Test settings (*.ini)|*.ini|All files (*.*)|*.*||", this);
        INT_PTR result = dialog.DoModal();
        CString entry;
        // The result is IDOK (1) or IDCANCEL (2). On cancel the path is empty, which gives
        // "open:2:".
        entry.Format(L"%s:%d:%s", open ? L"open" : L"saveas", static_cast<int>(result), dialog.GetPathName().GetString());
        Log(entry);
    }

    afx_msg void OnOpenFile() { RunFileDialog(TRUE); }
    afx_msg void OnSaveFile() { RunFileDialog(FALSE); }

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
    CString m_fileName;
    // Keeps the "paint" entry to the first paint.
    bool m_painted = false;
    UINT m_unsigned = 0;
    int m_signed = 0;
    int m_comboIndex = 0;
    UINT m_later = 0;
    CComboBox m_combo;
    CSliderCtrl m_slider;
    CListCtrl m_list;
    CButton m_closeOnOk;
    CIPAddressCtrl m_address;
    CImageList m_images;
};

// This map is searched before CBaseTestDialog's. IDC_OVERRIDDEN therefore reaches OnOverridden,
// while IDC_BASE_ONLY falls through to the base map.
BEGIN_MESSAGE_MAP(CTestDialog, CBaseTestDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_OVERRIDDEN, &CTestDialog::OnOverridden)
    ON_BN_CLICKED(IDC_END, &CTestDialog::OnEnd)
    ON_BN_CLICKED(IDC_QUERY_ICON, &CTestDialog::OnQueryIcon)
    ON_BN_CLICKED(IDC_USE_CONTROLS, &CTestDialog::OnUseControls)
    ON_BN_CLICKED(IDC_MESSAGE_BOX, &CTestDialog::OnMessageBox)
    ON_BN_CLICKED(IDC_START_TIMER, &CTestDialog::OnStartTimer)
    ON_BN_CLICKED(IDC_SAVE_DATA, &CTestDialog::OnSaveData)
    ON_BN_CLICKED(IDC_LOAD_DATA, &CTestDialog::OnLoadData)
    ON_BN_CLICKED(IDC_OPEN_FILE, &CTestDialog::OnOpenFile)
    ON_BN_CLICKED(IDC_SAVE_FILE, &CTestDialog::OnSaveFile)
    ON_COMMAND(ID_DIALOG_COMMAND, &CTestDialog::OnDialogCommand)
    ON_CBN_SELCHANGE(IDC_COMBO, &CTestDialog::OnComboSelchange)
    ON_CBN_DROPDOWN(IDC_COMBO, &CTestDialog::OnComboDropdown)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_LIST, &CTestDialog::OnListItemChanging)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CTestDialog::OnListItemChanged)
    ON_WM_DESTROY()
    ON_WM_HSCROLL()
    ON_WM_CLOSE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

// A dialog whose exchange binds a control its template lacks.
class CMissingControlDialog : public CDialog {
public:
    CMissingControlDialog() : CDialog(IDD_MISSING_CONTROL_DIALOG) {}

protected:
    // IDC_COMBO is not in this dialog's template.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_COMBO, m_combo); }

private:
    CComboBox m_combo;
};

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        // Registers the common control classes before any dialog creates its controls.
        InitCommonControlsEx(&controls);
        CWinApp::InitInstance();
        SetRegistryKey(L"vqx tests");
        CCommandLineInfo info;
        // The first plain argument lands in m_strFileName. "missing-control" picks the other
        // dialog, and anything else becomes the text of the file-name box.
        ParseCommandLine(info);
        INT_PTR result = 0;
        bool destroyed = false;
        if (info.m_strFileName == L"missing-control") {
            CMissingControlDialog dialog;
            m_pMainWnd = &dialog;
            result = dialog.DoModal();
        } else {
            CTestDialog dialog(info.m_strFileName);
            // m_dialog points at the stack dialog only while DoModal runs. It is reset afterwards,
            // so a late application command logs nothing.
            m_dialog = &dialog;
            m_pMainWnd = &dialog;
            result = dialog.DoModal();
            destroyed = dialog.m_destroyed;
            m_dialog = nullptr;
        }
        // Cleared because it pointed at a dialog that no longer exists.
        m_pMainWnd = nullptr;
        CString text;
        text.Format(L"DoModal %d, destroyed %d", static_cast<int>(result), destroyed ? 1 : 0);
        // The tests read this text from the message box, whose caption is the application name.
        AfxMessageBox(text);
        // FALSE ends the program without entering a message loop.
        return FALSE;
    }

protected:
    afx_msg void OnAppCommand() {
        // Reached through this map when a command posted to the dialog finds no entry in the
        // dialog's maps.
        if (m_dialog) m_dialog->LogFromApplication(L"app:command");
    }

    DECLARE_MESSAGE_MAP()

private:
    CTestDialog* m_dialog = nullptr;
};

// ID_APP_COMMAND has no entry in the dialog's maps and is handled here.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_COMMAND, &CTestApp::OnAppCommand)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTestApp theApp;

}  // namespace
