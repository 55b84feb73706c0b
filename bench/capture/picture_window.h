#pragma once
// A borderless top-level window at the screen's top-left corner that shows a fixed picture (bands of
// colour, shapes, lines and text drawn once with GDI), for capture to read back.
#include <windows.h>

class PictureWindow {
public:
    PictureWindow();
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    // False when the picture or the window could not be made.
    bool IsOpen() const { return m_window != nullptr; }
    HWND Handle() const { return m_window; }

    // Resizes the window and waits until it has painted at the new size.
    void Resize(int width, int height);
    // Handles the messages that are waiting.
    void Pump();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawPicture();

    HDC m_pictureDc;
    HBITMAP m_picture;
    HGDIOBJ m_previousBitmap;
    HWND m_window;
};
