/*
 * Scoped helpers: CPaintDC pairs BeginPaint with EndPaint, and CWaitCursor shows the wait cursor,
 * then puts back the earlier cursor or, if there was none, the arrow.
 */
#include "mfc/gdi.h"

#include "mfc/wnd.h"

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

CPaintDC::CPaintDC(CWnd* window) : m_window(window->GetSafeHwnd()) { m_hDC = BeginPaint(m_window, &m_ps); }

CPaintDC::~CPaintDC() {
    if (m_hDC) EndPaint(m_window, &m_ps);
}

CWaitCursor::CWaitCursor() : m_previous(SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { SetCursor(m_previous ? m_previous : ::LoadCursorW(nullptr, IDC_ARROW)); }
