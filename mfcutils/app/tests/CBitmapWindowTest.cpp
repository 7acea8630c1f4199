#include "mfcutils/app/CBitmapWindow.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <vector>

namespace {

// Writes a 24-bit picture of one colour.
bool WriteBitmapFile(const char* path, int width, int height, COLORREF color) {
    int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<BYTE> pixels(row * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[y * row + x * 3];
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(out);
    return true;
}

TEST(CBitmapWindowTest, PaintsThePictureScaledToItsClientArea) {
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "bmw", 0, path);
    ASSERT_TRUE(WriteBitmapFile(path, 8, 6, RGB(255, 0, 0)));

    CBitmapWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)GetStockObject(WHITE_BRUSH)),
                                "Picture", WS_POPUP | WS_VISIBLE, CRect(900, 700, 980, 760), nullptr, 0));
    window.Load(path);
    EXPECT_EQ(80, window.GetResizer().GetBitmapWidth());
    EXPECT_EQ(60, window.GetResizer().GetBitmapHeight());
    window.RedrawWindow();
    PumpFor(50);
    CClientDC dc(&window);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(75, 55));

    window.SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(40, window.GetResizer().GetBitmapWidth());
    EXPECT_EQ(30, window.GetResizer().GetBitmapHeight());
    window.DestroyWindow();
    DeleteFileA(path);
}

} // namespace
