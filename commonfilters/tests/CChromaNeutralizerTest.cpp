/*
 * Fills pictures with one flat byte value, runs CChromaNeutralizer on them in place and compares
 * every byte afterwards. Roles builds a map of which component each byte holds, worked out apart
 * from the neutralizer, and the first test uses it to check eight YUV layouts in both modes. The
 * second test checks what must stay untouched: an RGB picture, the pixels beside the area, and a
 * picture whose area runs past its edge.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/CChromaNeutralizer.h"

#include <vector>

namespace {

// Where each byte of a outside picture belongs: 'Y', 'U', 'V' or 'A'.
std::vector<char> Roles(EColorFormat color, int w, int h) {
    // All bytes start as 'Y', so the planar formats below only need their two chroma planes
    // marked.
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
    if (group) {
        // Packed layouts repeat every four bytes: in UYVY, byte 6 is 6 % 4 = 2, a 'V'.
        for (size_t i = 0; i < roles.size(); ++i)
            roles[i] = group[i % 4];
        return roles;
    }
    const size_t luma = size_t(w) * h;
    const int divide = color == kColorYvu9 ? 4 : 2;
    // At 16x8 the luma takes 128 bytes. Halving both sides gives 32 bytes per chroma plane, at 128
    // and 160; YVU9 divides by 4 and gives 8 bytes each, at 128 and 136.
    const size_t chroma = luma / (divide * divide);
    const bool uFirst = color == kColorI420 || color == kColorIyuv;
    for (size_t i = 0; i < chroma; ++i) {
        roles[luma + i] = uFirst ? 'U' : 'V';
        roles[luma + chroma + i] = uFirst ? 'V' : 'U';
    }
    return roles;
}

} // namespace

TEST(CChromaNeutralizer, SetsOneComponentOfEachLayout) {
    const EColorFormat formats[] = {kColorAyuv, kColorUyvy, kColorYuy2, kColorYvyu,
                                    kColorIyuv, kColorYv12, kColorI420, kColorYvu9};
    // Both sides are multiples of 4, so even YVU9's chroma planes come out whole.
    const int w = 16, h = 8;
    for (EColorFormat color : formats) {
        for (int mode : {CChromaNeutralizer::kNeutralU, CChromaNeutralizer::kNeutralV}) {
            const std::vector<char> roles = Roles(color, w, h);
            // 50 differs from the neutral 128, so a byte changed by mistake shows up as well as
            // one missed.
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
                    << color << " mode " << mode << " byte " << i;
        }
    }
}

TEST(CChromaNeutralizer, LeavesOtherFormatsAndTheRestOfThePicture) {
    std::vector<BYTE> rgb(UColorSpace::GetBufferSize(kColorRgb32, 8, 8), 50);
    CChromaNeutralizer neutralizer;
    neutralizer.SetInputColor(kColorRgb32);
    neutralizer.SetOriginalWidth(8);
    neutralizer.SetOriginalHeight(8);
    neutralizer.SetInputWidth(8);
    neutralizer.SetInputHeight(8);
    neutralizer.SetInputData(rgb.data());
    neutralizer.Process();
    EXPECT_EQ(std::vector<BYTE>(rgb.size(), 50), rgb);

    // Only the area's pixels: the right half of a UYVY picture.
    std::vector<BYTE> uyvy(UColorSpace::GetBufferSize(kColorUyvy, 8, 2), 50);
    // The picture width of 8 and the mode carry over from the RGB part, as the same neutralizer is
    // used on.
    neutralizer.SetInputColor(kColorUyvy);
    neutralizer.SetOriginalHeight(2);
    neutralizer.SetInputX(4);
    neutralizer.SetInputWidth(4);
    neutralizer.SetInputHeight(2);
    neutralizer.SetInputData(uyvy.data());
    neutralizer.Process();
    // A row is 16 bytes, four groups of two pixels. The area starts at pixel 4, which is group 2,
    // so only groups 2 and 3 get a neutral U, their first byte.
    for (int row = 0; row < 2; ++row)
        for (int group = 0; group < 4; ++group)
            EXPECT_EQ(group >= 2 ? 128 : 50, uyvy[row * 16 + group * 4]) << row << " " << group;

    // An area outside the picture touches nothing.
    std::vector<BYTE> outside(UColorSpace::GetBufferSize(kColorI420, 8, 8), 50);
    neutralizer.SetInputColor(kColorI420);
    neutralizer.SetOriginalHeight(8);
    // Columns 6 to 13 do not fit a width of 8, so Process has to give up at its geometry check.
    neutralizer.SetInputX(6);
    neutralizer.SetInputY(0);
    neutralizer.SetInputWidth(8);
    neutralizer.SetInputHeight(8);
    neutralizer.SetInputData(outside.data());
    neutralizer.Process();
    EXPECT_EQ(std::vector<BYTE>(outside.size(), 50), outside);
}
