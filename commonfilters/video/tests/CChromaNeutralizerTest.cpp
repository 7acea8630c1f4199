/*
 * Checks that neutralising one chroma component of a picture writes 128 over that component's
 * samples and leaves the other bytes alone. Roles() builds a map of the same size as the picture,
 * naming the component behind each byte. The first test fills a frame with 50, processes it in
 * place and compares it byte by byte with that map. The second test reuses a single neutralizer
 * for three pictures, so settings not set again carry over from one picture to the next.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/video/CChromaNeutralizer.h"

#include <vector>

namespace {

// Where each byte of a outside picture belongs: 'Y', 'U', 'V' or 'A'.
std::vector<char> Roles(EColorFormat color, int w, int h) {
    // Bytes that get no other role stay 'Y', row padding included, so the test also demands that
    // padding is left untouched.
    std::vector<char> roles(UColorSpace::GetBufferSize(color, WORD(w), WORD(h)), 'Y');
    const char* group = nullptr;
    switch (color) {
    case kColorAyuv:
        group = "VUYA";
        break;
    case kColorUyvy:
        group = "UYVY";
        break;
    case kColorYuy2:
        group = "YUYV";
        break;
    case kColorYvyu:
        group = "YVYU";
        break;
    default:
        break;
    }
    // Packed layouts repeat a four byte pattern, so the index modulo 4 names the component.
    if (group) {
        for (size_t i = 0; i < roles.size(); ++i)
            roles[i] = group[i % 4];
        return roles;
    }
    // Planes as the platform's decoders lay them out: rows padded to 4
    // bytes, chroma sizes rounded up, an even number of 4:2:0 luma rows.
    const int divide = color == kColorYvu9 ? 4 : 2;
    // For 13x9 in 4:2:0 this gives 16 * 10 = 160 luma bytes, and chroma planes of 7x5 samples in
    // rows of 8 bytes, 40 bytes each. The eighth byte of each chroma row is padding.
    const size_t luma = size_t((w + 3) & ~3) * (divide == 2 ? (h + 1) & ~1 : h);
    const int cw = (w + divide - 1) / divide, ch = (h + divide - 1) / divide, pitch = (cw + 3) & ~3;
    const size_t chroma = size_t(pitch) * ch;
    const bool uFirst = color == kColorI420 || color == kColorIyuv;
    for (int r = 0; r < ch; ++r)
        for (int c = 0; c < cw; ++c) {
            // These writes rely on GetBufferSize having counted luma + 2 * chroma bytes for the
            // same rounding.
            roles[luma + size_t(r) * pitch + c] = uFirst ? 'U' : 'V';
            roles[luma + chroma + size_t(r) * pitch + c] = uFirst ? 'V' : 'U';
        }
    return roles;
}

} // namespace

TEST(CChromaNeutralizer, SetsOneComponentOfEachLayout) {
    const EColorFormat formats[] = {kColorAyuv, kColorUyvy, kColorYuy2, kColorYvyu,
                                    kColorIyuv, kColorYv12, kColorI420, kColorYvu9};
    const struct { int w, h; } sizes[] = {{16, 8}, {7, 5}, {13, 9}};
    for (const auto& size : sizes)
        for (EColorFormat color : formats) {
            const int w = size.w, h = size.h;
            if (w % 2 && (color == kColorUyvy || color == kColorYuy2 || color == kColorYvyu))
                continue; // the roles below repeat whole pairs, which odd rows do not hold
            for (int mode : {CChromaNeutralizer::kNeutralU, CChromaNeutralizer::kNeutralV}) {
                const std::vector<char> roles = Roles(color, w, h);
                // 50 differs from the neutral 128, so both a missed sample and a stray write show
                // up.
                std::vector<BYTE> frame(roles.size(), 50);
                CChromaNeutralizer neutralizer;
                neutralizer.SetInputColor(color);
                neutralizer.SetOriginalWidth(w);
                neutralizer.SetOriginalHeight(h);
                neutralizer.SetInputX(0);
                neutralizer.SetInputY(0);
                neutralizer.SetInputWidth(w);
                neutralizer.SetInputHeight(h);
                neutralizer.SetInputData(frame.data());
                neutralizer.SetMode(mode);
                neutralizer.Process();
                const char target = mode == CChromaNeutralizer::kNeutralU ? 'U' : 'V';
                for (size_t i = 0; i < frame.size(); ++i)
                    ASSERT_EQ(roles[i] == target ? 128 : 50, frame[i])
                        << color << " " << w << "x" << h << " mode " << mode << " byte " << i;
            }
        }
}

TEST(CChromaNeutralizer, LeavesOtherFormatsAndTheRestOfThePicture) {
    std::vector<BYTE> rgb(UColorSpace::GetBufferSize(kColorRgb32, 8, 8), 50);
    CChromaNeutralizer neutralizer;
    neutralizer.SetInputColor(kColorRgb32);
    neutralizer.SetOriginalWidth(8);
    neutralizer.SetOriginalHeight(8);
    // No mode is set in this test, so the default applies. The UYVY check below looks at the first
    // byte of each group, which is U, and so needs U to be the default target.
    neutralizer.SetInputWidth(8);
    neutralizer.SetInputHeight(8);
    neutralizer.SetInputData(rgb.data());
    neutralizer.Process();
    EXPECT_EQ(std::vector<BYTE>(rgb.size(), 50), rgb);

    // Only the area's pixels: the right half of a UYVY picture.
    std::vector<BYTE> uyvy(UColorSpace::GetBufferSize(kColorUyvy, 8, 2), 50);
    neutralizer.SetInputColor(kColorUyvy);
    neutralizer.SetOriginalHeight(2);
    // Eight UYVY pixels take 16 bytes a row in four groups of two pixels. An area from x = 4, four
    // wide, covers groups 2 and 3.
    neutralizer.SetInputX(4);
    neutralizer.SetInputWidth(4);
    neutralizer.SetInputHeight(2);
    neutralizer.SetInputData(uyvy.data());
    neutralizer.Process();
    for (int row = 0; row < 2; ++row)
        for (int group = 0; group < 4; ++group)
            EXPECT_EQ(group >= 2 ? 128 : 50, uyvy[row * 16 + group * 4]) << row << " " << group;

    // An area outside the picture touches nothing.
    std::vector<BYTE> outside(UColorSpace::GetBufferSize(kColorI420, 8, 8), 50);
    neutralizer.SetInputColor(kColorI420);
    neutralizer.SetOriginalHeight(8);
    // Columns 6 to 13 begin inside the 8 pixel picture but run past its edge. The area is skipped
    // as a whole, not clipped to the two columns that would fit.
    neutralizer.SetInputX(6);
    neutralizer.SetInputY(0);
    neutralizer.SetInputWidth(8);
    neutralizer.SetInputHeight(8);
    neutralizer.SetInputData(outside.data());
    neutralizer.Process();
    EXPECT_EQ(std::vector<BYTE>(outside.size(), 50), outside);
}
