#pragma once

#include <windows.h>

inline const COLORREF kWindowColour = RGB(200, 40, 120);

// A borderless window of one colour at a known place of the screen.
class ColouredWindow {
public:
    ColouredWindow(int x, int y, int width, int height) {
        WNDCLASSA type = {};
        type.lpfnWndProc = DefWindowProcA;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "WinUtilsCaptureTarget";
        type.hbrBackground = mBrush = CreateSolidBrush(kWindowColour);
        RegisterClassA(&type);
        mWindow = CreateWindowExA(WS_EX_TOPMOST, type.lpszClassName, "capture", WS_POPUP | WS_VISIBLE, x, y,
                                  width, height, nullptr, nullptr, type.hInstance, nullptr);
        UpdateWindow(mWindow);
        Settle();
    }
    ~ColouredWindow() {
        DestroyWindow(mWindow);
        UnregisterClassA("WinUtilsCaptureTarget", GetModuleHandleA(nullptr));
        DeleteObject(mBrush);
        Settle();
    }
    HWND Handle() const { return mWindow; }

    // Lets the X server and Wine finish drawing.
    static void Settle() {
        for (int i = 0; i < 10; ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            Sleep(20);
        }
    }

private:
    HWND mWindow;
    HBRUSH mBrush;
};

// Test windows go to the bottom right corner, where the windows of other
// programs seldom appear; being topmost, they stay above those that do.
inline int Left() { return GetSystemMetrics(SM_CXSCREEN) - 200; }
inline int Top() { return GetSystemMetrics(SM_CYSCREEN) - 160; }
