/*
 * Grabs a window through GDI into a bottom-up RGB32 frame. Open makes a memory DC and, for
 * OwnFrame, a DIB section kept selected in it; CaptureInto draws into that and copies the bits
 * out, while CaptureToBitmap selects the caller's bitmap only while it draws. Both go through
 * Draw, which lays black around the display area only when that area changed, copies or stretches
 * the window's source rectangle into it, blacks it when the grab fails, and draws the cursor under
 * a clip. The stretch mode and the last cursor's hot spot and size are cached across frames and
 * reset by Open; nothing is drawn until Open succeeds.
 */
#include "gdi_capturer.h"

#include <cstring>

namespace {

constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS

}  // namespace

CGdiCapturer::CGdiCapturer()
    : m_dwmapi(LoadLibraryW(L"dwmapi.dll")),
      m_dwmGetWindowAttribute(nullptr),
      m_memoryDc(nullptr),
      m_bitmap(nullptr),
      m_previousBitmap(nullptr),
      m_bits(nullptr),
      m_width(0),
      m_height(0),
      m_blackLaidFor{},
      m_stretchMode(0),
      m_cursor(nullptr),
      m_cursorHotSpot{},
      m_cursorSize{} {
    // dwmapi.dll is loaded at run time; when it or the export is missing, the pointer stays null
    // and WindowFrame falls back to GetWindowRect.
    if (m_dwmapi)
        m_dwmGetWindowAttribute = reinterpret_cast<DwmGetWindowAttributeFn>(
            reinterpret_cast<void*>(GetProcAddress(m_dwmapi, "DwmGetWindowAttribute")));
}

CGdiCapturer::~CGdiCapturer() {
    // Close runs first: it deletes the DC and bitmap, and the library is freed only after them.
    Close();
    if (m_dwmapi) FreeLibrary(m_dwmapi);
}

bool CGdiCapturer::Open(const vqx::DeskCapSettings& settings, Target target) {
    // Reopening releases the previous DC and bitmap first.
    Close();
    m_width = settings.codedWidth;
    m_height = settings.codedHeight;
    m_blackLaidFor = vqx::CaptureRect{};
    // A new DC starts in the default stretch mode, so the cache must forget the last mode set, or
    // Draw would skip setting it.
    m_stretchMode = 0;
    // Forgetting the cursor makes DrawCursor ask its hot spot and size again.
    m_cursor = nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = settings.codedWidth;
    // A positive height makes the DIB bottom-up.
    info.bmiHeader.biHeight = settings.codedHeight;  // bottom-up, as the sample
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_memoryDc = CreateCompatibleDC(nullptr);
    if (!m_memoryDc) return false;
    // CallerBitmaps keeps m_bits null, so CaptureInto does nothing in that mode.
    if (target == Target::CallerBitmaps) return true;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap || !bits) {
        Close();
        return false;
    }
    m_bits = static_cast<BYTE*>(bits);
    // The previous bitmap is kept so that Close can put it back before deleting ours; a bitmap
    // still selected into a DC cannot be deleted.
    m_previousBitmap = SelectObject(m_memoryDc, m_bitmap);
    return true;
}

void CGdiCapturer::Close() {
    // Put the original bitmap back before deleting the frame.
    if (m_memoryDc && m_previousBitmap) SelectObject(m_memoryDc, m_previousBitmap);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_memoryDc) DeleteDC(m_memoryDc);
    m_memoryDc = nullptr;
    m_bitmap = nullptr;
    m_previousBitmap = nullptr;
    m_bits = nullptr;
    // m_stretchMode and the cursor cache are left as they are; Open resets them.
    m_width = m_height = 0;
}

bool CGdiCapturer::WindowFrame(HWND window, RECT* frame) const {
    // The extended frame bounds give the frame as drawn; when DWM is absent or the call does not
    // return S_OK, the window rectangle is used.
    if (m_dwmGetWindowAttribute && m_dwmGetWindowAttribute(window, kExtendedFrameBounds, frame, sizeof(RECT)) == S_OK)
        return true;
    return GetWindowRect(window, frame) != FALSE;
}

void CGdiCapturer::FillBlack(const vqx::CaptureRect& area) {
    if (area.IsEmpty()) return;
    // BLACKNESS writes zeros whatever brush is selected, into the bitmap currently selected.
    PatBlt(m_memoryDc, area.left, area.top, area.Width(), area.Height(), BLACKNESS);
}

void CGdiCapturer::CaptureInto(const vqx::DeskCapSettings& settings, BYTE* out) {
    // Null when not open or opened for CallerBitmaps: `out` is then left untouched.
    if (!m_bits) return;
    Draw(settings, &m_blackLaidFor);
    std::memcpy(out, m_bits, vqx::FrameBytes(settings));
}

void CGdiCapturer::CaptureToBitmap(const vqx::DeskCapSettings& settings, HBITMAP bitmap,
                                   vqx::CaptureRect* blackLaidFor) {
    if (!m_memoryDc || !bitmap) return;
    // Selected for this frame only: the owner may free the bitmap between frames.
    HGDIOBJ before = SelectObject(m_memoryDc, bitmap);
    // A bitmap that cannot be selected (for instance one selected in another DC) gets no drawing.
    if (!before) return;
    Draw(settings, blackLaidFor);
    // Restores the capturer's own frame, if any, so that Close finds it selected.
    SelectObject(m_memoryDc, before);
}

void CGdiCapturer::Draw(const vqx::DeskCapSettings& settings, vqx::CaptureRect* blackLaidFor) {
    const vqx::CaptureRect display = vqx::DisplayArea(settings);
    // Removes the clip that the last cursor drawing left, so the black fill and the blit can reach
    // the whole bitmap.
    SelectClipRgn(m_memoryDc, nullptr);
    if (display.left != blackLaidFor->left || display.top != blackLaidFor->top ||
        display.right != blackLaidFor->right || display.bottom != blackLaidFor->bottom) {
        // Black around the display area; every later drawing stays inside it.
        FillBlack(vqx::CaptureRect{0, 0, m_width, m_height});
        *blackLaidFor = display;
    }

    // A source window of 0 means the whole desktop; the 64-bit handle is narrowed through
    // ULONG_PTR.
    HWND window = settings.sourceWindow ? reinterpret_cast<HWND>(static_cast<ULONG_PTR>(settings.sourceWindow))
                                        : GetDesktopWindow();
    RECT windowRect{}, frame{};
    bool captured = false;
    vqx::CaptureRect sourceOnScreen{};
    // Every later step needs all three calls to succeed; otherwise the display area is laid black.
    if (IsWindow(window) && GetWindowRect(window, &windowRect) && WindowFrame(window, &frame)) {
        // The window DC's origin is the window rectangle's top-left corner.
        const vqx::CaptureRect frameInDc{frame.left - windowRect.left, frame.top - windowRect.top,
                                         frame.right - windowRect.left, frame.bottom - windowRect.top};
        // E.g. window rectangle (100,50)-(900,650) and frame (107,50)-(893,643) give frameInDc
        // (7,0)-(793,593), from which TrimmedSource takes the source.
        const vqx::CaptureRect source = vqx::TrimmedSource(frameInDc, settings);
        if (!source.IsEmpty()) {
            HDC windowDc = GetWindowDC(window);
            if (windowDc) {
                // At 1:1 a plain copy is enough; any size difference needs a stretch.
                if (source.Width() == display.Width() && source.Height() == display.Height()) {
                    captured = BitBlt(m_memoryDc, display.left, display.top, display.Width(), display.Height(),
                                      windowDc, source.left, source.top, SRCCOPY) != FALSE;
                } else {
                    // Shrinking averages (text stays legible, the coder sees less alias noise);
                    // enlarging repeats pixels.
                    const bool shrinking = source.Width() > display.Width() || source.Height() > display.Height();
                    const int mode = shrinking ? HALFTONE : COLORONCOLOR;
                    if (mode != m_stretchMode) {
                        SetStretchBltMode(m_memoryDc, mode);
                        // HALFTONE needs the brush origin set again after the mode changes.
                        SetBrushOrgEx(m_memoryDc, 0, 0, nullptr);
                        m_stretchMode = mode;
                    }
                    captured = StretchBlt(m_memoryDc, display.left, display.top, display.Width(), display.Height(),
                                          windowDc, source.left, source.top, source.Width(), source.Height(),
                                          SRCCOPY) != FALSE;
                }
                ReleaseDC(window, windowDc);
                // Back to screen coordinates for the cursor: source (7,0)-(793,593) with the
                // window at (100,50) becomes (107,50)-(893,643).
                sourceOnScreen = vqx::CaptureRect{source.left + windowRect.left, source.top + windowRect.top,
                                                  source.right + windowRect.left, source.bottom + windowRect.top};
            }
        }
    }
    // A gone window, an empty source or a failed blit leaves a black display area in the frame.
    if (!captured) FillBlack(display);
    // Only showCursor == 1 draws the cursor, and only over a captured picture.
    if (captured && settings.showCursor == 1) {
        // The clip keeps the cursor inside the display area.
        IntersectClipRect(m_memoryDc, display.left, display.top, display.right, display.bottom);
        DrawCursor(sourceOnScreen, display);
    }
    // Finishes the batched GDI drawing before anyone reads the DIB bits directly.
    GdiFlush();
}

void CGdiCapturer::DrawCursor(const vqx::CaptureRect& sourceOnScreen, const vqx::CaptureRect& display) {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    // A hidden cursor is not drawn.
    if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor) return;
    if (info.hCursor != m_cursor) {
        ICONINFO icon{};
        // The cache is left unchanged, so the next frame asks again.
        if (!GetIconInfo(info.hCursor, &icon)) return;
        BITMAP mask{};
        GetObjectW(icon.hbmMask, sizeof(mask), &mask);
        m_cursorSize.cx = mask.bmWidth;
        // A monochrome cursor keeps its AND and XOR masks one above the other in one bitmap.
        m_cursorSize.cy = icon.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
        m_cursorHotSpot.x = static_cast<LONG>(icon.xHotspot);
        m_cursorHotSpot.y = static_cast<LONG>(icon.yHotspot);
        // GetIconInfo made these bitmaps for us; they are freed at once, since only their sizes
        // are kept.
        if (icon.hbmMask) DeleteObject(icon.hbmMask);
        if (icon.hbmColor) DeleteObject(icon.hbmColor);
        m_cursor = info.hCursor;
    }
    // The hot spot is subtracted to get the top-left corner: pointer (500,300), hot spot (4,2),
    // size 32 x 32 give (496,298)-(528,330).
    const vqx::CaptureRect cursorOnScreen{info.ptScreenPos.x - m_cursorHotSpot.x, info.ptScreenPos.y - m_cursorHotSpot.y,
                                          info.ptScreenPos.x - m_cursorHotSpot.x + m_cursorSize.cx,
                                          info.ptScreenPos.y - m_cursorHotSpot.y + m_cursorSize.cy};
    const vqx::CaptureRect placed = vqx::MapToDisplay(cursorOnScreen, sourceOnScreen, display);
    // A cursor that MapToDisplay places nowhere is skipped.
    if (placed.IsEmpty()) return;
    // The cursor is scaled with the picture.
    DrawIconEx(m_memoryDc, placed.left, placed.top, info.hCursor, placed.Width(), placed.Height(), 0, nullptr,
               DI_NORMAL);
}
