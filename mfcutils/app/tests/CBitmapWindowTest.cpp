/*
 * Checks on a real window that a bitmap is stretched to the client area and follows a change of
 * size. A small one-colour picture is written to a temporary file, loaded and compared by pixel.
 */
#include "mfcutils/app/CBitmapWindow.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/tests/BitmapFixtures.h"

#include <vector>

namespace {

TEST(CBitmapWindowTest, PaintsThePictureScaledToItsClientArea) {
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "bmw", 0, path);
    ASSERT_TRUE(WriteBmp(path, 8, 6, std::vector<DWORD>(8 * 6, 0xFF0000)));

    CBitmapWindow window;
    // The white background differs from the red picture, so any part left unpainted would show. A
    // popup without a border has an 80 by 60 client area.
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)GetStockObject(WHITE_BRUSH)),
                                "Picture", WS_POPUP | WS_VISIBLE, CRect(900, 700, 980, 760), nullptr, 0));
    window.Load(path);
    EXPECT_EQ(80, window.GetResizer().GetBitmapWidth());
    EXPECT_EQ(60, window.GetResizer().GetBitmapHeight());
    window.RedrawWindow();
    PumpFor(50);
    CClientDC dc(&window);
    // Points near opposite corners show that the 8 by 6 picture fills the window.
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(75, 55));

    // No second Load: the resizer has to follow the new size by itself.
    window.SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(40, window.GetResizer().GetBitmapWidth());
    EXPECT_EQ(30, window.GetResizer().GetBitmapHeight());
    window.DestroyWindow();
    DeleteFileA(path);
}

} // namespace
