/*
 * Runs the snapshot filter between a push source and a sink and checks the picture files it
 * writes, the settings it holds and the frames it hands out. SnapGraph holds the filters and
 * interfaces; a test connects it, sets the capture up and then streams frames, mostly through
 * Play. Files are read back from disk and decoded with ProbeJpeg, while the passed-on samples are
 * read from the sink. Where timing matters the frames differ in colour, so the colour in the
 * picture tells which frame was taken.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/bases/tests/ImageProbe.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives an empty vector for a file that cannot be opened as well as for an empty one, so a caller
// that needs the file has to check the content.
std::vector<BYTE> ReadAll(const std::string& path) {
    std::vector<BYTE> bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to the bytes really read, so a short read leaves no zero padding at the end.
    bytes.resize(read);
    return bytes;
}

// Every failure to get the attributes counts as absent, including a folder in the path that does
// not exist.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The order of the members matters: they are initialised as declared, and snap and grabber are
// queried from filter. graph comes first and so is destroyed last, after the destructor has given
// up its references.
struct SnapGraph {
    CTestGraph graph;
    CTestPushSource* source;
    IBaseFilter* filter;
    CTestSink* sink;
    ISnapShoot* snap;
    IImageGrabber* grabber;

    explicit SnapGraph(const CMediaType& type)
        : source(new CTestPushSource(type)), filter(CreateFilter(CLSID_SelvaneSnapShoot)),
          sink(new CTestSink), snap(Query<ISnapShoot>(filter, IID_ISnapShoot)),
          grabber(Query<IImageGrabber>(filter, IID_IImageGrabber)) {
        // These references belong to the fixture and are paired with the releases in the
        // destructor, so both objects stay usable whatever the graph does with its own.
        source->AddRef();
        sink->AddRef();
    }
    // The graph is stopped before anything is released, so no streaming runs on objects being let
    // go. The null checks cover a filter that was not created or lacks an interface.
    ~SnapGraph() {
        graph.Stop();
        if (snap)
            snap->Release();
        if (grabber)
            grabber->Release();
        if (filter)
            filter->Release();
        sink->Release();
        source->Release();
    }
    // Stops at the first step that fails. The filters join the graph before their pins are
    // connected, and the source side comes first so that the filter has an input type when its
    // output is connected.
    bool Connect() {
        return snap && grabber && SUCCEEDED(graph.Add(source, L"Source")) &&
               SUCCEEDED(graph.Add(filter, L"Snap")) && SUCCEEDED(graph.Add(sink, L"Sink")) &&
               SUCCEEDED(graph.Connect(source, filter)) && SUCCEEDED(graph.Connect(filter, sink));
    }
    // Frames of a colour each, at the given times in seconds, then the end of the stream.
    void Play(const std::vector<double>& times, const std::vector<COLORREF>& colors, int color, int w,
              int h) {
        // The two vectors run in parallel, so colors needs an entry for each time. A failing
        // ASSERT leaves only Play; the calling test carries on with its next line.
        ASSERT_EQ(S_OK, graph.Run());
        for (size_t i = 0; i < times.size(); ++i) {
            const std::vector<BYTE> frame =
                SolidFrame(color, w, h, GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]));
            // Times count 100 ns units, and adding 0.5 rounds instead of truncating: 1.96 s
            // becomes 19600000. The frame lasts 400000 units, or 40 ms, so this one stops at
            // 20000000.
            const REFERENCE_TIME start = REFERENCE_TIME(times[i] * 1e7 + 0.5);
            ASSERT_EQ(S_OK, source->Deliver(frame.data(), LONG(frame.size()), start, start + 400000)) << i;
        }
        // The graph completes only once the end of the stream has reached the sink, so it is sent
        // before the wait, and the graph is stopped after it.
        ASSERT_EQ(S_OK, source->DeliverEndOfStream());
        EXPECT_TRUE(graph.WaitForCompletion(5000));
        ASSERT_EQ(S_OK, graph.Stop());
    }
    // Position 2.0 and type 1002 are also the filter's defaults; the mode, the resize flag, the
    // size and the file name are not. Tests that need another position or the frame's own size
    // override it after this call.
    void SetUpThumbnail(const std::string& path) {
        snap->SetCaptureMode(2);
        snap->SetImageType(1002);
        snap->SetCapturePosition(2.0);
        snap->SetResize(true);
        snap->SetWidth(120);
        snap->SetHeight(90);
        ASSERT_EQ(S_OK, snap->SetFileName(path.c_str()));
    }
};

// Any two of these differ by at least 200 in some channel, so the tolerance of 20 in ExpectColor
// cannot take one for another.
const COLORREF kRed = RGB(220, 20, 20), kGreen = RGB(20, 220, 20), kBlue = RGB(20, 20, 220),
               kWhite = RGB(250, 250, 250);

// Expects rgb in the order red, green, blue. The tolerance is needed because JPEG is lossy and
// most frames also start out as YUV: for kBlue, a red value up to 40 and a blue one from 200 to
// 240 pass.
void ExpectColor(COLORREF expected, const uint8_t* rgb, const char* what) {
    EXPECT_NEAR(GetRValue(expected), rgb[0], 20) << what;
    EXPECT_NEAR(GetGValue(expected), rgb[1], 20) << what;
    EXPECT_NEAR(GetBValue(expected), rgb[2], 20) << what;
}

} // namespace

TEST(CSnapShootFilter, DefaultsOfTheSettings) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneSnapShoot);
    ASSERT_NE(nullptr, filter);
    ISnapShoot* snap = Query<ISnapShoot>(filter, IID_ISnapShoot);
    // The second interface id is used through the same IImageGrabber type as the first.
    IImageGrabber* second = Query<IImageGrabber>(filter, IID_IImageGrabber2);
    ASSERT_TRUE(snap && second);
    // The start values differ from the expected defaults, so a getter that returns S_OK without
    // writing is noticed.
    int mode = 0, type = 0;
    double position = 0;
    bool resize = true;
    unsigned short w = 0, h = 0;
    EXPECT_EQ(S_OK, snap->GetCaptureMode(&mode));
    EXPECT_EQ(S_OK, snap->GetImageType(&type));
    EXPECT_EQ(S_OK, snap->GetCapturePosition(&position));
    EXPECT_EQ(S_OK, snap->GetResize(&resize));
    EXPECT_EQ(S_OK, snap->GetWidth(&w));
    EXPECT_EQ(S_OK, snap->GetHeight(&h));
    EXPECT_EQ(1, mode);
    EXPECT_EQ(1002, type);
    EXPECT_EQ(2.0, position);
    EXPECT_FALSE(resize);
    EXPECT_EQ(160, w);
    EXPECT_EQ(120, h);
    EXPECT_EQ(E_FAIL, snap->GetCaptureMode(nullptr));
    EXPECT_EQ(E_FAIL, snap->GetFileName(nullptr));
    EXPECT_EQ(E_FAIL, snap->SetFileName(nullptr));

    // A name that does not fit the field is refused and the one before stays.
    char name[MAX_PATH] = "x";
    EXPECT_EQ(S_OK, snap->SetFileName("C:\\thumb.thm"));
    // MAX_PATH is 260, and 260 characters need 261 bytes with the closing null, one more than the
    // field has.
    const std::string tooLong(MAX_PATH, 'a');
    EXPECT_EQ(E_FAIL, snap->SetFileName(tooLong.c_str()));
    EXPECT_EQ(S_OK, snap->GetFileName(name));
    EXPECT_STREQ("C:\\thumb.thm", name);
    // 259 characters and the null fill the 260 bytes exactly, which is the longest name accepted.
    const std::string longest(MAX_PATH - 1, 'b');
    EXPECT_EQ(S_OK, snap->SetFileName(longest.c_str()));
    EXPECT_EQ(S_OK, snap->GetFileName(name));
    EXPECT_EQ(longest, std::string(name));

    void* pixels = nullptr;
    int size = 0;
    EXPECT_EQ(E_FAIL, second->GrabFrame(&pixels, &w, &h, &size)); // nothing seen yet
    EXPECT_EQ(E_FAIL, second->FreeFrame(nullptr));
    snap->Release();
    second->Release();
    // A count of zero proves that the queries and calls above left no reference behind. It holds
    // only because both interfaces were released first.
    EXPECT_EQ(0u, filter->Release());
}

TEST(CSnapShootFilter, WritesOneThumbnailAtTheCapturePosition) {
    const std::string path = TempFile("commonfilters_thumb.thm");
    DeleteFileA(path.c_str());
    SnapGraph g(VideoType(kColorYv12, 720, 480));
    ASSERT_TRUE(g.Connect());
    g.SetUpThumbnail(path);
    // The green frame ends exactly at 2.0 s and the blue one starts there. Blue is expected, so
    // the start time decides, and the later white frame must not replace it.
    g.Play({0.0, 1.96, 2.0, 2.5}, {kRed, kGreen, kBlue, kWhite}, kColorYv12, 720, 480);

    // Every frame passes on unchanged.
    const std::vector<CTestSink::Sample> samples = g.sink->Samples();
    ASSERT_EQ(4u, samples.size());
    EXPECT_EQ(SolidFrame(kColorYv12, 720, 480, GetRValue(kBlue), GetGValue(kBlue), GetBValue(kBlue)),
              samples[2].data);
    EXPECT_EQ(20000000, samples[2].start);

    const std::vector<BYTE> jpeg = ReadAll(path);
    ASSERT_FALSE(jpeg.empty());
    ProbedImage image;
    ASSERT_TRUE(ProbeJpeg(jpeg.data(), jpeg.size(), image));
    // The size is taken as set, without keeping the proportions: 720x480 is 3:2 and 120x90 is 4:3.
    EXPECT_EQ(120u, image.width);
    EXPECT_EQ(90u, image.height);
    EXPECT_TRUE(image.baseline);
    ExpectColor(kBlue, image.Pixel(60, 45), "the 2.0 s frame");

    // A second run of the same filter writes no further picture.
    DeleteFileA(path.c_str());
    // The red frame at 2.0 s would qualify for a capture. As the file was deleted just before,
    // finding it again would mean that a second picture was written.
    g.Play({2.0, 3.0}, {kRed, kRed}, kColorYv12, 720, 480);
    EXPECT_FALSE(Exists(path));
}

// A clip too short for the position (one frame, or a part that ends before
// it) still gets its picture: the last frame before the end of the stream. A
// stream stopped before its end, or one without frames, writes none.
TEST(CSnapShootFilter, StreamEndingBeforeThePositionTakesItsLastFrame) {
    const std::string path = TempFile("commonfilters_short.thm");
    DeleteFileA(path.c_str());
    SnapGraph g(VideoType(kColorYuy2, 64, 48));
    ASSERT_TRUE(g.Connect());
    g.SetUpThumbnail(path);
    // The last start, 19900000, is still below the position of 20000000, so only the end of the
    // stream can trigger the picture. Green appears on that frame alone; red would mean that an
    // earlier one was kept.
    g.Play({0.0, 0.5, 1.0, 1.99}, {kRed, kRed, kRed, kGreen}, kColorYuy2, 64, 48);
    EXPECT_EQ(4u, g.sink->Samples().size()) << "every frame passes on";
    ProbedImage image;
    const std::vector<BYTE> jpeg = ReadAll(path);
    ASSERT_TRUE(ProbeJpeg(jpeg.data(), jpeg.size(), image));
    EXPECT_EQ(120u, image.width);
    EXPECT_EQ(90u, image.height);
    ExpectColor(kGreen, image.Pixel(60, 45), "the last frame");

    const std::string one = TempFile("commonfilters_one.thm");
    DeleteFileA(one.c_str());
    SnapGraph single(VideoType(kColorYv12, 320, 240));
    ASSERT_TRUE(single.Connect());
    single.SetUpThumbnail(one);
    // The only frame runs from 0 to 0.04 s, so it ends before this position.
    single.snap->SetCapturePosition(0.05);
    single.Play({0.0}, {kBlue}, kColorYv12, 320, 240);
    const std::vector<BYTE> only = ReadAll(one);
    ASSERT_TRUE(ProbeJpeg(only.data(), only.size(), image)) << "a clip of one frame";
    ExpectColor(kBlue, image.Pixel(60, 45), "its only frame");

    const std::string stopped = TempFile("commonfilters_stopped.thm");
    DeleteFileA(stopped.c_str());
    SnapGraph cancelled(VideoType(kColorYuy2, 64, 48));
    ASSERT_TRUE(cancelled.Connect());
    cancelled.SetUpThumbnail(stopped);
    // Streams by hand because Play sends the end of the stream, which must not arrive here before
    // the stop.
    ASSERT_EQ(S_OK, cancelled.graph.Run());
    const std::vector<BYTE> frame = SolidFrame(kColorYuy2, 64, 48, 200, 20, 20);
    ASSERT_EQ(S_OK, cancelled.source->Deliver(frame.data(), LONG(frame.size()), 0, 400000));
    ASSERT_EQ(S_OK, cancelled.graph.Stop());
    EXPECT_FALSE(Exists(stopped)) << "a stream stopped before its end";

    const std::string empty = TempFile("commonfilters_empty.thm");
    DeleteFileA(empty.c_str());
    SnapGraph none(VideoType(kColorYuy2, 64, 48));
    ASSERT_TRUE(none.Connect());
    none.SetUpThumbnail(empty);
    // With empty vectors Play delivers nothing but the end of the stream.
    none.Play({}, {}, kColorYuy2, 64, 48);
    EXPECT_FALSE(Exists(empty)) << "a stream without frames";
}

TEST(CSnapShootFilter, AnUnwritableFileLeavesTheStreamRunning) {
    const std::string path = TempFile("commonfilters_no_such_folder\\thumb.thm");
    SnapGraph g(VideoType(kColorRgb32, 64, 48));
    ASSERT_TRUE(g.Connect());
    g.SetUpThumbnail(path);
    // The frame at 2.0 s triggers the write that must fail. Play asserts S_OK for each delivery,
    // so the failure may not travel back to the source.
    g.Play({1.0, 2.0, 3.0}, {kRed, kGreen, kBlue}, kColorRgb32, 64, 48);
    EXPECT_EQ(3u, g.sink->Samples().size());
    EXPECT_FALSE(Exists(path));

    const std::vector<BYTE> picture = SolidFrame(kColorRgb32, 16, 16, 1, 2, 3);
    // Called directly with a complete picture of 16 * 16 * 4 = 1024 bytes, so the path is the only
    // reason left to fail. Unlike the capture while streaming, this call reports the failure.
    EXPECT_EQ(E_FAIL, g.snap->WritePicture(picture.data(), int(picture.size()), 16, 16, kColorRgb32, 1000,
                                           path.c_str()));
    const std::string bmp = TempFile("commonfilters_picture.bmp");
    EXPECT_EQ(S_OK, g.snap->WritePicture(picture.data(), int(picture.size()), 16, 16, kColorRgb32, 1000,
                                         bmp.c_str()));
    // 1024 bytes of pixels plus the 14 and 40 bytes of the two BMP headers make 1078.
    EXPECT_EQ(16u * 16 * 4 + 54, ReadAll(bmp).size());
    // A picture that cannot be encoded leaves no file behind.
    EXPECT_EQ(E_FAIL, g.snap->WritePicture(picture.data(), 10, 16, 16, kColorRgb32, 1000, bmp.c_str()));
    // The successful call above had created this file, so the failing one, given 10 bytes where
    // 1024 are needed, must also remove what was there.
    EXPECT_FALSE(Exists(bmp));
}

TEST(CSnapShootFilter, BottomUpRgbThumbnailsStandTheRightWayUp) {
    // A bottom-up RGB24 frame: the first rows in memory are the bottom of the picture.
    const int w = 64, h = 48;
    std::vector<BYTE> frame = SolidFrame(kColorRgb24, w, h, 20, 20, 220); // blue bottom half
    const std::vector<BYTE> red = SolidFrame(kColorRgb24, w, h, 220, 20, 20);
    const size_t stride = UColorSpace::GetLineBytes(kColorRgb24, w);
    // Overwrites rows 24 to 47 in memory, which a bottom-up frame shows as its top half.
    memcpy(frame.data() + stride * (h / 2), red.data(), stride * (h / 2)); // red top half
    const std::string path = TempFile("commonfilters_upright.thm");
    DeleteFileA(path.c_str());
    SnapGraph g(VideoType(kColorRgb24, w, h));
    ASSERT_TRUE(g.Connect());
    g.SetUpThumbnail(path);
    // Replaces the 120x90 from the setup, so the picture keeps the frame's 64x48 and its rows can
    // be checked directly.
    g.snap->SetResize(false);
    ASSERT_EQ(S_OK, g.graph.Run());
    // The start is exactly the 2.0 s position, so this frame is captured on arrival and no end of
    // stream is needed before the stop.
    ASSERT_EQ(S_OK, g.source->Deliver(frame.data(), LONG(frame.size()), 20000000, 20400000));
    ASSERT_EQ(S_OK, g.graph.Stop());
    const std::vector<BYTE> jpeg = ReadAll(path);
    ProbedImage image;
    ASSERT_TRUE(ProbeJpeg(jpeg.data(), jpeg.size(), image));
    EXPECT_EQ(unsigned(w), image.width);
    EXPECT_EQ(unsigned(h), image.height);
    // Rows 4 and 43 lie well inside the two halves, away from the edge at row 24 where JPEG mixes
    // the colours.
    ExpectColor(kRed, image.Pixel(w / 2, 4), "top");
    ExpectColor(kBlue, image.Pixel(w / 2, h - 5), "bottom");
    DeleteFileA(path.c_str());
}

TEST(CSnapShootFilter, GrabsTheLatestFrame) {
    SnapGraph g(VideoType(kColorYuy2, 64, 48));
    ASSERT_TRUE(g.Connect());
    g.Play({0.0, 0.04}, {kRed, kGreen}, kColorYuy2, 64, 48);

    void* pixels = nullptr;
    unsigned short w = 0, h = 0;
    int size = 0;
    // Play has already stopped the graph, so the filter must keep its latest frame beyond the
    // stop. The YUY2 input comes back with four bytes per pixel.
    ASSERT_EQ(S_OK, g.grabber->GrabFrame(&pixels, &w, &h, &size));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    ASSERT_EQ(64 * 48 * 4, size);
    // Row 20, column 10, at byte 5160. The bytes run blue, green, red, hence index 1 for green and
    // 2 for red; in a solid frame the row order makes no difference.
    const BYTE* p = static_cast<const BYTE*>(pixels) + (20 * 64 + 10) * 4;
    EXPECT_NEAR(GetGValue(kGreen), p[1], 12);
    EXPECT_NEAR(GetRValue(kGreen), p[2], 12);
    // Each grab hands out a buffer that the caller returns here, before the next grab overwrites
    // the pointer.
    EXPECT_EQ(S_OK, g.grabber->FreeFrame(pixels));

    ASSERT_EQ(S_OK, g.grabber->GrabFrameSized(&pixels, 32, 0, &size));
    EXPECT_EQ(64 * 48 * 4, size); // a zero dimension means the frame's own size
    EXPECT_EQ(S_OK, g.grabber->FreeFrame(pixels));
    ASSERT_EQ(S_OK, g.grabber->GrabFrameSized(&pixels, 16, 12, &size));
    EXPECT_EQ(16 * 12 * 4, size);
    EXPECT_EQ(S_OK, g.grabber->FreeFrame(pixels));
}
