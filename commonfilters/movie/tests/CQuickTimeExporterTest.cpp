#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/CQuickTimeExporter.h"
#include "commonfilters/movie/CQuickTimeTrackExport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// An open AIFF exporter with one track, not yet exporting.
template <typename Track> struct OpenTrack {
    CQuickTimeExporter exporter;
    Track* track = new Track;

    explicit OpenTrack(const char* file) {
        exporter.SetFileType(FourCC('A', 'I', 'F', 'F'));
        exporter.SetPath(TempPath(file).c_str());
        exporter.AddTrack(track);
    }
    bool Open() {
        if (!exporter.Open())
            return false;
        track->Start();
        return true;
    }
};

} // namespace

// A request for no particular count takes half a second of what is buffered.
TEST(ExportAudioTrack, RequestForNoCountTakesHalfASecond) {
    OpenTrack<CQuickTimeAudioExport> t("half.aif");
    t.track->SetSampleRate(8000);
    ASSERT_TRUE(t.Open());
    const std::vector<BYTE> second(8000 * 4, 7);
    ASSERT_TRUE(t.track->Receive(second.data(), LONG(second.size()), 0, 1));
    MovieExportGetDataParams p{};
    p.requestedSampleCount = 0;
    p.requestedTime = 1234;
    ASSERT_EQ(noErr, t.track->GetData(&p));
    EXPECT_EQ(8000 / 2 * 4, p.dataSize);
    EXPECT_EQ(8000 / 2, p.actualSampleCount);
    EXPECT_EQ(1234, p.actualTime);
    EXPECT_EQ(8000 * 2, t.track->Buffered());
    const SoundDescription* d = reinterpret_cast<const SoundDescription*>(*p.desc);
    EXPECT_EQ(FourCC('s', 'o', 'w', 't'), d->dataFormat);
    EXPECT_EQ(2, d->numChannels);
}

// With sound arriving slower than asked, a partial chunk goes out after 40
// waits of 64 ms; a track told of its end hands over the rest at once and
// then ends.
TEST(ExportAudioTrack, PartialChunkAfterFortyWaitsAndDrainAtTheEnd) {
    OpenTrack<CQuickTimeAudioExport> t("partial.aif");
    ASSERT_TRUE(t.Open());
    const std::vector<BYTE> bytes(400, 1);
    ASSERT_TRUE(t.track->Receive(bytes.data(), LONG(bytes.size()), 0, 0));
    MovieExportGetDataParams p{};
    const DWORD start = GetTickCount();
    ASSERT_EQ(noErr, t.track->GetData(&p));
    const DWORD waited = GetTickCount() - start;
    EXPECT_EQ(400, p.dataSize);
    EXPECT_GE(waited, 40u * 64 - 200);
    EXPECT_LT(waited, 41u * 64 + 1000);

    ASSERT_TRUE(t.track->Receive(bytes.data(), LONG(bytes.size()), 0, 0));
    t.track->End();
    const DWORD drain = GetTickCount();
    ASSERT_EQ(noErr, t.track->GetData(&p));
    EXPECT_EQ(400, p.dataSize);
    EXPECT_EQ(eofErr, t.track->GetData(&p));
    EXPECT_LT(GetTickCount() - drain, 500u);
    EXPECT_FALSE(t.track->IsActive());
    EXPECT_FALSE(t.track->Receive(bytes.data(), LONG(bytes.size()), 0, 0)) << "an ended track takes nothing";
}

// A bottom-up frame is handed over top-down, with durations on a 90 kHz scale.
TEST(ExportVideoTrack, FlipsBottomUpFramesAndTimesThem) {
    OpenTrack<CQuickTimeVideoExport> t("video.aif");
    t.track->SetColor(kColorRgb32);
    t.track->SetWidth(2);
    t.track->SetHeight(3);
    t.track->SetTopDown(false);
    ASSERT_TRUE(t.Open());
    const BYTE rows[3][8] = {{1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3, 3, 3}};
    ASSERT_TRUE(t.track->Receive(&rows[0][0], sizeof(rows), 0.0, 0.04));
    MovieExportGetDataParams p{};
    ASSERT_EQ(noErr, t.track->GetData(&p));
    ASSERT_EQ(24, p.dataSize);
    const BYTE* out = reinterpret_cast<const BYTE*>(p.dataPtr);
    EXPECT_EQ(3, out[0]);
    EXPECT_EQ(2, out[8]);
    EXPECT_EQ(1, out[16]);
    EXPECT_EQ(0, p.actualTime);
    EXPECT_EQ(3600, p.durationPerSample);
    ASSERT_TRUE(t.track->Receive(&rows[0][0], sizeof(rows), 0.04, 0.04));
    ASSERT_EQ(noErr, t.track->GetData(&p));
    EXPECT_EQ(3600, p.actualTime);
    EXPECT_EQ(3600, p.durationPerSample);
    const ImageDescription* d = reinterpret_cast<const ImageDescription*>(*p.desc);
    EXPECT_EQ(FourCC('B', 'G', 'R', 'A'), d->cType);
    EXPECT_EQ(32, d->depth);
    EXPECT_EQ(24, d->dataSize);
}

// Stop without an export running returns at once; with one running it ends
// the export, and a second Stop has nothing to wait for.
TEST(Exporter, StopReturnsAtOnceWithoutAThreadAndEndsARunningExport) {
    OpenTrack<CQuickTimeAudioExport> t("stop.aif");
    ASSERT_TRUE(t.Open());
    DWORD start = GetTickCount();
    EXPECT_TRUE(t.exporter.Stop());
    EXPECT_LT(GetTickCount() - start, 50u);

    t.exporter.Start();
    EXPECT_TRUE(t.exporter.IsRunning());
    const std::vector<BYTE> bytes(44100, 0);
    ASSERT_TRUE(t.track->Receive(bytes.data(), LONG(bytes.size()), 0, 0));
    start = GetTickCount();
    EXPECT_TRUE(t.exporter.Stop());
    EXPECT_FALSE(t.exporter.IsRunning());
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_TRUE(t.exporter.Stop());
}

// What a track was given before its end reaches the file, even when the
// stop comes right after the end.
TEST(Exporter, StopAfterTheEndKeepsWhatWasReceived) {
    OpenTrack<CQuickTimeAudioExport> t("drain.aif");
    t.track->SetSampleRate(44100);
    ASSERT_TRUE(t.Open());
    t.exporter.Start();
    const std::vector<BYTE> second(44100 * 4, 0x11);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(t.track->Receive(second.data(), LONG(second.size()), i, 1));
    t.track->End();
    ASSERT_TRUE(t.exporter.Stop());
    t.exporter.Close();
    WIN32_FILE_ATTRIBUTE_DATA info;
    ASSERT_TRUE(GetFileAttributesExA(TempPath("drain.aif").c_str(), GetFileExInfoStandard, &info));
    EXPECT_GE(info.nFileSizeLow, 3u * 44100 * 4);
    EXPECT_LT(info.nFileSizeLow, 3u * 44100 * 4 + 200);
}
