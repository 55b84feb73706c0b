/*
 * Draws the picture once into an off-screen bitmap compatible with the screen, then shows it in a
 * topmost borderless popup whose WM_PAINT handler copies that bitmap, so drawing must finish
 * before the window is created. WindowProc finds its object through GWLP_USERDATA, stored from the
 * creation parameter at WM_NCCREATE. Resize and Pump run the calling thread's messages so painting
 * is done before a capture reads the screen. The destructor frees things in reverse: window,
 * class, then the bitmap after the old one is selected back.
 */
#include "picture_window.h"

#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"vqxCaptureBenchPicture";
// 1920x1200 is at least as large as the biggest window the capture bench asks for (1920x1080), so
// the copy in WM_PAINT covers every window size it uses.
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1200;

}  // namespace

PictureWindow::PictureWindow()
    : m_pictureDc(nullptr), m_picture(nullptr), m_previousBitmap(nullptr), m_window(nullptr) {
    HDC screen = GetDC(nullptr);
    m_pictureDc = CreateCompatibleDC(screen);
    m_picture = CreateCompatibleBitmap(screen, kPictureWidth, kPictureHeight);
    ReleaseDC(nullptr, screen);
    // Returning here leaves m_window null, so IsOpen reports false and the destructor frees only
    // the handles that were made.
    if (!m_pictureDc || !m_picture) return;
    // The old bitmap is kept so the destructor can select it back; a bitmap still selected into a
    // DC cannot be deleted.
    m_previousBitmap = SelectObject(m_pictureDc, m_picture);
    DrawPicture();

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // `this` is the creation parameter that WindowProc stores at WM_NCCREATE; the 640x480 size is
    // replaced by the first Resize.
    m_window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"vqx capture bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, windowClass.hInstance, this);
    if (m_window) {
        SetForegroundWindow(m_window);
        // Runs the first paint before the constructor returns.
        Pump();
    }
}

PictureWindow::~PictureWindow() {
    if (m_window) DestroyWindow(m_window);
    // Runs after DestroyWindow, since a class cannot be unregistered while a window of it exists.
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    if (m_pictureDc && m_previousBitmap) SelectObject(m_pictureDc, m_previousBitmap);
    if (m_picture) DeleteObject(m_picture);
    if (m_pictureDc) DeleteDC(m_pictureDc);
}

void PictureWindow::Resize(int width, int height) {
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
    // RDW_UPDATENOW sends WM_PAINT before returning, so the new size is painted from the picture
    // at once.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // Give the display a moment to settle before the first grab.
    Sleep(50);
    Pump();
}

void PictureWindow::Pump() {
    MSG message;
    // Handles every waiting message of this thread and returns when the queue is empty; it never
    // waits for new ones.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK PictureWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no pointer stored yet, which is why `self` is
    // checked before painting.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PictureWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Always copies the full picture from the origin; the paint DC clips it to the window.
        BitBlt(dc, 0, 0, kPictureWidth, kPictureHeight, self->m_pictureDc, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;  // the picture covers the whole window
    return DefWindowProcW(window, message, wParam, lParam);
}

void PictureWindow::DrawPicture() {
    // Vertical bands of changing colour, so scaling has detail to average across.
    for (int x = 0; x < kPictureWidth; x += 8) {
        const RECT band{x, 0, x + 8, kPictureHeight};
        HBRUSH brush = CreateSolidBrush(RGB((x * 7) & 0xFF, (x * 3 + 90) & 0xFF, 255 - ((x * 5) & 0xFF)));
        FillRect(m_pictureDc, &band, brush);
        DeleteObject(brush);
    }
    // A grid of filled shapes.
    for (int row = 0; row < kPictureHeight / 120; ++row) {
        for (int column = 0; column < kPictureWidth / 120; ++column) {
            HBRUSH brush = CreateSolidBrush(RGB((row * 40) & 0xFF, (column * 25) & 0xFF, ((row + column) * 18) & 0xFF));
            HGDIOBJ previous = SelectObject(m_pictureDc, brush);
            const int left = column * 120 + 20, top = row * 120 + 20;
            if ((row + column) % 2)
                Ellipse(m_pictureDc, left, top, left + 80, top + 80);
            else
                RoundRect(m_pictureDc, left, top, left + 80, top + 80, 24, 24);
            // The brush is taken out of the DC before it is deleted.
            SelectObject(m_pictureDc, previous);
            DeleteObject(brush);
        }
    }
    // Diagonal lines across the whole picture.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ previousPen = SelectObject(m_pictureDc, pen);
    // Starting at -1200 lets lines that begin left of the picture still cross its lower left part;
    // each runs down and right at 45 degrees, 37 pixels apart.
    for (int x = -kPictureHeight; x < kPictureWidth; x += 37) {
        MoveToEx(m_pictureDc, x, 0, nullptr);
        LineTo(m_pictureDc, x + kPictureHeight, kPictureHeight);
    }
    SelectObject(m_pictureDc, previousPen);
    DeleteObject(pen);
    // Lines of text, as on a desktop.
    SetBkMode(m_pictureDc, TRANSPARENT);
    SetTextColor(m_pictureDc, RGB(0, 0, 0));
    static const wchar_t kLine[] = L"The quick brown fox jumps over the lazy dog 0123456789";
    // 20 lines, 60 pixels apart, shifted across by (y * 3) % 200: y = 64 starts at 192, y = 124 at
    // 172.
    for (int y = 4; y < kPictureHeight; y += 60)
        TextOutW(m_pictureDc, (y * 3) % 200, y, kLine, static_cast<int>(wcslen(kLine)));
}
