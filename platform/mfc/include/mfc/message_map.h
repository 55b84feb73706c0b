#pragma once
// Message maps: a static table of entries per class, chained to its base class's table.
//
//   class CMyDialog : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//       ON_BN_CLICKED(IDC_START, &CMyDialog::OnBnClickedStart)
//       ON_WM_TIMER()
//   END_MESSAGE_MAP()
//
// A window looks a message up in its own class's table first, then in each base class's table; the first
// entry that matches handles it. WM_COMMAND entries match by notification code and control id (menu and
// accelerator commands carry code 0, as BN_CLICKED does), WM_NOTIFY entries by the NMHDR's code and idFrom,
// other entries by the message alone.
#include <windows.h>
#include <commctrl.h>

class CCmdTarget;
class CScrollBar;
class CWnd;

#define afx_msg

namespace mfc_detail {

// Runs a handler; false when the handler left the message to the default processing.
using Dispatch = bool (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

CWnd* WindowFromHandle(HWND window);

template <class T, auto Handler>
bool Command(CCmdTarget* target, WPARAM, LPARAM, LRESULT* result) {
    (static_cast<T*>(target)->*Handler)();
    *result = 0;
    return true;
}

template <class T, auto Handler>
bool Notify(CCmdTarget* target, WPARAM, LPARAM lParam, LRESULT* result) {
    *result = 0;
    (static_cast<T*>(target)->*Handler)(reinterpret_cast<NMHDR*>(lParam), result);
    return true;
}

template <class T, auto Handler>
bool NoArguments(CCmdTarget* target, WPARAM, LPARAM, LRESULT* result) {
    (static_cast<T*>(target)->*Handler)();
    *result = 0;
    return true;
}

template <class T, auto Handler>
bool QueryDragIcon(CCmdTarget* target, WPARAM, LPARAM, LRESULT* result) {
    *result = reinterpret_cast<LRESULT>((static_cast<T*>(target)->*Handler)());
    return true;
}

template <class T, auto Handler>
bool Scroll(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A control's scroll message names its window; the permanent object when the control is bound.
    CWnd* bar = lParam ? WindowFromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
    (static_cast<T*>(target)->*Handler)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(bar));
    *result = 0;
    return true;
}

template <class T, auto Handler>
bool Timer(CCmdTarget* target, WPARAM wParam, LPARAM, LRESULT* result) {
    (static_cast<T*>(target)->*Handler)(static_cast<UINT_PTR>(wParam));
    *result = 0;
    return true;
}

}  // namespace mfc_detail

struct MessageMapEntry {
    UINT message;
    UINT code;  // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT id;    // control or command id of WM_COMMAND and WM_NOTIFY entries
    mfc_detail::Dispatch dispatch;  // null ends a table
};

struct MessageMap {
    const MessageMap* (*base)();  // null for the root class
    const MessageMapEntry* entries;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const MessageMap* GetThisMessageMap();    \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const MessageMap* theClass::GetThisMessageMap() {                                    \
        using ThisClass [[maybe_unused]] = theClass;                                      \
        using TheBaseClass = baseClass;                                                   \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                     \
            {0, 0, 0, nullptr}};                                              \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                          \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), &mfc_detail::Command<ThisClass, memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), &mfc_detail::Command<ThisClass, memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), &mfc_detail::Notify<ThisClass, memberFxn>},

#define ON_WM_PAINT() {WM_PAINT, 0, 0, &mfc_detail::NoArguments<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, &mfc_detail::QueryDragIcon<ThisClass, &ThisClass::OnQueryDragIcon>},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, &mfc_detail::NoArguments<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, &mfc_detail::Scroll<ThisClass, &ThisClass::OnHScroll>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, &mfc_detail::NoArguments<ThisClass, &ThisClass::OnClose>},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, &mfc_detail::Timer<ThisClass, &ThisClass::OnTimer>},

// The root of every class with a message map.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Looks the message up in this object's tables and runs the handler of the first matching entry.
    bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};
