/*
 * Checks bitmap buffers, picture loaders and the monochrome conversion by making real GDI bitmaps
 * and reading their bytes back. Where a pixel is expected depends on the storage order: the plain
 * loader gives rows top first with a negative height, the DC loader bottom first with a positive
 * one. Most pixel checks go through Rgb32At, which counts rows as they are stored. The pictures
 * come from WriteBmp, from a JPEG file beside the program and from a bitmap resource inside it.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CBitmapLoader.h"
#include "windowsutils/CDcBitmapFeeder.h"
#include "windowsutils/CDcBitmapLoader.h"
#include "windowsutils/UBitmapUtils.h"
#include "windowsutils/tests/BitmapFixtures.h"

#include <memory>

TEST(CBitmapFeeder, BufferSizeFollowsFormatAndSize) {
    struct {
        EColorFormat color;
        WORD width, height;
        int depth;
        // Padding is expected for the 24-bit row only: the 555 row of 3 pixels counts 3 * 2 = 6
        // bytes and is not rounded up to 8. YUY2 is expected to count 32 bits per pixel, so 4 x 4
        // gives 64.
        DWORD size;
    } cases[] = {
        {kColorRgb24, 10, 2, 24, 64}, // rows of 30 bytes padded to 32
        {kColorRgb32, 10, 2, 32, 80}, {kColorRgb565, 10, 2, 16, 40},
        {kColorRgb555, 3, 1, 16, 6},  {kColorYuy2, 4, 4, 32, 64},
    };
    for (const auto& c : cases) {
        CBitmapFeeder feeder;
        EXPECT_EQ(kColorRgb32, feeder.GetColor());
        feeder.SetColor(c.color);
        feeder.SetBitmapWidth(c.width);
        feeder.SetBitmapHeight(c.height);
        EXPECT_EQ(c.depth, feeder.GetColorDepth()) << c.color;
        EXPECT_EQ(c.size, feeder.GetBufferSize()) << c.color;
    }
    CBitmapFeeder feeder;
    feeder.SetBufferSize(1000);
    EXPECT_EQ(1000u, feeder.GetBufferSize());
    BYTE* buffer = feeder.GetBuffer();
    ASSERT_NE(nullptr, buffer);
    // Touches the last byte, because the buffer has to span the 1000 bytes asked for although no
    // width or height was set.
    buffer[999] = 1;
    EXPECT_EQ(buffer, feeder.GetBuffer()); // made once
    feeder.ResetBuffer();
}

TEST(CDcBitmapFeeder, ListsTheFormatsTheDisplayMakesAndDrawsIntoItsBitmap) {
    CDcBitmapFeeder feeder;
    CValueList& colors = feeder.GetColorList();
    ASSERT_EQ(4, colors.GetItemCount());
    EXPECT_EQ(kColorRgb32, colors.GetAt(0));
    EXPECT_EQ(kColorRgb24, colors.GetAt(1));
    EXPECT_EQ(kColorRgb565, colors.GetAt(2));
    EXPECT_EQ(kColorRgb555, colors.GetAt(3));
    // The tests left the feeder as it was.
    EXPECT_EQ(kColorRgb32, feeder.GetColor());
    EXPECT_EQ(0, feeder.GetBitmapWidth());
    EXPECT_EQ(nullptr, feeder.GetBitmap());

    struct {
        EColorFormat color;
        bool negative;
        WORD pixel; // the first two bytes of the top-left pixel after a red fill
        // In a bottom-up bitmap seven rows of 16 two-byte pixels come before the top row, which
        // therefore starts at byte 224.
        size_t topLeftOffset;
    } cases[] = {
        {kColorRgb565, true, 0xF800, 0},
        {kColorRgb555, true, 0x7C00, 0},
        {kColorRgb565, false, 0xF800, 16 * 2 * 7}, // bottom row first: the top row is last
        {kColorRgb32, true, 0x0000, 0},            // blue, green bytes of red
    };
    for (const auto& c : cases) {
        // Drops the bitmap of the previous case, so that GetBuffer below makes one in the new
        // format and row order.
        feeder.ResetBuffer();
        feeder.SetColor(c.color);
        feeder.SetBitmapWidth(16);
        feeder.SetBitmapHeight(8);
        feeder.SetNegativeHeight(c.negative);
        BYTE* bits = feeder.GetBuffer();
        ASSERT_NE(nullptr, bits);
        feeder.SelectBitmap();
        // Only the top row is filled, so reading from the wrong end of the bitmap would not find
        // red.
        RECT top = {0, 0, 16, 1};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(feeder.GetDc(), &top, red);
        DeleteObject(red);
        // GDI may batch drawing calls. The flush makes sure that the fill has reached the bitmap's
        // memory before it is read directly through bits.
        GdiFlush();
        feeder.DeselectBitmap();
        WORD first = static_cast<WORD>(bits[c.topLeftOffset] | (bits[c.topLeftOffset + 1] << 8));
        EXPECT_EQ(c.pixel, first) << c.color << " " << c.negative;
    }
    // The last case left 16 x 8 pixels at 32 bits, so the computed size of 512 has to come back
    // once the fixed 7 is dropped.
    feeder.SetBufferSize(7);
    feeder.ResetBuffer();
    EXPECT_EQ(16u * 8 * 4, feeder.GetBufferSize()); // a fixed size goes with the bitmap
}

namespace {

// The test framework builds a new fixture object for each test, so SetUp writes the picture anew
// and no test sees changes made by another.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 5 x 3: a red top row, a green bottom-left pixel, white elsewhere.
        std::vector<DWORD> pixels(15, 0xFFFFFF);
        for (int x = 0; x < 5; ++x)
            pixels[x] = 0xFF0000;
        // Index 10 is row 2, column 0 (2 * 5 + 0), the start of the bottom row, because the pixels
        // are listed top row first.
        pixels[10] = 0x00FF00;
        mBmp = mFolder.Path("picture.bmp");
        WriteBmp(mBmp, 5, 3, pixels);
    }

    TestTempFolder mFolder;
    std::string mBmp;
};

} // namespace

TEST_F(PictureTest, LoaderReadsAFileWithItsRowsTopFirst) {
    CBitmapLoader loader;
    EXPECT_EQ(0, loader.GetWidth());
    EXPECT_EQ(0, loader.GetHeight());
    EXPECT_EQ(kColorUnknown, loader.GetColor());
    EXPECT_EQ(nullptr, loader.GetData());

    ASSERT_TRUE(loader.Load(mBmp.c_str()));
    EXPECT_EQ(5, loader.GetWidth());
    // The negative height announces rows stored top first, so below row 0 is the red row and row 2
    // starts with the green pixel.
    EXPECT_EQ(-3, loader.GetHeight());
    EColorFormat color = loader.GetColor();
    ASSERT_EQ(kColorRgb32, color) << "the decoder's bitmap follows the 32-bit display";
    // This loader's GetData hands over an array that the caller has to free with delete[], hence
    // the unique_ptr. The data of CDcBitmapLoader is used through a plain pointer in the tests
    // below and is not freed by them.
    std::unique_ptr<BYTE[]> data(loader.GetData());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0xFF0000u, Rgb32At(data.get(), 5, 0, 0));
    EXPECT_EQ(0xFF0000u, Rgb32At(data.get(), 5, 0, 4));
    EXPECT_EQ(0x00FF00u, Rgb32At(data.get(), 5, 2, 0));
    EXPECT_EQ(0xFFFFFFu, Rgb32At(data.get(), 5, 1, 2));
}

// The same picture as in the test above, but with a positive height and the rows in reverse: red
// is found in stored row 2 and green in row 0.
TEST_F(PictureTest, DcLoaderHandsOutABottomUp32BitCopy) {
    CDcBitmapLoader loader;
    ASSERT_TRUE(loader.Load(mBmp.c_str()));
    EXPECT_EQ(5, loader.GetWidth());
    EXPECT_EQ(3, loader.GetHeight());
    EXPECT_EQ(kColorRgb32, loader.GetColor());
    BYTE* data = loader.GetData();
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0xFF0000u, Rgb32At(data, 5, 2, 0)); // the top row is stored last
    EXPECT_EQ(0x00FF00u, Rgb32At(data, 5, 0, 0));
    BITMAP description;
    // The file has 24 bits per pixel, so this shows that the bitmap itself was converted and not
    // just reported as 32-bit.
    ASSERT_NE(0, GetObjectA(loader.GetBitmap(), sizeof description, &description));
    EXPECT_EQ(32, description.bmBitsPixel);
    loader.Detach();
    EXPECT_EQ(nullptr, loader.GetBitmap());
    EXPECT_EQ(nullptr, loader.GetData());
}

TEST_F(PictureTest, JpegFilesDecode) {
    std::string jpeg = ProgramFolder() + "windowsutils_picture.jpg"; // 40 x 30 of red, made by the build
    CDcBitmapLoader loader;
    ASSERT_TRUE(loader.Load(jpeg.c_str()));
    EXPECT_EQ(40, loader.GetWidth());
    EXPECT_EQ(30, loader.GetHeight());
    // JPEG is lossy, so a pixel near the middle may differ from pure red by up to 12 in each
    // channel.
    EXPECT_TRUE(Near(0xFF0000, Rgb32At(loader.GetData(), 40, 15, 20), 12));
}

TEST_F(PictureTest, FilesThatAreNoPictureFail) {
    std::string empty = mFolder.Path("empty.bmp");
    std::string text = mFolder.Path("text.bmp");
    WriteBmp(empty, 1, 1, {0});
    // CREATE_ALWAYS truncates the one-pixel picture written above, which leaves a file that exists
    // but has 0 bytes.
    CloseHandle(CreateFileA(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    HANDLE file = CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "not a picture at all", 20, &written, nullptr);
    CloseHandle(file);

    // Three ways to fail: a file without bytes, a file whose 20 bytes are plain text, and a path
    // with no file. Each gets a new loader, so the zero width and null data cannot be left over
    // from another path.
    for (const std::string& path : {empty, text, mFolder.Path("missing.bmp")}) {
        CDcBitmapLoader loader;
        EXPECT_FALSE(loader.Load(path.c_str())) << path;
        EXPECT_EQ(0, loader.GetWidth());
        EXPECT_EQ(nullptr, loader.GetData());
    }
    // A failed load leaves nothing of the picture before.
    CBitmapLoader loader;
    ASSERT_TRUE(loader.Load(mBmp.c_str()));
    EXPECT_FALSE(loader.Load(text.c_str()));
    EXPECT_EQ(nullptr, loader.GetBitmap());
}

TEST(CBitmapLoader, ReadsBitmapResourcesOfLoadedModules) {
    const WORD kPicture = 300; // the test program's 4 x 2 bitmap
    CBitmapLoader plain;
    // A null module name selects the running program, whose resources hold the picture.
    ASSERT_TRUE(plain.Load(nullptr, kPicture));
    EXPECT_EQ(4, plain.GetWidth());
    EXPECT_EQ(-2, plain.GetHeight());
    CDcBitmapLoader loader;
    ASSERT_TRUE(loader.Load(nullptr, kPicture));
    EXPECT_EQ(4, loader.GetWidth());
    EXPECT_EQ(2, loader.GetHeight());
    BYTE* data = loader.GetData();
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0xFF0000u, Rgb32At(data, 4, 1, 0)); // top row, stored last
    EXPECT_EQ(0x0000FFu, Rgb32At(data, 4, 1, 3));
    EXPECT_EQ(0x00FF00u, Rgb32At(data, 4, 0, 1));
    EXPECT_EQ(0xFFFFFFu, Rgb32At(data, 4, 0, 2));

    // The module has to be loaded before the lookup. With it in place, the first failure below is
    // down to the resource number and the second to the module name.
    ASSERT_NE(nullptr, LoadLibraryA("comctl32.dll"));
    EXPECT_FALSE(loader.Load("comctl32.dll", 32000));
    EXPECT_FALSE(loader.Load("no-such-module.dll", kPicture));
    // The loader held the 4 x 2 picture until now, so null data also shows that a failed resource
    // load drops the earlier picture.
    EXPECT_EQ(nullptr, loader.GetData());
}

namespace {

// A 32-bit bitmap of the given pixels (0xRRGGBB), one row.
HBITMAP MakeRow(const std::vector<DWORD>& pixels) {
    std::vector<DWORD> bits;
    for (DWORD p : pixels)
        bits.push_back(p);
    return CreateBitmap(static_cast<int>(pixels.size()), 1, 1, 32, bits.data());
}

// Reads count pixels of 4 bytes each. The top byte of a 32-bit pixel carries no colour, so it is
// masked off to let the result compare equal to 0xRRGGBB constants.
std::vector<DWORD> ReadRow(HBITMAP bitmap, size_t count) {
    std::vector<DWORD> bits(count);
    GetBitmapBits(bitmap, static_cast<LONG>(count * 4), bits.data());
    for (DWORD& b : bits)
        b &= 0xFFFFFF;
    return bits;
}

// Expects the top byte to be 0, because red is taken by the shift alone, without a mask.
BYTE LumaOf(DWORD rgb) { return UColorSpace::RGBtoY(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool IsGrey(DWORD rgb) { return (rgb >> 16) == ((rgb >> 8) & 0xFF) && (rgb & 0xFF) == ((rgb >> 8) & 0xFF); }

} // namespace

// Pins the two limits of the conversion with pixels placed right on them: luma 30 is the last that
// stays as it is, 31 is the first to be lifted, and 128 is the grey it is lifted to. Other depths
// than 16, 24 and 32 bits are covered by the null and 8-bit bitmaps at the end.
TEST(UBitmapUtils, MonochromeKeepsOutlinesAndLiftsTheRestToLightGreys) {
    EXPECT_EQ(2, UBitmapUtils::GetBytesPerPixel(15));
    EXPECT_EQ(2, UBitmapUtils::GetBytesPerPixel(16));
    EXPECT_EQ(3, UBitmapUtils::GetBytesPerPixel(24));
    EXPECT_EQ(4, UBitmapUtils::GetBytesPerPixel(32));
    EXPECT_EQ(0, UBitmapUtils::GetBytesPerPixel(8));

    // Find colours of known luma: a dark blue of luma 30 and one of 31.
    DWORD dark30 = 0, dark31 = 0;
    // Raises blue over a fixed red part until both lumas have turned up. Searching with RGBtoY
    // itself puts the colours exactly on the limit, however that function rounds. The red part
    // also keeps a found colour from being 0, which here means not found yet.
    for (DWORD b = 0; b < 256 && (!dark30 || !dark31); ++b) {
        DWORD rgb = 0x100000 | b;
        if (LumaOf(rgb) == 30 && !dark30)
            dark30 = rgb;
        if (LumaOf(rgb) == 31 && !dark31)
            dark31 = rgb;
    }
    ASSERT_NE(0u, dark30);
    ASSERT_NE(0u, dark31);
    DWORD grey128 = 0, mid = 0x406080, light = 0xE0C0A0;
    // Tries the greys in turn; g = 0x80, for example, gives 0x808080. The search ends at the first
    // one whose luma is 128.
    for (DWORD g = 0; g < 256 && !grey128; ++g)
        if (LumaOf(g * 0x010101) == 128)
            grey128 = g * 0x010101;
    ASSERT_NE(0u, grey128);

    std::vector<DWORD> pixels = {0x000000, dark30, dark31, mid, grey128, light};
    HBITMAP bitmap = MakeRow(pixels);
    UBitmapUtils::MakeMonochrome(bitmap);
    std::vector<DWORD> out = ReadRow(bitmap, pixels.size());
    DeleteObject(bitmap);

    EXPECT_EQ(0x000000u, out[0]);
    EXPECT_EQ(dark30, out[1]);
    // Luma 31 to 127 all become the grey of luma 128.
    EXPECT_TRUE(IsGrey(out[2]));
    EXPECT_EQ(out[2], out[3]);
    EXPECT_EQ(out[2], out[4]);
    // Lighter pixels become the grey of their own luma.
    EXPECT_TRUE(IsGrey(out[5]));
    // The light pixel starts above luma 128, so its grey has to stay brighter than the common grey
    // of the lifted pixels.
    EXPECT_GT(out[5] & 0xFF, out[4] & 0xFF);

    HBITMAP none = nullptr;
    UBitmapUtils::MakeMonochrome(none); // nothing to do
    BYTE palette[4] = {1, 2, 3, 4};
    // GetBytesPerPixel gives 0 for 8 bits, and such a bitmap has to come back with its four bytes
    // unchanged.
    HBITMAP eightBit = CreateBitmap(4, 1, 1, 8, palette);
    UBitmapUtils::MakeMonochrome(eightBit);
    BYTE after[4] = {0};
    GetBitmapBits(eightBit, 4, after);
    EXPECT_EQ(0, memcmp(palette, after, 4));
    DeleteObject(eightBit);
}

TEST(UBitmapUtils, MonochromeOf16BitPixels) {
    // 565: pure red (luma above 30) and black.
    WORD pixels[2] = {0xF800, 0x0000};
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 16, pixels);
    UBitmapUtils::MakeMonochrome(bitmap);
    WORD out[2] = {0};
    GetBitmapBits(bitmap, 4, out);
    DeleteObject(bitmap);
    EXPECT_EQ(0x0000, out[1]);
    BYTE r = UColorSpace::RGB565toR(out[0]), g = UColorSpace::RGB565toG(out[0]),
         b = UColorSpace::RGB565toB(out[0]);
    // Red and blue have 5 bits and green has 6, so a grey cannot be stored exactly alike in the
    // three channels. The tolerances allow for the lost low bits, and so does the limit of 120 for
    // a grey of about 128.
    EXPECT_NEAR(r, g, 4);
    EXPECT_NEAR(b, g, 8);
    EXPECT_GE(g, 120);
}
