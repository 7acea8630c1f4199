/*
 * Runs raw RGB frames through each of three image encoders in a source, encoder and sink chain,
 * then decodes what the sink collected and compares pixels. Decode turns a sample of one of the
 * formats into a ProbedImage with RGB rows from the top, and Near compares its pixels with the
 * colour that went in. Each streaming test builds the chain, runs the graph, delivers frames,
 * sends end of stream and waits for completion before it reads the samples.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/FilterChain.h"
#include "commonfilters/bases/tests/ImageProbe.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <uuids.h>

#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kBmp, kGif, kJpg };

// The kind picks the branch in Decode. A kind that is neither kJpg nor kGif is read as a bitmap,
// so a further format needs its own branch there.
struct Encoder {
    const char* name;
    const GUID* clsid;
    Kind kind;
};

const Encoder kEncoders[] = {{"BMP", &CLSID_SelvaneBmpEncoder, kBmp},
                             {"GIF", &CLSID_SelvaneGifEncoder, kGif},
                             {"JPG", &CLSID_SelvaneJpgEncoder, kJpg}};

// The sink takes whatever type the encoder proposes, so the connection type seen afterwards is the
// encoder's own choice.
bool AcceptAll(const AM_MEDIA_TYPE&) { return true; }

// Decodes one sample as the file it should be: the size and the centre pixel.
bool Decode(Kind kind, const std::vector<BYTE>& file, ProbedImage& image) {
    if (kind == kJpg)
        return ProbeJpeg(file.data(), file.size(), image);
    if (kind == kGif)
        return ProbeGif(file.data(), file.size(), image);
    // BMP: a 54-byte header and BGR rows (16, 24 or 32 bits) padded to 4 bytes.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M')
        return false;
    DWORD size = 0, offset = 0;
    LONG width = 0, height = 0;
    // The fields are copied out because they lie at offsets such as 2, 10 and 18 in a byte buffer,
    // where a direct DWORD read would be misaligned.
    memcpy(&size, &file[2], 4);
    memcpy(&offset, &file[10], 4);
    memcpy(&width, &file[18], 4);
    memcpy(&height, &file[22], 4);
    WORD bits = 0;
    memcpy(&bits, &file[28], 2);
    // The stored size must equal the sample's length, so a sample with trailing bytes fails as
    // well as a truncated one. Pixels must follow the headers directly at 54, which rules out a
    // colour table.
    if (size != file.size() || offset != 54 || width <= 0 || height == 0 ||
        (bits != 16 && bits != 24 && bits != 32))
        return false;
    // A negative height marks a top-down bitmap; the sign is kept in height for choosing the row
    // order below.
    const LONG rows = height < 0 ? -height : height;
    const DWORD stride = (width * (bits / 8) + 3) & ~3u;
    if (54 + stride * rows > file.size())
        return false;
    image.width = width;
    image.height = rows;
    image.rgb.resize(size_t(width) * rows * 3);
    for (LONG y = 0; y < rows; ++y)
        for (LONG x = 0; x < width; ++x) {
            // With a positive height the last stored row is the top of the picture: for 240 rows,
            // y = 0 reads stored row 239.
            const BYTE* p = &file[54 + (height < 0 ? y : rows - 1 - y) * stride + x * (bits / 8)];
            uint8_t* q = &image.rgb[(size_t(y) * width + x) * 3];
            if (bits == 16) {
                // Pixels are little-endian, with five bits each for red, green and blue from bit
                // 14 down. Shifting left by 3 restores the scale but not the lost low bits, so 255
                // comes back as 248.
                const WORD v = WORD(p[0] | (p[1] << 8));
                q[0] = uint8_t(((v >> 10) & 31) << 3);
                q[1] = uint8_t(((v >> 5) & 31) << 3);
                q[2] = uint8_t((v & 31) << 3);
            } else {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
    return true;
}

// SolidFrame knows no RGB555: its frames are filled here.
std::vector<BYTE> Frame(int color, int width, int height, BYTE r, BYTE g, BYTE b) {
    if (color != kColorRgb555)
        return SolidFrame(color, width, height, r, g, b);
    const size_t stride = (size_t(width) * 2 + 3) & ~size_t(3);
    std::vector<BYTE> frame(stride * height);
    // Keeps the top five bits of each channel. For (200, 40, 40) that is 25, 5 and 5, packed as
    // 0x64A5; Decode turns these back into exactly 200, 40 and 40.
    const WORD v = WORD(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            frame[y * stride + x * 2] = BYTE(v);
            frame[y * stride + x * 2 + 1] = BYTE(v >> 8);
        }
    return frame;
}

// The difference must stay below 24 per channel, so 200 matches 177 to 223. That leaves room for
// JPEG loss and for the up to 7 that five-bit channels drop.
bool Near(const uint8_t* pixel, int r, int g, int b) {
    return abs(pixel[0] - r) < 24 && abs(pixel[1] - g) < 24 && abs(pixel[2] - b) < 24;
}

} // namespace

TEST(ImageEncoders, RefuseYuvAndOfferTheirImageTypes) {
    for (const Encoder& e : kEncoders) {
        IBaseFilter* filter = CreateFilter(*e.clsid);
        ASSERT_NE(nullptr, filter) << e.name;
        IPin* in = FindPin(filter, PINDIR_INPUT);
        CMediaType yuy2 = VideoType(kColorYuy2, 320, 240);
        CMediaType rgb = VideoType(kColorRgb24, 320, 240);
        EXPECT_EQ(S_FALSE, in->QueryAccept(&yuy2)) << e.name;
        EXPECT_EQ(S_OK, in->QueryAccept(&rgb)) << e.name;
        in->Release();
        IImageQuality* quality = Query<IImageQuality>(filter, IID_IImageQuality);
        ASSERT_NE(nullptr, quality);
        BYTE q = 0;
        // A quality above the range is accepted and stored as 100 rather than refused. All three
        // encoders must offer the interface, not just the JPEG one.
        EXPECT_EQ(S_OK, quality->SetQuality(250));
        EXPECT_EQ(S_OK, quality->GetQuality(&q));
        EXPECT_EQ(100, q);
        EXPECT_EQ(E_FAIL, quality->GetQuality(nullptr));
        quality->Release();
        filter->Release();
    }
}

// Each frame becomes one complete file in one sample, in buffers of the
// largest size the encoder can write.
TEST(ImageEncoders, WriteOneCompleteDecodableFilePerFrame) {
    const struct {
        int color;
        int width, height;
    } inputs[] = {{kColorRgb24, 320, 240}, {kColorRgb32, 176, 144}, {kColorRgb555, 160, 120}};
    for (const Encoder& e : kEncoders)
        for (const auto& in : inputs) {
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(in.color));
            CMediaType type = VideoType(in.color, in.width, in.height);
            FilterChain chain(*e.clsid, type, AcceptAll);
            ASSERT_TRUE(chain.Build());
            CMediaType out = chain.sink->ConnectionType();
            // Every file stands alone, so the output type must not claim that samples depend on
            // earlier ones.
            EXPECT_FALSE(out.IsTemporalCompressed());
            EXPECT_FALSE(out.subtype == type.subtype);

            IPin* sinkIn = FindPin(chain.sink, PINDIR_INPUT);
            IMemInputPin* memory = Query<IMemInputPin>(sinkIn, IID_IMemInputPin);
            IMemAllocator* allocator = nullptr;
            ASSERT_EQ(S_OK, memory->GetAllocator(&allocator));
            ALLOCATOR_PROPERTIES props = {};
            allocator->GetProperties(&props);
            const LONG bytesPerPixel = in.color == kColorRgb24 ? 3 : in.color == kColorRgb32 ? 4 : 2;
            // The expected size is that of an uncompressed bitmap of the input, whichever encoder
            // runs: 320x240 at 24 bits gives 960 * 240 + 54 = 230454 bytes, and 160x120 at 16 bits
            // gives 320 * 120 + 54 = 38454.
            EXPECT_EQ(1, props.cBuffers);
            EXPECT_EQ(((in.width * bytesPerPixel + 3) & ~3) * in.height + 54, props.cbBuffer);
            allocator->Release();
            memory->Release();
            sinkIn->Release();

            ASSERT_EQ(S_OK, chain.graph.Run());
            // The two colours have red and blue exchanged, so swapped channels or a repeated first
            // frame would both fail the comparison.
            const BYTE colours[2][3] = {{200, 40, 40}, {40, 40, 200}};
            for (int i = 0; i < 2; ++i) {
                std::vector<BYTE> frame =
                    Frame(in.color, in.width, in.height, colours[i][0], colours[i][1], colours[i][2]);
                ASSERT_EQ(S_OK, chain.source->Deliver(frame.data(), LONG(frame.size()), i * 400000,
                                                      (i + 1) * 400000));
            }
            // The graph completes only after end of stream has reached the sink, so without this
            // call the wait below would time out.
            chain.source->DeliverEndOfStream();
            ASSERT_TRUE(chain.graph.WaitForCompletion(5000));
            std::vector<CTestSink::Sample> samples = chain.sink->Samples();
            ASSERT_EQ(2u, samples.size());
            for (int i = 0; i < 2; ++i) {
                ProbedImage image;
                ASSERT_TRUE(Decode(e.kind, samples[i].data, image)) << i;
                EXPECT_EQ(unsigned(in.width), image.width);
                EXPECT_EQ(unsigned(in.height), image.height);
                EXPECT_TRUE(Near(image.Pixel(in.width / 2, in.height / 2), colours[i][0], colours[i][1],
                                 colours[i][2]))
                    << i;
                EXPECT_EQ(i * 400000, samples[i].start);
            }
        }
}

// A bitmap wider than its target: the rows are read at the bitmap's own
// stride and only the target's pixels go into the file.
TEST(ImageEncoders, ReadRowsAtTheBitmapsStrideForANarrowerTarget) {
    // The bitmap is 330 pixels wide while both rectangles cover 320, so stride and picture width
    // differ.
    CMediaType type = VideoType(kColorRgb24, 330, 240);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.Format());
    info->rcSource = {0, 0, 320, 240};
    info->rcTarget = {0, 0, 320, 240};
    // Red in the 320 target columns, green in the ten beyond.
    std::vector<BYTE> frame = SolidFrame(kColorRgb24, 330, 240, 0, 255, 0);
    // 330 * 3 = 990 bytes, padded to 992. An encoder stepping by the target's 960 bytes would
    // start its second row at pixel 320 of the first, which is green.
    const DWORD stride = (330 * 3 + 3) & ~3u;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            BYTE* p = &frame[y * stride + x * 3];
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
        }
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.name);
        FilterChain chain(*e.clsid, type, AcceptAll);
        ASSERT_TRUE(chain.Build());
        ASSERT_EQ(S_OK, chain.graph.Run());
        ASSERT_EQ(S_OK, chain.source->Deliver(frame.data(), LONG(frame.size()), 0, 1));
        chain.source->DeliverEndOfStream();
        ASSERT_TRUE(chain.graph.WaitForCompletion(5000));
        std::vector<CTestSink::Sample> samples = chain.sink->Samples();
        ASSERT_EQ(1u, samples.size());
        ProbedImage image;
        ASSERT_TRUE(Decode(e.kind, samples[0].data, image));
        EXPECT_EQ(320u, image.width);
        // A wrong stride shifts the rows further with each one, so the corners are checked as well
        // as the centre. Column 319 is the last red one before the green strip.
        const unsigned points[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}};
        for (const auto& p : points)
            EXPECT_TRUE(Near(image.Pixel(p[0], p[1]), 255, 0, 0)) << p[0] << "," << p[1];
    }
}

TEST(ImageEncoders, JpegQualitySetWhileRunningAppliesToTheNextFrame) {
    CMediaType type = VideoType(kColorRgb24, 320, 240);
    FilterChain chain(CLSID_SelvaneJpgEncoder, type, AcceptAll);
    ASSERT_TRUE(chain.Build());
    IImageQuality* quality = chain.Interface<IImageQuality>(IID_IImageQuality);
    ASSERT_NE(nullptr, quality);
    quality->SetQuality(95);
    // A picture with detail, so that quality shows in the size.
    std::vector<BYTE> frame(((320 * 3 + 3) & ~3) * 240);
    // The multiplication scatters the index and bits 24 to 31 of the product become the byte,
    // which gives noise that is the same on every run.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<BYTE>((i * 2654435761u) >> 24);
    ASSERT_EQ(S_OK, chain.graph.Run());
    ASSERT_EQ(S_OK, chain.source->Deliver(frame.data(), LONG(frame.size()), 0, 1));
    // The quality changes between two deliveries of the same picture while the graph runs, so only
    // the setting can explain a difference in file size.
    quality->SetQuality(5);
    ASSERT_EQ(S_OK, chain.source->Deliver(frame.data(), LONG(frame.size()), 1, 2));
    chain.source->DeliverEndOfStream();
    ASSERT_TRUE(chain.graph.WaitForCompletion(5000));
    quality->Release();
    std::vector<CTestSink::Sample> samples = chain.sink->Samples();
    ASSERT_EQ(2u, samples.size());
    EXPECT_GT(samples[0].data.size(), 2 * samples[1].data.size());
}
