/*
 * Loads lame_enc.dll and drives its stream functions in the order a caller must use: init, encode
 * in chunks, deinit to flush, then close. Init reports the samples a chunk takes and the output
 * bytes it may need, and the tests size their buffers from those. Foreign handles, bad
 * configurations and oversized chunks must come back as errors.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/standins/LameEncoderApi.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The library beside this program, by its full path.
HMODULE LoadEncoder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the backslash, so the library name can be appended directly.
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return LoadLibraryA((folder + "lame_enc.dll").c_str());
}

SLameConfig Config(DWORD rate, LONG mode, DWORD kbps) {
    SLameConfig config;
    // Fields not set below stay zero.
    std::memset(&config, 0, sizeof config);
    config.kind = kLameConfigKind;
    config.structVersion = kLameConfigVersion;
    config.structSize = sizeof config;
    config.sampleRate = rate;
    config.mode = mode;
    config.bitrate = kbps;
    config.preset = -1;
    config.mpegVersion = kLameMpeg1;
    config.original = TRUE;
    config.noReservoir = TRUE;
    return config;
}

} // namespace

class LameEncoder : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadEncoder();
        ASSERT_NE(nullptr, module);
        init = reinterpret_cast<TLameInitStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beInitStream")));
        encode = reinterpret_cast<TLameEncodeChunk>(
            reinterpret_cast<void*>(GetProcAddress(module, "beEncodeChunk")));
        deinit = reinterpret_cast<TLameDeinitStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beDeinitStream")));
        close = reinterpret_cast<TLameCloseStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beCloseStream")));
        // If this fails, the test body is skipped but TearDown still runs, which is why TearDown
        // checks the module.
        ASSERT_TRUE(init && encode && deinit && close);
    }
    void TearDown() override {
        if (module)
            FreeLibrary(module);
    }
    HMODULE module = nullptr;
    TLameInitStream init = nullptr;
    TLameEncodeChunk encode = nullptr;
    TLameDeinitStream deinit = nullptr;
    TLameCloseStream close = nullptr;
};

TEST_F(LameEncoder, ChunkAndBufferSizesFollowTheFrameOfEachRate) {
    struct Case {
        DWORD rate;
        LONG mode;
        // Samples are counted over all channels. An MPEG-1 frame has 1152 a channel, so stereo at
        // 44100 takes 2304 and mono 1152; at 22050 a frame has 576 a channel, so stereo takes
        // 1152.
        DWORD samples;
    } cases[] = {{44100, kLameJointStereo, 2304},
                 {44100, kLameMono, 1152},
                 {22050, kLameStereo, 1152},
                 {48000, kLameMono, 1152}};
    for (const Case& c : cases) {
        SLameConfig config = Config(c.rate, c.mode, 64);
        DWORD samples = 0, size = 0;
        HLAMESTREAM stream = 0;
        ASSERT_EQ(kLameOk, init(&config, &samples, &size, &stream)) << c.rate;
        EXPECT_EQ(c.samples, samples) << c.rate;
        EXPECT_GE(size, 7200u);
        std::vector<SHORT> pcm(samples, 0);
        std::vector<BYTE> out(size);
        DWORD written = 0;
        EXPECT_EQ(kLameOk, encode(stream, samples, pcm.data(), out.data(), &written));
        // The encoder may hold data back, so only the upper bound is checked.
        EXPECT_LE(written, size);
        // Writes what is still held into the same block, so a caller must have saved the earlier
        // bytes by now.
        EXPECT_EQ(kLameOk, deinit(stream, out.data(), &written));
        EXPECT_LE(written, size);
        EXPECT_EQ(kLameOk, close(stream));
    }
}

TEST_F(LameEncoder, RefusesForeignHandlesAndBadConfigurations) {
    SLameConfig config = Config(44100, kLameJointStereo, 128);
    DWORD samples = 0, size = 0;
    HLAMESTREAM stream = 0;
    ASSERT_EQ(kLameOk, init(&config, &samples, &size, &stream));
    ASSERT_EQ(kLameOk, close(stream));
    std::vector<BYTE> out(size);
    DWORD written = 0;
    SHORT pcm[16] = {0};
    EXPECT_EQ(kLameInvalidHandle, encode(stream, 16, pcm, out.data(), &written)) << "closed";
    EXPECT_EQ(kLameInvalidHandle, deinit(stream, out.data(), &written));
    EXPECT_EQ(kLameInvalidHandle, close(stream));
    // The address of a live object that is not a stream must be refused like a closed handle.
    EXPECT_EQ(kLameInvalidHandle, close(reinterpret_cast<HLAMESTREAM>(&config)));

    SLameConfig wrongKind = config;
    wrongKind.kind = 1;
    EXPECT_EQ(kLameInvalidFormat, init(&wrongKind, &samples, &size, &stream));
    // The variable still held the closed stream, so zero shows that a failed init clears it.
    EXPECT_EQ(0u, stream);
    SLameConfig short_ = config;
    short_.structSize = 100;
    EXPECT_EQ(kLameInvalidFormat, init(&short_, &samples, &size, &stream));
    SLameConfig noRate = config;
    noRate.sampleRate = 0;
    EXPECT_NE(kLameOk, init(&noRate, &samples, &size, &stream));
    EXPECT_EQ(kLameInvalidParameters, init(nullptr, &samples, &size, &stream));

    // Opened again because the earlier stream is closed; this also sets samples and size anew
    // after the refused calls.
    ASSERT_EQ(kLameOk, init(&config, &samples, &size, &stream));
    std::vector<SHORT> tooMany(samples * 2, 0);
    EXPECT_NE(kLameOk, encode(stream, samples * 2, tooMany.data(), out.data(), &written))
        << "more than a chunk would overrun the output block";
    EXPECT_EQ(kLameOk, close(stream));
}
