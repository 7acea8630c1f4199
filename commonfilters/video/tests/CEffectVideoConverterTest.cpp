/*
 * Checks the route a picture takes through a converter that can draw an effect on it. For an RGB
 * output with an effect set, the picture goes through an intermediate one and a second scaler
 * finishes the job. For I420 there is no such bridge, and the effect draws straight into the
 * caller's input buffer. Convert() sets up a converter for one picture and reports both signs of
 * the route: whether a second scaler exists and what became of the input.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/video/CEffectVideoConverter.h"

#include <cstdlib>
#include <vector>

namespace {

// A UYVY picture with a horizontal luma ramp and neutral chroma.
std::vector<BYTE> RampUyvy(int w, int h) {
    // The luma rises from 16 at the left edge to 216 at the right, which gives an effect some
    // contrast to work on. The width must be at least 2, as the ramp divides by w - 1.
    std::vector<BYTE> frame(size_t(w) * h * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &frame[(size_t(y) * w + x) * 2];
            p[0] = 128;                            // U or V
            p[1] = BYTE(16 + (x * 200) / (w - 1)); // Y
        }
    return frame;
}

void SetUp(CEffectVideoConverter& converter, EColorFormat output, int w, int h) {
    converter.SetInputFormat(kColorUyvy, WORD(w), WORD(h));
    converter.SetOutputFormat(output, WORD(w), WORD(h));
    // Equal aspects on both sides keep the picture free of bars, which would distort the
    // comparison of outputs.
    converter.SetInputAspectRatio(double(w) / h);
    converter.SetOutputAspectRatio(double(w) / h);
}

// The input is taken by value because the converter may draw on it. A caller who wants to see the
// changed copy passes inputAfter.
std::vector<BYTE> Convert(int effect, EColorFormat output, std::vector<BYTE> input,
                          const CVideoScaler** second, std::vector<BYTE>* inputAfter = nullptr) {
    const int w = 32, h = 16;
    CEffectVideoConverter converter;
    converter.SetEffect(effect);
    SetUp(converter, output, w, h);
    std::vector<BYTE> out(UColorSpace::GetBufferSize(output, w, h), 0);
    EXPECT_TRUE(converter.Convert(input.data(), out.data(), 0)) << effect;
    // The converter is gone when this function returns, so the pointer is good for a comparison
    // with null and nothing else.
    if (second)
        *second = converter.GetSecondScaler() ? converter.GetSecondScaler() : nullptr;
    if (inputAfter)
        *inputAfter = input;
    return out;
}

// Gives the largest difference at any one byte, over the length both buffers share. One strong
// local change therefore counts more than many small ones.
int MaxDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

} // namespace

TEST(CEffectVideoConverter, EffectsToRgbGoThroughAnIntermediatePicture) {
    const std::vector<BYTE> input = RampUyvy(32, 16);
    const CVideoScaler* second = nullptr;
    const std::vector<BYTE> plain = Convert(CEffectVideoConverter::kEffectNone, kColorRgb32, input, &second);
    EXPECT_EQ(nullptr, second);

    // Code 100 counts as an effect (the bridge) but draws nothing.
    const std::vector<BYTE> bridged =
        Convert(CEffectVideoConverter::kEffectPlain, kColorRgb32, input, &second);
    EXPECT_NE(nullptr, second);
    // The detour through the intermediate picture may cost a rounding step or two, but no more.
    EXPECT_LE(MaxDifference(plain, bridged), 2);

    const std::vector<BYTE> sculpted =
        Convert(CEffectVideoConverter::kEffectSculpture, kColorRgb32, input, &second);
    EXPECT_NE(nullptr, second);
    EXPECT_GT(MaxDifference(plain, sculpted), 40);
}

TEST(CEffectVideoConverter, WithoutABridgeTheEffectWorksOnTheInput) {
    const std::vector<BYTE> input = RampUyvy(32, 16);
    const CVideoScaler* second = nullptr;
    std::vector<BYTE> after;
    // The same effect as above, but to I420: no second scaler appears, and the changed input shows
    // where the effect was drawn.
    Convert(CEffectVideoConverter::kEffectSculpture, kColorI420, input, &second, &after);
    EXPECT_EQ(nullptr, second);
    EXPECT_NE(input, after);
    Convert(CEffectVideoConverter::kEffectNone, kColorI420, input, &second, &after);
    EXPECT_EQ(input, after);
}

TEST(CEffectVideoConverter, TheEffectObjectFollowsTheCode) {
    CEffectVideoConverter converter;
    EXPECT_EQ(nullptr, converter.GetEffectObject());
    converter.SetEffect(CEffectVideoConverter::kEffectSculpture);
    // The object is made on request from the current code. Setting another code replaces it, so a
    // pointer fetched earlier should not be used afterwards.
    CVideoEffect* sculpture = converter.GetEffectObject();
    ASSERT_NE(nullptr, sculpture);
    EXPECT_EQ(sculpture, converter.GetEffectObject()); // made once
    EXPECT_NE(nullptr, dynamic_cast<CSculptureVideoEffect*>(sculpture));
    converter.SetEffect(CEffectVideoConverter::kEffectSepia);
    EXPECT_NE(nullptr, dynamic_cast<CSepiaVideoEffect*>(converter.GetEffectObject()));
    converter.SetEffect(CEffectVideoConverter::kEffectPlain);
    // Code 100 has no effect object although IsEffect(100) is true, so a true answer does not
    // promise a non-null object.
    EXPECT_EQ(nullptr, converter.GetEffectObject());
    for (int code : {100, 101, 200, 201})
        EXPECT_TRUE(CEffectVideoConverter::IsEffect(code)) << code;
    for (int code : {0, 1, 102, 202})
        EXPECT_FALSE(CEffectVideoConverter::IsEffect(code)) << code;
}
