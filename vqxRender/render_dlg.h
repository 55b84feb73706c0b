#pragma once
// The sender utility's main dialog: capture, picture, frame-rate and network settings, Start and Stop of
// the stream, the frame-rate display, and Load and Save of the configuration file.

#include <afxwin.h>

#include "vqxFuncLib.h"

#include "core/sender_config.h"
#include "resource.h"
#include "window_list.h"

class CvqxRenderDlg : public CDialog {
public:
    CvqxRenderDlg();
    ~CvqxRenderDlg() override;

    enum { IDD = IDD_VQXRENDER_DIALOG };


protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Start-up and texts.
    void ApplyLanguageTexts();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnClose();

    // Window list, capture mode and view style.
    afx_msg void OnBnClickedApplication();
    afx_msg void OnBnClickedFullScreen();
    afx_msg void OnBnClickedUpdate();
    afx_msg void OnBnClickedIconView();
    afx_msg void OnBnClickedListView();
    afx_msg void OnBnClickedDetailView();

    // Picture size, frame rate and bit rate.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    int OnResolutionChanged(int position);
    int SetBitrateStep(unsigned int step);
    afx_msg void OnCbnSelchangeFps();
    afx_msg void OnCbnDropdownFps();
    afx_msg void OnBnClickedDesktopInfo();
    afx_msg void OnLvnItemchangedWindowList(NMHDR* pNMHDR, LRESULT* pResult);

    // Network target.
    afx_msg void OnBnClickedSingle();
    afx_msg void OnBnClickedMulti();
    afx_msg void OnCbnSelchangeIpPreset();
    int FillAdapterList(const WCHAR* description);
    int GetAdapterAddress(const WCHAR* description, WCHAR* address, int capacity);
    afx_msg void OnCbnSelchangeAdapter();

    // Start and Stop.
    // CollectSettings: 0, -1 (a trim or the window), -2 (the port), or kExchangeRefused when the data
    // exchange refused a value (its prompt was the message).
    enum { kExchangeRefused = -3 };
    int CollectSettings();
    int SetDefaults();
    afx_msg void OnBnClickedStart();
    afx_msg void OnBnClickedStop();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    // Configuration file.
    afx_msg void OnBnClickedSave();
    afx_msg void OnBnClickedLoad();

    DECLARE_MESSAGE_MAP()

private:
    // A text of the string table: the language library's, else the program's own.
    CString LoadText(UINT id) const;
    // Message box with text `textId` and caption `textId` + 1.
    int ShowMessage(UINT textId, UINT icon);
    void EnableControls(const int* ids, int count, BOOL enable);
    void SetCheck(int id, BOOL checked);
    BOOL IsChecked(int id) const;
    void SetListViewStyle(DWORD clear, DWORD add);
    // The list view lets go of m_largeIcons and m_smallIcons, which own the image lists (a list view made
    // without LVS_SHAREIMAGELISTS destroys the lists it holds when it goes).
    void ReleaseListImages();
    // CollectSettings for Start and Save: false after a failure, with the dialog shown and 320/321 unless
    // the exchange's prompt already told the user.
    bool CollectedOrReported();
    // vqxClose of the held context; false when it raised. The handle is NULL afterwards either way.
    bool CloseStream();
    int FilledAddressFields(DWORD* address) const;

    // The four trims: edit control, data-exchange member and settings field, in the order of collection.
    struct TrimBinding {
        int control;
        unsigned int CvqxRenderDlg::*member;
        std::int32_t vqx::SenderConfig::*field;
    };
    static const TrimBinding kTrims[4];

public:
    HICON m_hIcon;
    unsigned int m_port;
    int m_groupIndex;
    int m_fpsIndex;
    CComboBox m_ipPresetCombo;
    CComboBox m_groupCombo;
    CComboBox m_fpsCombo;
    CButton m_updateButton;
    unsigned int m_trimTop, m_trimLeft, m_trimBottom, m_trimRight;
    CButton m_startButton, m_stopButton;
    vqxHandle m_funcLibHandle;
    CComboBox m_adapterCombo;
    CSliderCtrl m_bitrateSlider;
    UINT32 m_bitRate;
    vqx::SenderConfig m_config;
    CImageList m_largeIcons, m_smallIcons;
    CWindowList m_windowList;
    CSliderCtrl m_resolutionSlider;
    HWND m_captureWindow;
    HINSTANCE m_languageModule;
    CString m_commandLinePath;
    int m_autoStart;
};
