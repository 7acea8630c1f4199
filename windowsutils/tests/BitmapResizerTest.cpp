/*
 * Checks when a picture is scaled and how slides are timed and drawn. The resizer works lazily:
 * its setters only mark the result as outdated, and the next GetBitmap or GetDc does the scaling.
 * The slide show adds up durations to place slides in time and renders one slide by index into its
 * own buffer. The pictures are small BMP files with plain colours, so a few pixels are enough to
 * tell the result.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CBitmapResizer.h"
#include "windowsutils/CSlideShowFeeder.h"
#include "windowsutils/tests/BitmapFixtures.h"

namespace {

// width x height pixels: red on the left half, blue on the right.
std::vector<DWORD> Halves(int width, int height) {
    // The rows are alike, so the picture reads the same whether they are stored top first or
    // bottom first.
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < width / 2 ? 0xFF0000 : 0x0000FF);
    return pixels;
}

} // namespace

TEST(CBitmapResizer, ScalesThePictureOnFirstUseAndAgainOnlyAfterAChange) {
    TestTempFolder folder;
    std::string first = folder.Path("first.bmp"), second = folder.Path("second.bmp");
    WriteBmp(first, 8, 4, Halves(8, 4));
    std::vector<DWORD> green(8 * 4, 0x00FF00);
    WriteBmp(second, 8, 4, green);

    CBitmapResizer resizer;
    resizer.SetBitmapWidth(16);
    resizer.SetBitmapHeight(8);
    resizer.SetFilePath(first.c_str());
    EXPECT_FALSE(resizer.IsScaled());
    HBITMAP bitmap = resizer.GetBitmap();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_TRUE(resizer.IsScaled());
    BYTE* bits = resizer.GetBuffer();
    // The picture doubles from 8 x 4 to 16 x 8, which moves the colour border to column 8. Columns
    // 1 and 14 lie well away from it, where scaling cannot mix red and blue.
    EXPECT_EQ(0xFF0000u, Rgb32At(bits, 16, 3, 1));
    EXPECT_EQ(0x0000FFu, Rgb32At(bits, 16, 3, 14));
    EXPECT_EQ(0xFF0000u, Rgb32At(bits, 16, 7, 0));

    // The same path again, and the same size, keep the scaled picture.
    resizer.SetFilePath(first.c_str());
    // Setting a value that is already in place must not mark the picture as outdated, or each
    // repeated call would cost another scaling.
    resizer.SetBitmapWidth(16);
    EXPECT_TRUE(resizer.IsScaled());
    EXPECT_EQ(bitmap, resizer.GetBitmap());

    // Another path scales again at the next use.
    resizer.SetFilePath(second.c_str());
    EXPECT_FALSE(resizer.IsScaled());
    // GetDc has to trigger the scaling just as GetBitmap does, since a caller may draw from the DC
    // without asking for the bitmap.
    EXPECT_NE(nullptr, resizer.GetDc());
    EXPECT_TRUE(resizer.IsScaled());
    EXPECT_EQ(0x00FF00u, Rgb32At(resizer.GetBuffer(), 16, 3, 3));

    // Another size too.
    resizer.SetBitmapHeight(4);
    EXPECT_FALSE(resizer.IsScaled());
    resizer.GetBitmap();
    BITMAP description;
    // The size is read from the GDI bitmap itself, which shows that it was made anew as 16 x 4 and
    // not merely marked as scaled.
    ASSERT_NE(0, GetObjectA(resizer.GetBitmap(), sizeof description, &description));
    EXPECT_EQ(16, description.bmWidth);
    EXPECT_EQ(4, description.bmHeight);

    // A missing picture is tried once and leaves an unpainted bitmap.
    resizer.SetFilePath(folder.Path("missing.bmp").c_str());
    resizer.GetBitmap();
    EXPECT_TRUE(resizer.IsLoaded());
    EXPECT_TRUE(resizer.IsScaled());
}

TEST(CSlideShowFeeder, SlidesFollowEachOtherInTime) {
    CSlideShowFeeder show;
    EXPECT_EQ(4.0 / 3.0, show.GetAspectRatio());
    show.AddFile("a.bmp", 3, 0);
    show.AddFile("b.bmp", 4, 0);
    show.AddFile("c.bmp", 5, 1.5);
    ASSERT_EQ(3, show.GetFileCount());
    EXPECT_EQ(0.0, show.GetStartTime(0));
    // A start time is the sum of the durations before it: 3 + 4 = 7 for the third slide. An index
    // equal to the file count gives the end of the show, 3 + 4 + 5 = 12.
    EXPECT_EQ(7.0, show.GetStartTime(2));
    EXPECT_EQ(12.0, show.GetStartTime(3));
    ASSERT_NE(nullptr, show.GetFile(2));
    EXPECT_STREQ("c.bmp", show.GetFile(2)->path);
    EXPECT_EQ(1.5, show.GetFile(2)->aspectRatio);
    // Indexes past either end give null, so a caller can probe for a slide without checking the
    // count first.
    EXPECT_EQ(nullptr, show.GetFile(3));
    EXPECT_EQ(nullptr, show.GetFile(-1));
    show.Reset();
    EXPECT_EQ(0, show.GetFileCount());
}

TEST(CSlideShowFeeder, RendersASlideLetterboxed) {
    TestTempFolder folder;
    std::string square = folder.Path("square.bmp");
    WriteBmp(square, 24, 24, std::vector<DWORD>(24 * 24, 0xFF0000));

    CSlideShowFeeder show;
    show.AddFile(square.c_str(), 3, 0);
    // The missing file still takes up its 4 seconds, so the slide behind it runs from 7 to 12.
    show.AddFile(folder.Path("missing.bmp").c_str(), 4, 0);
    show.AddFile(square.c_str(), 5, 0);
    double start = -1, end = -1;
    EXPECT_FALSE(show.Render(0, start, end)); // no size yet

    show.SetBitmapWidth(32);
    show.SetBitmapHeight(24);
    // With the top row stored first, row 0 of the frame is the top of the picture.
    show.SetNegativeHeight(true);
    ASSERT_TRUE(show.Render(2, start, end));
    EXPECT_EQ(7.0, start);
    EXPECT_EQ(12.0, end);
    // A square picture in a 4:3 frame: bars left and right, the picture between.
    BYTE* frame = show.GetBuffer();
    // The 24 x 24 picture fills the height of the 32 x 24 frame and leaves (32 - 24) / 2 = 4 black
    // columns on each side. Columns 0 and 31 are in the bars, column 16 is in the picture.
    EXPECT_EQ(0x000000u, Rgb32At(frame, 32, 12, 0));
    EXPECT_EQ(0x000000u, Rgb32At(frame, 32, 12, 31));
    EXPECT_EQ(0xFF0000u, Rgb32At(frame, 32, 12, 16));
    EXPECT_EQ(0xFF0000u, Rgb32At(frame, 32, 0, 16));

    EXPECT_FALSE(show.Render(1, start, end)); // the picture does not load
    EXPECT_FALSE(show.Render(3, start, end)); // no such slide
}
