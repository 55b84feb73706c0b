// The main dialog's construction, data exchange, message map, set-up and language texts.
#include "render_dlg.h"

#include <commctrl.h>

#include "core/picture_positions.h"
#include "core/window_list_columns.h"

namespace {

// Control texts set from the string table, in the order in which they are set.
const struct {
    // control is the dialog item whose text is set; text is the string id passed to LoadText.
    int control;
    UINT text;
} kControlTexts[] = {
    {IDC_LOAD, IDS_LOAD},           {IDC_SAVE, IDS_SAVE},
    {IDC_START, IDS_START},         {IDC_STOP, IDS_STOP},
    {IDC_CAPTURE_GROUP, IDS_CAPTURE_GROUP}, {IDC_FPS_LABEL, IDS_FRAME_RATE},
    {IDC_TRIM_GROUP, IDS_TRIMMING}, {IDC_NETWORK_GROUP, IDS_NETWORK},
    {IDC_BITRATE_LABEL, IDS_BITRATE}, {IDC_SINGLE, IDS_SINGLE},
    {IDC_MULTI, IDS_MULTI},         {IDC_DEVICE_GROUP, IDS_DEVICE_GROUP},
    {IDC_PORT_LABEL, IDS_PORT},     {IDC_GROUP_ID_LABEL, IDS_GROUP_ID},
    {IDC_APPLICATION, IDS_APPLICATION}, {IDC_FULL_SCREEN, IDS_FULL_SCREEN},
    {IDC_SHOW_CURSOR, IDS_SHOW_CURSOR}, {IDC_UPDATE, IDS_UPDATE},
    {IDC_SEARCH, IDS_SEARCH},       {IDC_TRIM_TOP_LABEL, IDS_TRIM_TOP},
    {IDC_TRIM_BOTTOM_LABEL, IDS_TRIM_BOTTOM}, {IDC_TRIM_LEFT_LABEL, IDS_TRIM_LEFT},
    {IDC_TRIM_RIGHT_LABEL, IDS_TRIM_RIGHT}, {IDC_RESOLUTION_LABEL, IDS_RESOLUTION},
    {IDC_LIST_VIEW, IDS_LIST_VIEW}, {IDC_DETAIL_VIEW, IDS_DETAIL_VIEW},
    {IDC_ICON_VIEW, IDS_ICON_VIEW},
};

// Header texts of the window list, in the column order that WindowListColumnWidth uses.
const UINT kColumnTexts[vqx::kWindowListColumnCount] = {IDS_COLUMN_APPLICATION, IDS_COLUMN_TITLE, IDS_COLUMN_FILE,
                                                        IDS_COLUMN_SIZE};

}  // namespace

// Rows run top, left, bottom, right, the order of collection; each binds the edit control, the
// member DoDataExchange fills and the SenderConfig field it goes to.
const CvqxRenderDlg::TrimBinding CvqxRenderDlg::kTrims[4] = {
    {IDC_TRIM_TOP, &CvqxRenderDlg::m_trimTop, &vqx::SenderConfig::TrimT},
    {IDC_TRIM_LEFT, &CvqxRenderDlg::m_trimLeft, &vqx::SenderConfig::TrimL},
    {IDC_TRIM_BOTTOM, &CvqxRenderDlg::m_trimBottom, &vqx::SenderConfig::TrimB},
    {IDC_TRIM_RIGHT, &CvqxRenderDlg::m_trimRight, &vqx::SenderConfig::TrimR},
};

// Every number starts at 0 and every handle at null until OnInitDialog and the data exchange fill
// them.
CvqxRenderDlg::CvqxRenderDlg()
    : CDialog(IDD_VQXRENDER_DIALOG, nullptr),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)),
      m_port(0),
      m_groupIndex(0),
      m_fpsIndex(0),
      m_trimTop(0),
      m_trimLeft(0),
      m_trimBottom(0),
      m_trimRight(0),
      m_funcLibHandle(nullptr),
      m_bitRate(0),
      m_config(),
      m_windowList(128),
      m_captureWindow(nullptr),
      m_languageModule(nullptr),
      m_autoStart(0) {}

CvqxRenderDlg::~CvqxRenderDlg() = default;

void CvqxRenderDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT, m_port);
    DDX_CBIndex(pDX, IDC_GROUP_ID, m_groupIndex);
    DDX_CBIndex(pDX, IDC_FPS, m_fpsIndex);
    // Each DDV check sits right after its DDX call, as MFC requires, so it checks the value just
    // read. On a failed check MFC shows its prompt and ends the exchange, which the header calls
    // kExchangeRefused. Trims allow 0 to 1200 for top and bottom and 0 to 1920 for left and right.
    DDV_MinMaxInt(pDX, m_fpsIndex, 0, 30);
    DDX_Control(pDX, IDC_IP_PRESET, m_ipPresetCombo);
    DDX_Control(pDX, IDC_GROUP_ID, m_groupCombo);
    DDX_Control(pDX, IDC_FPS, m_fpsCombo);
    DDX_Control(pDX, IDC_UPDATE, m_updateButton);
    DDX_Text(pDX, IDC_TRIM_TOP, m_trimTop);
    DDV_MinMaxUInt(pDX, m_trimTop, 0, 1200);
    DDX_Text(pDX, IDC_TRIM_LEFT, m_trimLeft);
    DDV_MinMaxUInt(pDX, m_trimLeft, 0, 1920);
    DDX_Text(pDX, IDC_TRIM_BOTTOM, m_trimBottom);
    DDV_MinMaxUInt(pDX, m_trimBottom, 0, 1200);
    DDX_Text(pDX, IDC_TRIM_RIGHT, m_trimRight);
    DDV_MinMaxUInt(pDX, m_trimRight, 0, 1920);
    DDX_Control(pDX, IDC_START, m_startButton);
    DDX_Control(pDX, IDC_STOP, m_stopButton);
    DDX_Control(pDX, IDC_ADAPTER, m_adapterCombo);
    DDX_Control(pDX, IDC_BITRATE, m_bitrateSlider);
    DDX_Control(pDX, IDC_RESOLUTION, m_resolutionSlider);
}

// Clicks on IDC_SEARCH and IDC_CAPTURE_GROUP go to OnOK, which does nothing. The bit-rate slider's
// custom draw, the list's double click and a header double click all go to
// OnLvnItemchangedWindowList.
BEGIN_MESSAGE_MAP(CvqxRenderDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_CBN_SELCHANGE(IDC_IP_PRESET, &CvqxRenderDlg::OnCbnSelchangeIpPreset)
    ON_BN_CLICKED(IDC_SINGLE, &CvqxRenderDlg::OnBnClickedSingle)
    ON_BN_CLICKED(IDC_MULTI, &CvqxRenderDlg::OnBnClickedMulti)
    ON_BN_CLICKED(IDC_APPLICATION, &CvqxRenderDlg::OnBnClickedApplication)
    ON_BN_CLICKED(IDC_FULL_SCREEN, &CvqxRenderDlg::OnBnClickedFullScreen)
    ON_BN_CLICKED(IDC_SAVE, &CvqxRenderDlg::OnBnClickedSave)
    ON_BN_CLICKED(IDC_UPDATE, &CvqxRenderDlg::OnBnClickedUpdate)
    ON_BN_CLICKED(IDC_SEARCH, &CvqxRenderDlg::OnOK)
    ON_BN_CLICKED(IDC_START, &CvqxRenderDlg::OnBnClickedStart)
    ON_BN_CLICKED(IDC_STOP, &CvqxRenderDlg::OnBnClickedStop)
    ON_WM_DESTROY()
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_ADAPTER, &CvqxRenderDlg::OnCbnSelchangeAdapter)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_LOAD, &CvqxRenderDlg::OnBnClickedLoad)
    ON_BN_CLICKED(IDC_DESKTOP_INFO, &CvqxRenderDlg::OnBnClickedDesktopInfo)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_WINDOW_LIST, &CvqxRenderDlg::OnLvnItemchangedWindowList)
    ON_BN_CLICKED(IDC_ICON_VIEW, &CvqxRenderDlg::OnBnClickedIconView)
    ON_BN_CLICKED(IDC_LIST_VIEW, &CvqxRenderDlg::OnBnClickedListView)
    ON_BN_CLICKED(IDC_DETAIL_VIEW, &CvqxRenderDlg::OnBnClickedDetailView)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_BITRATE, &CvqxRenderDlg::OnLvnItemchangedWindowList)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_CAPTURE_GROUP, &CvqxRenderDlg::OnOK)
    ON_NOTIFY(NM_DBLCLK, IDC_WINDOW_LIST, &CvqxRenderDlg::OnLvnItemchangedWindowList)
    ON_NOTIFY(HDN_ITEMDBLCLICKW, 0, &CvqxRenderDlg::OnLvnItemchangedWindowList)
    ON_CBN_SELCHANGE(IDC_FPS, &CvqxRenderDlg::OnCbnSelchangeFps)
    ON_CBN_DROPDOWN(IDC_FPS, &CvqxRenderDlg::OnCbnDropdownFps)
END_MESSAGE_MAP()

BOOL CvqxRenderDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the control members used below.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_funcLibHandle = nullptr;

    WCHAR language[16] = L"";
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, language, 16);
    CString libraryName;
    // The library name carries the system language id as LOCALE_ILANGUAGE gives it; when loading
    // fails, m_languageModule stays null and LoadText falls back to the program's own texts.
    libraryName.Format(L"vqxRes%s.dll", language);
    m_languageModule = LoadLibraryW(libraryName);

    ApplyLanguageTexts();

    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    RECT client;
    ::GetClientRect(list, &client);
    // Widths come from the list's client width: with a width of 500, the columns get 100, 200, 100
    // and 100.
    for (int c = 0; c < vqx::kWindowListColumnCount; ++c) {
        CString text = LoadText(kColumnTexts[c]);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = vqx::WindowListColumnWidth(c, client.right - client.left);
        // The buffer gives LVCOLUMNW the non-const pointer it takes; text must live until the
        // message returns, and ReleaseBuffer follows the send.
        column.pszText = text.GetBuffer();
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        text.ReleaseBuffer();
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);

    // The Update and Icon-view handlers run once, as if clicked, before the sliders and the
    // settings are set up.
    OnBnClickedUpdate();
    OnBnClickedIconView();

    // One resolution position per offered table row, from 0 to kPicturePositionCount - 1; the
    // bit-rate slider has steps 1 to 8.
    m_resolutionSlider.SetRange(0, vqx::kPicturePositionCount - 1, TRUE);
    m_resolutionSlider.SetTicFreq(1);
    m_resolutionSlider.SetPageSize(1);
    m_resolutionSlider.SetLineSize(1);
    m_bitrateSlider.SetRange(1, 8);
    m_bitrateSlider.SetTicFreq(1);
    m_bitrateSlider.SetPageSize(1);
    m_bitrateSlider.SetLineSize(1);

    // Start is enabled and Stop disabled while nothing is being sent.
    m_startButton.EnableWindow(TRUE);
    m_stopButton.EnableWindow(FALSE);

    // Without a command-line file, the defaults are set. With one, the file is loaded first. Only
    // m_autoStart equal to 1 minimizes the dialog and presses Start; any other value goes on to
    // SetDefaults.
    if (m_commandLinePath.IsEmpty()) {
        SetDefaults();
    } else {
        OnBnClickedLoad();
        if (m_autoStart == 1) {
            ShowWindow(SW_MINIMIZE);
            OnBnClickedStart();
        } else {
            SetDefaults();
        }
    }
    return TRUE;
}

// OnOK and OnCancel do nothing, so Enter and Escape leave the dialog open; only OnClose ends it,
// with IDCANCEL.
void CvqxRenderDlg::OnOK() {}

void CvqxRenderDlg::OnCancel() {}

void CvqxRenderDlg::OnClose() { EndDialog(IDCANCEL); }

// An id that loads as an empty text from the language library also falls back to the program's
// resources.
CString CvqxRenderDlg::LoadText(UINT id) const {
    CString text;
    // A language library that lacks an id leaves the program's own text in its place.
    if (m_languageModule && text.LoadString(m_languageModule, id) && !text.IsEmpty())
        return text;
    text.LoadString(AfxGetResourceHandle(), id);
    return text;
}

int CvqxRenderDlg::ShowMessage(UINT textId, UINT icon) {
    // The caption is the next id: ShowMessage(320, icon) shows text 320 under caption 321.
    return MessageBox(LoadText(textId), LoadText(textId + 1), MB_OK | icon);
}

void CvqxRenderDlg::ApplyLanguageTexts() {
    SetWindowText(LoadText(IDS_TITLE));
    for (const auto& entry : kControlTexts)
        SetDlgItemText(entry.control, LoadText(entry.text));
}

void CvqxRenderDlg::OnPaint() {
    // When minimized, the icon is drawn centred: with a client 36 wide and an icon 32 wide, x =
    // (36 - 32 + 1) / 2 = 2.
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

// The same icon serves as the drag image of the minimized window.
HCURSOR CvqxRenderDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// Enables or disables the count items of ids in one pass, in the array's order.
void CvqxRenderDlg::EnableControls(const int* ids, int count, BOOL enable) {
    for (int i = 0; i < count; ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, ids[i]), enable);
}

void CvqxRenderDlg::SetCheck(int id, BOOL checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

// Only BST_CHECKED counts, so an indeterminate box reads as not checked.
BOOL CvqxRenderDlg::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
