// The handheld's whole-list conversion in a real window over real graphs: three
// clips of common kinds become movies with thumbnails on the stick, while a
// truncated clip and a graph made to stall end as errors with their reasons;
// a second run leaves the first run's movies as they were. Program streams
// whose streams start late come out whole and in sync. Items skipped,
// cancelled, failed or killed leave nothing on the stick, and two processes
// converting into one stick at once keep both movies.
#include "devicefilters/tests/MediaProbe.h"
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/UApplyMediaFile.h"
#include "encodingui/conversion/loops/CItemOutputFiles.h"
#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"
#include "encodingui/conversion/loops/CPspConversionLoop.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/CGraphMonitor.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CPspConversion.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/UFileUtils.h"

#include <mmsystem.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum : LONG { kLoopEnded = 439923 };

// The stall monitor's clock: the test moves it on while a graph is held.
DWORD gClockOffset = 0;
DWORD WINAPI TestClock() { return timeGetTime() + gClockOffset; }

struct SClip {
    const char* name;
    const char* arguments;
    double seconds;
    STestVideo video;
    STestAudio audio;
};

const char* const kPicture =
    "-f lavfi -i testsrc2=size=%s:rate=%s -f lavfi -i sine=frequency=440:sample_rate=%s ";

const SClip kClips[] = {
    // High-detail footage: a picture under moving noise.
    {"wide.mp4",
     "640x360|25|44100|-ac 2 -vf noise=alls=24:allf=t -c:v libx264 -pix_fmt yuv420p -c:a aac",
     20,
     {640, 360, 25, 16.0 / 9.0},
     {44100, 2, 16}},
    {"tv.avi",
     "320x240|25|44100|-ac 2 -c:v mpeg4 -c:a libmp3lame",
     20,
     {320, 240, 25, 4.0 / 3.0},
     {44100, 2, 16}},
    {"program.mpg",
     "352x288|25|48000|-ac 2 -c:v mpeg2video -c:a mp2 -f vob",
     20,
     {352, 288, 25, 4.0 / 3.0},
     {48000, 2, 16}},
};

// The 4:3 clip fifteen times over: a run that is paused, skipped, cancelled or
// killed while it converts is still converting when the test acts on it, on
// a machine many times faster than ours (the 20 s clip converts in about
// half a second here).
const SClip kLong = {"long.avi", "", 15 * 20, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The ffmpeg arguments of the clip.
std::string ClipArguments(const SClip& clip) {
    std::vector<std::string> p = Split(clip.arguments, '|');
    char inputs[256];
    std::snprintf(inputs, sizeof inputs, kPicture, p[0].c_str(), p[1].c_str(), p[2].c_str());
    return std::string(inputs) + "-t " + std::to_string(int(clip.seconds)) + " " + p[3];
}

bool MakeClip(const SClip& clip, const std::string& path) {
    return ChainTestKit::MakeClip(ClipArguments(clip), path);
}

// The clip made of copies of the piece; the piece is made first beside it.
bool MakeRepeatedClip(const SClip& piece, int copies, const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('\\') + 1);
    return ShellProbe::MakeRepeatedClip(ClipArguments(piece), folder + "piece-" + piece.name, copies, path);
}

std::string Bytes(const std::string& path) {
    CHandle data;
    if (!UFileUtils::ReadFile(path.c_str(), data))
        return std::string();
    return std::string(reinterpret_cast<const char*>(data.GetBuffer()), data.GetSize());
}

// How alike the thumbnail is to the clip's frame at the time, scaled to its size.
double FramePsnr(const std::string& thumbnail, const std::string& clip, double seconds) {
    std::string log = MediaProbe::Run(
        "ffmpeg -v info -nostdin -i " + MediaProbe::Quote(MediaProbe::UnixPath(thumbnail)) + " -ss " +
        std::to_string(seconds) + " -i " + MediaProbe::Quote(MediaProbe::UnixPath(clip)) +
        " -lavfi \"[1:v]scale=120:90[ref];[0:v][ref]psnr\" -frames:v 1 -f null - 2>&1");
    size_t at = log.rfind("average:");
    return at == std::string::npos ? 0 : std::atof(log.c_str() + at + 8);
}

// How alike the movie's frame at a time is to the clip's frame at another,
// both counted from their first frames (seeking in a program stream is not
// exact enough for this).
std::string FrameAt(int input, double at, const char* scale) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "[%d:v]%ssetpts=PTS-STARTPTS,trim=start=%.3f,setpts=PTS-STARTPTS,trim=end_frame=1", input,
                  scale, at < 0 ? 0 : at);
    return text;
}

double MoviePsnr(const std::string& movie, double at, const std::string& clip, double clipAt) {
    std::string log = MediaProbe::Run(
        "ffmpeg -v info -nostdin -i " + MediaProbe::Quote(MediaProbe::UnixPath(movie)) + " -i " +
        MediaProbe::Quote(MediaProbe::UnixPath(clip)) + " -lavfi \"" + FrameAt(0, at, "") + "[a];" +
        FrameAt(1, clipAt, "scale=320:240,") + "[b];[a][b]psnr\" -f null - 2>&1");
    size_t found = log.rfind("average:");
    return found == std::string::npos ? 0 : std::atof(log.c_str() + found + 8);
}

// Every picture of a file in its order, counted from its first, as small grey
// images (a source is first scaled as the handheld's frame takes it).
std::vector<std::string> GreyPictures(const std::string& path, const char* scale) {
    std::string bytes =
        MediaProbe::Run("ffmpeg -v error -nostdin -i " + MediaProbe::Quote(MediaProbe::UnixPath(path)) +
                        " -map 0:v -vsync passthrough -vf \"" + scale +
                        "scale=80:60,format=gray\" -f rawvideo - 2>/dev/null");
    std::vector<std::string> pictures;
    for (size_t at = 0; at + 80 * 60 <= bytes.size(); at += 80 * 60)
        pictures.push_back(bytes.substr(at, 80 * 60));
    return pictures;
}

double Difference(const std::string& a, const std::string& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / double(a.size());
}

// The bits of the movie's video in each whole second of its time line.
std::vector<double> VideoBitsPerSecond(const std::string& movie) {
    std::istringstream lines(
        MediaProbe::Run("ffprobe -v error -select_streams v -show_entries packet=pts_time,size "
                        "-of csv=p=0 " +
                        MediaProbe::Quote(MediaProbe::UnixPath(movie)) + " 2>/dev/null"));
    std::vector<double> seconds;
    std::string line;
    while (std::getline(lines, line)) {
        const double at = std::atof(line.c_str());
        const size_t comma = line.find(',');
        if (comma == std::string::npos || at < 0)
            continue;
        const size_t second = size_t(at);
        if (seconds.size() <= second)
            seconds.resize(second + 1, 0);
        seconds[second] += 8 * std::atof(line.c_str() + comma + 1);
    }
    return seconds;
}

double Number(std::map<std::string, std::string>& values, const char* key) {
    return std::atof(values[key].c_str());
}

class CEndRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == kLoopEnded)
            ++mEnds;
        return CListener::ListenToMessage(message, p, q);
    }
    int mEnds = 0;
};

class PspBatchConversionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The file-type registry and decoder preferences as the program
        // starts them, kept in folders of this test's own.
        sFolders = new RedirectedAppData();
        UEngineRegistries::StartUp();
        UTestCodecSystem::Start();
        sClipFolder = ChainTestKit::TempFolder() + "clips\\";
        CreateDirectoryA(sClipFolder.c_str(), nullptr);
        for (const SClip& clip : kClips)
            sClipsMade &= MakeClip(clip, sClipFolder + clip.name);
        // A download cut short: the index at the end of the file never came.
        std::string whole = sClipFolder + "whole.mp4";
        sClipsMade &= MakeClip(kClips[0], whole);
        sClipsMade &= MakeRepeatedClip(kClips[1], 15, sClipFolder + kLong.name);
        std::string bytes = Bytes(whole);
        ChainTestKit::WriteFile(sClipFolder + "truncated.mp4", bytes.substr(0, bytes.size() / 2));
    }

    static void TearDownTestSuite() {
        UEngineRegistries::ShutDown();
        delete sFolders;
    }

    void SetUp() override {
        ASSERT_TRUE(sClipsMade);
        CPspConversion::sSequence = CPspConversion::kFirstSequence;
        mStick = ChainTestKit::TempFolder() + "stick\\";
        batch.GetFilePath().SetFilePath(mStick.c_str());
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(0), "Video", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                     240, nullptr, nullptr));
        mPreviousClock = CGraphMonitor::SetClock(TestClock);
    }
    void TearDown() override {
        CGraphMonitor::SetClock(mPreviousClock);
        mWindow.SetGraph(nullptr);
        mWindow.DestroyWindow();
    }

    CMediaConversionData* Add(const char* name, const SClip& like) {
        CMediaConversionData* item = new CMediaConversionData;
        std::string path = sClipFolder + name;
        UTestMediaFiles::Fill(item->GetInput(), path.c_str(), like.seconds, &like.video, &like.audio);
        decision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), true);
        batch.GetConversionList().AddFile(item);
        return item;
    }

    // An item of the file as the file check finds it; none when the check fails.
    CMediaConversionData* AddChecked(const std::string& path) {
        CFileCheckAdministrator2 check;
        check.SetFilePath(path.c_str());
        if (!check.Create()) {
            ADD_FAILURE() << path << ": " << (const char*)check.GetErrorText();
            return nullptr;
        }
        CMediaConversionData* item = new CMediaConversionData;
        UApplyMediaFile::ApplyMediaFile(&item->GetInput(), &check);
        check.Release();
        decision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), true);
        batch.GetConversionList().AddFile(item);
        return item;
    }

    // Runs the list as the conversion task would: the progress dialog's timer
    // polls the loop's progress. The stalled item's graph is held paused while
    // the stall monitor's clock runs on.
    std::string Run(CMediaConversionData* stalled, std::function<void(CPspConversionLoop&)> tick = nullptr) {
        CPspConversionLoop loop;
        CEndRecorder ends;
        loop.AddListener(&ends);
        loop.SetBatch(&batch);
        loop.SetVideoWindow(&mWindow);
        std::string report;
        CModalDriver driver(CTestDialogScript::MessageBoxTitle().c_str(), [&](HWND box) {
            report = CTestDialogScript::StaticTexts(box);
            CModalDriver::PressButton(box, IDOK);
        });
        bool started = loop.Start();
        DWORD begin = GetTickCount();
        while (started && ends.mEnds == 0 && GetTickCount() - begin < 240000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (ends.mEnds)
                break;
            loop.GetProgress();
            CDirectShowAdministrator2* job = loop.GetAdministrator();
            if (stalled && loop.GetCurrentFile() == stalled && job && job->IsPlaying())
                job->Pause();
            if (stalled && loop.GetCurrentFile() == stalled && job && job->IsPaused())
                gClockOffset += 61000;
            if (tick)
                tick(loop);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
        EXPECT_EQ(1, ends.mEnds) << "the loop ended";
        for (int i = 0; i < batch.GetConversionList().GetFileCount(); ++i) {
            CMediaConversionData* item = batch.GetConversionList().GetFile(i);
            mReasons[item] = std::string(loop.GetErrorText(item));
        }
        loop.Reset();
        return report;
    }

    std::string VideoFolder() const { return mStick + "MP_ROOT\\100MNV01\\"; }
    // The names of a folder's files.
    static std::set<std::string> Names(const std::string& folder) {
        std::set<std::string> names;
        for (auto& file : UTestMediaFiles::FolderContents(folder))
            names.insert(file.first);
        return names;
    }
    // The movies and thumbnails of those names.
    static std::set<std::string> Names(std::initializer_list<const char*> movies) {
        std::set<std::string> names;
        for (const char* movie : movies) {
            names.insert(std::string(movie) + ".MP4");
            names.insert(std::string(movie) + ".THM");
        }
        return names;
    }
    // A stick of the test's own.
    void UseStick(const char* name) {
        mStick = ChainTestKit::TempFolder() + name + "\\";
        batch.GetFilePath().SetFilePath(mStick.c_str());
    }

    std::string Movie(CMediaConversionData* item) {
        return mStick + "MP_ROOT\\100MNV01\\" + std::string(item->GetInput().GetOutputFile().GetFilePath());
    }

    static RedirectedAppData* sFolders;
    static std::string sClipFolder;
    static bool sClipsMade;
    std::string mStick;
    CGraphMonitor::TClock mPreviousClock = nullptr;
    CDirectShowWindow mWindow;
    CConversionBatch batch;
    CPspFormatDecision decision;
    std::map<CMediaConversionData*, std::string> mReasons;
};

RedirectedAppData* PspBatchConversionTest::sFolders = nullptr;
std::string PspBatchConversionTest::sClipFolder;
bool PspBatchConversionTest::sClipsMade = true;

} // namespace

TEST_F(PspBatchConversionTest, TheListBecomesHandheldMoviesAndFailuresEndAsErrorsWithTheirReasons) {
    std::vector<CMediaConversionData*> good;
    good.push_back(Add(kClips[0].name, kClips[0]));
    CMediaConversionData* truncated = Add("truncated.mp4", kClips[0]);
    good.push_back(Add(kClips[1].name, kClips[1]));
    // Held while it converts: the progress poll must find it playing.
    CMediaConversionData* stalled = Add(kLong.name, kLong);
    good.push_back(Add(kClips[2].name, kClips[2]));
    // A part of a file: seek to its start, stop at its end.
    CMediaConversionData* part = Add(kClips[1].name, kClips[1]);
    CSliceDuration2* slice = part->GetInput().GetSlice();
    slice->SetEnd(9);
    slice->SetStart(4);

    std::string report = Run(stalled);

    EXPECT_EQ(kStatusConverted, part->GetInput().GetStatus()) << mReasons[part];
    auto partFormat = MediaProbe::Probe(Movie(part), "", "format=duration");
    EXPECT_NEAR(5.0, Number(partFormat, "duration"), 0.2) << "the part from 4 s to 9 s";
    // The file's thumbnail time (5 s) lies past the part's end: the part's own is taken.
    EXPECT_TRUE(ChainTestKit::FileExists(UFileUtils::ReplaceExtension(Movie(part).c_str(), "THM")));

    EXPECT_EQ(kStatusError, truncated->GetInput().GetStatus());
    EXPECT_FALSE(mReasons[truncated].empty());
    EXPECT_EQ(kStatusError, stalled->GetInput().GetStatus());
    EXPECT_EQ("The conversion stalled: no progress for 60 seconds.", mReasons[stalled]);
    EXPECT_NE(std::string::npos, report.find("truncated.mp4\n")) << report;
    EXPECT_NE(std::string::npos, report.find("The following files are not converted:")) << report;
    EXPECT_EQ(Names({"M4V10000", "M4V10002", "M4V10004", "M4V10005"}), Names(VideoFolder()))
        << "the failed items left nothing";

    const char* names[] = {"M4V10000.MP4", "M4V10002.MP4", "M4V10004.MP4"};
    for (size_t i = 0; i < good.size(); ++i) {
        CMediaConversionData* item = good[i];
        const SClip& clip = kClips[i];
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
        EXPECT_EQ(std::string(names[i]), std::string(item->GetInput().GetOutputFile().GetFilePath()));
        std::string movie = Movie(item);
        ASSERT_TRUE(ChainTestKit::FileExists(movie)) << movie;

        auto format = MediaProbe::Probe(movie, "", "format=duration,nb_streams:format_tags=major_brand");
        EXPECT_EQ("MSNV", format["TAG:major_brand"]);
        EXPECT_EQ("2", format["nb_streams"]);
        EXPECT_NEAR(clip.seconds, Number(format, "duration"), 0.2);
        auto video =
            MediaProbe::Probe(movie, "v", "stream=codec_name,width,height,r_frame_rate,start_time,bit_rate");
        EXPECT_EQ("mpeg4", video["codec_name"]);
        EXPECT_EQ("320", video["width"]);
        EXPECT_EQ("240", video["height"]);
        EXPECT_EQ("30000/1001", video["r_frame_rate"]);
        auto audio = MediaProbe::Probe(movie, "a", "stream=codec_name,sample_rate,channels,start_time");
        EXPECT_EQ("aac", audio["codec_name"]);
        EXPECT_EQ("24000", audio["sample_rate"]);
        EXPECT_EQ("2", audio["channels"]);
        EXPECT_NEAR(Number(video, "start_time"), Number(audio, "start_time"), 1001.0 / 30000) << "in sync";
        double wanted = item->GetMediaOutput().GetVideoOutput().GetBitrate();
        EXPECT_NEAR(wanted, Number(video, "bit_rate"), wanted * 0.15) << "the decision's video bit rate";

        std::string thumbnail = UFileUtils::ReplaceExtension(movie.c_str(), "THM");
        auto picture = MediaProbe::Probe(thumbnail, "v", "stream=codec_name,width,height");
        EXPECT_EQ("mjpeg", picture["codec_name"]) << thumbnail;
        EXPECT_EQ("120", picture["width"]);
        EXPECT_EQ("90", picture["height"]);
        if (i == 1) {
            // The 4:3 clip fills the frame: its thumbnail is the frame a
            // quarter of the way in (5 s of 20), not one before or after.
            double at = CMediaConversionAdministrator2::PspCaptureTime(clip.seconds);
            double psnr = FramePsnr(thumbnail, sClipFolder + clip.name, at);
            EXPECT_GT(psnr, FramePsnr(thumbnail, sClipFolder + clip.name, at - 1.0));
            EXPECT_GT(psnr, FramePsnr(thumbnail, sClipFolder + clip.name, at + 1.0));
        }
    }

    // Again into the same folder: the converted items whose movies are there
    // are left alone; one set back to ready (as a change of its settings
    // does) is converted again under a new number. Nothing of the first run
    // is replaced.
    std::map<std::string, std::string> first;
    for (CMediaConversionData* item : good) {
        first[Movie(item)] = Bytes(Movie(item));
        std::string thumbnail = UFileUtils::ReplaceExtension(Movie(item).c_str(), "THM");
        first[thumbnail] = Bytes(thumbnail);
    }
    batch.GetConversionList().RemoveFile(truncated);
    batch.GetConversionList().RemoveFile(stalled);
    delete truncated;
    delete stalled;
    good[1]->GetInput().SetStatus(kStatusReady);
    Run(nullptr);
    for (auto& file : first)
        EXPECT_TRUE(file.second == Bytes(file.first)) << file.first << " kept as it was";
    for (size_t i = 0; i < good.size(); ++i) {
        EXPECT_EQ(kStatusConverted, good[i]->GetInput().GetStatus()) << mReasons[good[i]];
        EXPECT_EQ(i == 1 ? 0u : 1u, first.count(Movie(good[i]))) << Movie(good[i]);
        EXPECT_TRUE(ChainTestKit::FileExists(Movie(good[i])));
    }
    EXPECT_EQ(Names({"M4V10000", "M4V10002", "M4V10003", "M4V10004", "M4V10005"}), Names(VideoFolder()))
        << "one movie more";
}

// Broadcast and camcorder files start their streams late (the program-stream
// muxer of the clip maker alone starts them at about 0.5 s). The file check
// counts such a program stream's true length, and the movie keeps every
// second of it, picture and sound together, from the source's first frame.
TEST_F(PspBatchConversionTest, ProgramStreamsWhoseStreamsStartLateConvertToTheirWholeLength) {
    struct SLate {
        const char* name;
        const char* offset;
        double start;
    };
    const SLate kLate[] = {{"late05.mpg", "0.5", 0.5}, {"late15.mpg", "1.5", 1.5}};
    std::vector<std::pair<SClip, CMediaConversionData*>> items;
    for (const SLate& row : kLate) {
        SCOPED_TRACE(row.name);
        std::string arguments =
            std::string("352x288|25|48000|-ac 2 -c:v mpeg2video -c:a mp2 -output_ts_offset ") + row.offset +
            " -f vob";
        SClip late = {row.name, arguments.c_str(), 7, {352, 288, 25, 4.0 / 3.0}, {48000, 2, 16}};
        std::string path = sClipFolder + late.name;
        ASSERT_TRUE(MakeClip(late, path));
        auto source = MediaProbe::Probe(path, "v", "stream=start_time");
        ASSERT_NEAR(row.start, Number(source, "start_time"), 0.05) << "the clip starts late";

        CFileCheckAdministrator2 check;
        check.SetFilePath(path.c_str());
        ASSERT_TRUE(check.Create()) << (const char*)check.GetErrorText();
        double checked = check.GetDuration();
        check.Release();
        EXPECT_NEAR(late.seconds, checked, 0.1) << "the file check's duration";

        late.arguments = nullptr;
        late.seconds = checked;
        items.push_back(std::make_pair(late, Add(late.name, late)));
    }

    Run(nullptr);
    for (auto& entry : items) {
        const SClip& late = entry.first;
        CMediaConversionData* item = entry.second;
        SCOPED_TRACE(late.name);
        ASSERT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
        std::string movie = Movie(item);
        auto format = MediaProbe::Probe(movie, "", "format=duration");
        EXPECT_NEAR(7.0, Number(format, "duration"), 0.2);
        auto video = MediaProbe::Probe(movie, "v", "stream=start_time,duration");
        auto audio = MediaProbe::Probe(movie, "a", "stream=start_time,duration");
        EXPECT_NEAR(7.0, Number(video, "duration"), 0.2) << "every second of the picture";
        EXPECT_NEAR(7.0, Number(audio, "duration"), 0.2) << "every second of the sound";
        EXPECT_NEAR(Number(video, "start_time"), Number(audio, "start_time"), 1001.0 / 30000) << "in sync";
        EXPECT_NEAR(Number(video, "start_time") + Number(video, "duration"),
                    Number(audio, "start_time") + Number(audio, "duration"), 1001.0 / 30000)
            << "both end together";
        // The picture at a time is the source's at the same time from its
        // start, not one lagging by the late start. The frame-rate change may
        // take a neighbour: a lead or lag of up to two source frames passes.
        std::string clip = sClipFolder + late.name;
        for (double at : {0.4, 6.8}) {
            double best = -1, bestPsnr = 0;
            for (int step = -15; step <= 15; ++step) {
                double psnr = MoviePsnr(movie, at, clip, at + step * 0.04);
                if (psnr > bestPsnr) {
                    bestPsnr = psnr;
                    best = step * 0.04;
                }
            }
            EXPECT_GT(bestPsnr, 24.0) << at;
            EXPECT_NEAR(0.0, best, 0.09) << "the source's frame at " << at << " s";
        }
    }
}

// MPEG-2 coded in open groups with B-frames, as broadcast and camcorder files
// have it, whose streams start late. The item comes from the file check as the
// program makes it; the movie's picture n is the source's at n / 29.97 s.
TEST_F(PspBatchConversionTest, LateOpenGroupClipsShowEverySourcePictureInOrder) {
    const struct {
        const char* name;
        const char* size;
        const char* format;
        const char* frame; // the source as the handheld's frame shows it
    } kRows[] = {
        {"open group.mpg", "352x288", "-f vob", "scale=320:240,"},
        {"open group.mp4", "352x288", "-f mp4", "scale=320:240,"},
        {"open group wide.mpg", "720x405", "-f vob", "scale=427:240,crop=320:240,"},
    };
    std::vector<std::pair<std::string, CMediaConversionData*>> items;
    std::vector<const char*> frames;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        std::string arguments = std::string(row.size) +
                                "|25|48000|-ac 2 -c:v mpeg2video -b:v 3M -bf 2 -flags -cgop "
                                "-c:a mp2 -output_ts_offset 0.5 " +
                                row.format;
        SClip clip = {row.name, arguments.c_str(), 5, {}, {}};
        std::string path = sClipFolder + row.name;
        ASSERT_TRUE(MakeClip(clip, path));
        CMediaConversionData* item = AddChecked(path);
        ASSERT_NE(nullptr, item);
        items.push_back(std::make_pair(path, item));
        frames.push_back(row.frame);
    }

    Run(nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].first);
        CMediaConversionData* item = items[i].second;
        ASSERT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
        std::vector<std::string> source = GreyPictures(items[i].first, frames[i]);
        std::vector<std::string> movie = GreyPictures(Movie(item), "");
        ASSERT_EQ(125u, source.size());
        EXPECT_NEAR(5.0 * 30000 / 1001, double(movie.size()), 2);
        int wrong = 0;
        for (size_t n = 0; n < movie.size(); ++n) {
            // The source's picture nearest the movie's, or the one before.
            const double at = n * 25.0 * 1001 / 30000;
            int best = -1;
            double bestDifference = 1e9;
            for (int k = std::max(0, int(at) - 6); k <= std::min(int(source.size()) - 1, int(at) + 6); ++k) {
                const double d = Difference(movie[n], source[size_t(k)]);
                if (d < bestDifference) {
                    bestDifference = d;
                    best = k;
                }
            }
            if (std::fabs(best - at) > 1.0 && ++wrong <= 5)
                ADD_FAILURE() << "movie picture " << n << " shows source picture " << best << ", not "
                              << std::lround(at);
        }
        EXPECT_EQ(0, wrong) << "pictures out of place";
    }
}

// Short movies of high-detail footage keep to the decision's video bit rate
// from their first second (the handheld's early firmware refuses more than
// the options' maximum), at the default quality and the lowest, so the size
// estimate holds too.
TEST_F(PspBatchConversionTest, ShortDetailedMoviesKeepToTheDecisionsBitRateFromTheFirstSecond) {
    const struct {
        const char* name;
        const char* picture;
        double seconds;
        unsigned char quality;
    } kRows[] = {
        {"noise 5.mp4", "testsrc2=size=640x360:rate=25,noise=alls=24:allf=t", 5, 75},
        {"noise 7.6.mp4", "testsrc2=size=640x360:rate=25,noise=alls=24:allf=t", 7.6, 75},
        {"fractal 7.6.mp4", "mandelbrot=size=640x360:rate=25", 7.6, 75},
        {"noise low.mp4", "testsrc2=size=640x360:rate=25,noise=alls=24:allf=t", 7.6, 5},
    };
    CQuilloVideoSetting* own = CQuilloVideoSetting::sSettings ? nullptr : new CQuilloVideoSetting;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        CQuilloVideoSetting::sSettings->GetPsp().SetQuality(row.quality);
        const std::string path = sClipFolder + row.name;
        char arguments[320];
        std::snprintf(
            arguments, sizeof arguments,
            "-f lavfi -i %s -f lavfi -i sine=frequency=440:sample_rate=44100 -t %.1f -ac 2 -c:v libx264 "
            "-crf 16 -pix_fmt yuv420p -c:a aac",
            row.picture, row.seconds);
        ASSERT_TRUE(ChainTestKit::MakeClip(arguments, path));
        const STestVideo video = {640, 360, 25, 16.0 / 9.0};
        const STestAudio audio = {44100, 2, 16};
        SClip clip = {row.name, nullptr, row.seconds, video, audio};
        CMediaConversionData* item = Add(row.name, clip);
        const double wanted = item->GetMediaOutput().GetVideoOutput().GetBitrate();
        const double maximum = decision.GetMaxBitrate();
        UEstimateSize::EstimateSize(&item->GetInput(), &item->GetMediaOutput());
        const double estimate = item->GetInput().GetEstimatedSize();

        Run(nullptr);
        ASSERT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
        const std::string movie = Movie(item);
        auto format = MediaProbe::Probe(movie, "", "format=duration,size");
        const double duration = Number(format, "duration");
        std::vector<double> seconds = VideoBitsPerSecond(movie);
        double bits = 0;
        for (double b : seconds)
            bits += b;
        const double average = bits / duration;
        EXPECT_NEAR(wanted, average, wanted * 0.15) << "the movie's video bit rate";
        EXPECT_LE(average, maximum);
        ASSERT_FALSE(seconds.empty());
        EXPECT_NEAR(wanted, seconds[0], wanted * 0.15) << "the first second";
        for (size_t i = 0; i + 1 < seconds.size(); ++i)
            EXPECT_LE(seconds[i], maximum) << "second " << i;
        EXPECT_NEAR(estimate, Number(format, "size") / 1000, estimate * 0.15) << "the size estimate";
        batch.GetConversionList().RemoveFile(item);
        delete item;
    }
    CQuilloVideoSetting::sSettings->GetPsp().SetQuality(CSettingQuilloVideoOutput::kDefaultQuality);
    delete own;
}

namespace {

// Noise from a fixed seed: the same broken file on every run.
std::string Noise(size_t size) {
    uint32_t state = 7;
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The clip's bytes up to and with the tag, noise after it: a header that
// promises streams over data that holds none.
std::string NoiseAfter(const std::string& bytes, const char* tag) {
    size_t at = bytes.find(tag);
    if (at == std::string::npos)
        return std::string();
    at += 8;
    return bytes.substr(0, at) + Noise(bytes.size() - at);
}

// The media header ('mdhd', version 0) of the first track with its time scale set to 0.
std::string NoTimeScale(std::string bytes) {
    size_t at = bytes.find("mdhd");
    if (at == std::string::npos)
        return std::string();
    bytes.replace(at + 4 + 4 + 8, 4, std::string(4, '\0'));
    return bytes;
}

std::string Cut(const std::string& bytes, double share) {
    return bytes.substr(0, static_cast<size_t>(bytes.size() * share));
}

} // namespace

// A movie counts as converted only when it is one: files whose headers promise
// more than their data holds, broken times, a source cut short while it is
// read, a clip too short for its thumbnail all end "Error" with the reason,
// and none of their half movies or thumbnails stays on the stick. A whole
// clip in the same run still converts.
TEST_F(PspBatchConversionTest, AMovieThatIsNotTheWholePartEndsAsAnErrorAndIsRemoved) {
    UseStick("broken");
    const char* kSource = "320x240|25|44100|-ac 2 ";
    const SClip kMp4 = {"", "", 8, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};
    struct SBroken {
        const char* name;
        const char* codecs;
        // The made clip becomes the broken file.
        std::function<std::string(const std::string&)> breaking;
        double claimed;
        const char* reason;
    };
    const std::vector<SBroken> kBroken = {
        {"noise.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart",
         [](const std::string& b) { return NoiseAfter(b, "mdat"); }, 8, "No video was written"},
        {"noise.avi", "-c:v mpeg4 -c:a libmp3lame",
         [](const std::string& b) { return NoiseAfter(b, "movi"); }, 8, ""},
        // Its header claims more than a day of the 8 s it holds: the input refuses it before anything is
        // written.
        {"notimescale.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac", NoTimeScale, 8,
         "media time scale of 0"},
    };
    std::vector<std::pair<const SBroken*, CMediaConversionData*>> broken;
    for (const SBroken& row : kBroken) {
        SCOPED_TRACE(row.name);
        std::string arguments = std::string(kSource) + row.codecs;
        SClip clip = {row.name, arguments.c_str(), row.claimed, kMp4.video, kMp4.audio};
        std::string made = sClipFolder + "made-" + row.name;
        ASSERT_TRUE(MakeClip(clip, made));
        std::string bytes = row.breaking(Bytes(made));
        ASSERT_FALSE(bytes.empty());
        ChainTestKit::WriteFile(sClipFolder + row.name, bytes);
        broken.push_back(std::make_pair(&row, Add(row.name, clip)));
    }
    // One picture over two seconds of sound: its frame lies before the
    // thumbnail's time, and its graph stops moving after it.
    SClip single = {"single.mp4", "", 2, kMp4.video, kMp4.audio};
    ASSERT_TRUE(ChainTestKit::MakeClip("-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                                       "sine=sample_rate=44100:duration=2 -ac 2 -frames:v 1 -c:v libx264 "
                                       "-pix_fmt yuv420p -c:a aac",
                                       sClipFolder + single.name));
    CMediaConversionData* oneFrame = Add(single.name, single);
    // A program stream cut to its first two seconds while it is read: long
    // enough to be still read when a poll finds it playing.
    SClip piece = {"shrinking.mpg", "320x240|25|44100|-ac 2 -c:v mpeg2video -c:a mp2 -f vob", 14, kMp4.video,
                   kMp4.audio};
    SClip whole = piece;
    whole.seconds = 10 * piece.seconds;
    ASSERT_TRUE(MakeRepeatedClip(piece, 10, sClipFolder + whole.name));
    CMediaConversionData* shrinking = Add(whole.name, whole);
    CMediaConversionData* good = Add(kClips[1].name, kClips[1]);

    bool cut = false;
    auto tick = [&](CPspConversionLoop& loop) {
        // The one-frame clip's graph stops moving after its frame: its stall
        // is seen sooner on the test's clock.
        if (loop.GetCurrentFile() == oneFrame)
            gClockOffset += 1000;
        CDirectShowAdministrator2* job = loop.GetAdministrator();
        if (cut || loop.GetCurrentFile() != shrinking || !job || !job->IsPlaying())
            return;
        std::string path = MediaProbe::UnixPath(sClipFolder + whole.name);
        MediaProbe::Run("truncate -s $(( $(stat -c %s " + MediaProbe::Quote(path) + ") / 70 )) " +
                        MediaProbe::Quote(path));
        cut = true;
    };
    Run(nullptr, tick);
    EXPECT_TRUE(cut);

    auto expectRemoved = [&](CMediaConversionData* item) {
        std::string movie = Movie(item);
        EXPECT_FALSE(ChainTestKit::FileExists(movie)) << movie << " is removed";
        EXPECT_FALSE(ChainTestKit::FileExists(UFileUtils::ReplaceExtension(movie.c_str(), "THM")))
            << "and its thumbnail";
    };
    for (auto& entry : broken) {
        SCOPED_TRACE(entry.first->name);
        EXPECT_EQ(kStatusError, entry.second->GetInput().GetStatus());
        // The splitter may abort on the noise before the writer sees any of it.
        EXPECT_FALSE(mReasons[entry.second].empty());
        EXPECT_NE(std::string::npos, mReasons[entry.second].find(entry.first->reason))
            << mReasons[entry.second];
        expectRemoved(entry.second);
    }
    EXPECT_EQ(kStatusError, oneFrame->GetInput().GetStatus()) << "no thumbnail: " << mReasons[oneFrame];
    expectRemoved(oneFrame);
    EXPECT_EQ(kStatusError, shrinking->GetInput().GetStatus());
    EXPECT_NE(std::string::npos, mReasons[shrinking].find("The source ended early")) << mReasons[shrinking];
    expectRemoved(shrinking);
    EXPECT_EQ(kStatusConverted, good->GetInput().GetStatus()) << mReasons[good];
    std::string kept(good->GetInput().GetOutputFile().GetFilePath());
    EXPECT_EQ(Names({kept.substr(0, kept.rfind('.')).c_str()}), Names(VideoFolder()))
        << "only the whole movie and its thumbnail are on the stick";
}

// A movie that cannot be created ends its item at once with a reason that
// names the folder, not when the stall monitor notices a minute later.
TEST_F(PspBatchConversionTest, AMovieThatCannotBeCreatedEndsTheItemAtOnceWithAReasonNamingTheFolder) {
    UseStick("locked");
    ShellProbe::StMountedFolder stick(mStick, "size=1m,ro");
    if (!stick.IsMounted())
        GTEST_SKIP() << "no right to mount a read-only file system";
    CMediaConversionData* failing = Add(kClips[1].name, kClips[1]);
    DWORD begin = GetTickCount();
    Run(nullptr);
    DWORD took = GetTickCount() - begin;
    EXPECT_EQ(kStatusError, failing->GetInput().GetStatus());
    // The reason names the folder (or the file in it) that refused the movie.
    EXPECT_NE(std::string::npos, mReasons[failing].find(VideoFolder().substr(0, VideoFolder().size() - 1)))
        << mReasons[failing];
    EXPECT_LT(took, 15000u) << "ended at once, not by the stall monitor";
}

namespace {

// The job's own share of its part, 0 without a job.
double JobProgress(CPspConversionLoop& loop) {
    CMediaConversionAdministrator2* job =
        dynamic_cast<CMediaConversionAdministrator2*>(loop.GetAdministrator());
    return job ? job->GetProgress() : 0;
}

DWORD FileSize(const std::string& folder, const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    return found.nFileSizeLow;
}

std::string Environment(const char* name) {
    char value[MAX_PATH] = "";
    GetEnvironmentVariableA(name, value, sizeof value);
    return value;
}

// Another process of this program that converts one clip into a stick.
HANDLE StartConversion(const std::string& clip, int seconds, const std::string& stick,
                       const std::string& result) {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program +
                          ".so\" --gtest_also_run_disabled_tests "
                          "--gtest_filter=PspConversionProcess.DISABLED_ConvertsOneClip";
    SetEnvironmentVariableA("QV_CONVERT_CLIP", clip.c_str());
    SetEnvironmentVariableA("QV_CONVERT_SECONDS", std::to_string(seconds).c_str());
    SetEnvironmentVariableA("QV_CONVERT_STICK", stick.c_str());
    SetEnvironmentVariableA("QV_CONVERT_RESULT", result.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process);
    SetEnvironmentVariableA("QV_CONVERT_CLIP", nullptr);
    if (!started)
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

const char* const kReadyName = "qv-psp-conversion-ready";
const char* const kGoName = "qv-psp-conversion-go";

// A clip of 320x240 with sound, of that picture and length.
bool MakePictureClip(const char* picture, int seconds, const std::string& path) {
    return ChainTestKit::MakeClip(
        std::string("-f lavfi -i ") + picture +
            "=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t " +
            std::to_string(seconds) + " -ac 2 -c:v mpeg4 -c:a libmp3lame",
        path);
}

// The conversion process: the engine as the program starts it, no clips of
// the suite's own.
class PspConversionProcess : public PspBatchConversionTest {
protected:
    static void SetUpTestSuite() {
        sFolders = new RedirectedAppData();
        UEngineRegistries::StartUp();
        UTestCodecSystem::Start();
    }
};

} // namespace

// A stick that fills up while a movie is written: the item ends as an error
// soon after its movie stopped growing, with a reason naming the file, leaves
// nothing on the stick, and the items before and after it convert in the
// space left.
TEST_F(PspBatchConversionTest, AStickThatFillsUpEndsTheItemAtOnceAndTheOthersStillConvert) {
    UseStick("stick-full");
    // Large enough that the polls see the movie grow for a few seconds: a
    // stick filled between two polls would show no growth at all.
    ShellProbe::StMountedFolder stick(mStick, "size=12m");
    if (!stick.IsMounted())
        GTEST_SKIP() << "no right to mount a small file system";
    SClip brief = {"brief.avi", "", 3, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};
    ASSERT_TRUE(MakePictureClip("testsrc2", 3, sClipFolder + brief.name));
    // High-detail footage long enough for a movie larger than the stick.
    SClip piece = {"noise.avi",
                   "320x240|25|44100|-ac 2 -vf noise=alls=40:allf=t -c:v mpeg4 -q:v 4 -c:a libmp3lame",
                   40,
                   {320, 240, 25, 4.0 / 3.0},
                   {44100, 2, 16}};
    SClip big = piece;
    big.seconds = 8 * piece.seconds;
    ASSERT_TRUE(MakeRepeatedClip(piece, 8, sClipFolder + big.name));
    CMediaConversionData* before = Add(brief.name, brief);
    CMediaConversionData* filling = Add(big.name, big);
    CMediaConversionData* after = Add(brief.name, brief);

    DWORD grown = 0, ended = 0, largest = 0;
    Run(nullptr, [&](CPspConversionLoop& loop) {
        const std::string pattern =
            std::string(CItemOutputFiles::kTemporaryPrefix) + "*." + CItemOutputFiles::kTemporaryExtension;
        if (loop.GetCurrentFile() == filling) {
            DWORD size = FileSize(VideoFolder(), pattern.c_str());
            if (size > largest) {
                largest = size;
                grown = GetTickCount();
            }
        }
        if (grown && !ended && filling->GetInput().GetStatus() == kStatusError)
            ended = GetTickCount();
    });
    ASSERT_NE(0u, ended) << "the item ended as an error: " << mReasons[filling];
    std::printf("the item ended %u ms after its movie last grew, at %u bytes\n", unsigned(ended - grown),
                unsigned(largest));
    EXPECT_LT(ended - grown, 5000u) << "ended at once, not by the stall monitor";
    char system[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_DISK_FULL, 0,
                   system, sizeof system, nullptr);
    std::string why = system;
    while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back())))
        why.pop_back();
    const std::string& reason = mReasons[filling];
    EXPECT_EQ(0u, reason.find("Writing " + VideoFolder() + CItemOutputFiles::kTemporaryPrefix)) << reason;
    EXPECT_NE(std::string::npos,
              reason.find("." + std::string(CItemOutputFiles::kTemporaryExtension) + " failed: " + why))
        << reason;
    EXPECT_EQ(kStatusConverted, before->GetInput().GetStatus()) << mReasons[before];
    EXPECT_EQ(kStatusConverted, after->GetInput().GetStatus()) << mReasons[after];
    std::string first(before->GetInput().GetOutputFile().GetFilePath());
    std::string second(after->GetInput().GetOutputFile().GetFilePath());
    EXPECT_EQ(Names({first.substr(0, first.rfind('.')).c_str(), second.substr(0, second.rfind('.')).c_str()}),
              Names(VideoFolder()))
        << "nothing of the failed item is left on the stick";
    for (CMediaConversionData* item : {before, after}) {
        auto format = MediaProbe::Probe(Movie(item), "", "format=duration");
        EXPECT_NEAR(brief.seconds, Number(format, "duration"), 0.2) << Movie(item);
    }
}

// The movie folder removed while an item writes into it: the open file
// takes the rest of the movie unseen, so the item runs to its end, finds no
// movie to keep and fails; it leaves nothing, and the next item converts into
// the folder made anew.
TEST_F(PspBatchConversionTest, AFolderRemovedDuringAnItemFailsItAndTheNextItemStillConverts) {
    UseStick("stick-removed");
    // Converted to its end: two minutes are long enough to be still writing
    // when the poll removes the folder, and short enough for the suite.
    SClip minutes = kLong;
    minutes.name = "minutes.avi";
    minutes.seconds = 6 * kClips[1].seconds;
    ASSERT_TRUE(MakeRepeatedClip(kClips[1], 6, sClipFolder + minutes.name));
    CMediaConversionData* removed = Add(minutes.name, minutes);
    SClip brief = {"brief.avi", "", 3, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};
    ASSERT_TRUE(MakePictureClip("testsrc2", 3, sClipFolder + brief.name));
    CMediaConversionData* next = Add(brief.name, brief);
    bool gone = false;
    Run(nullptr, [&](CPspConversionLoop& loop) {
        const std::string pattern =
            std::string(CItemOutputFiles::kTemporaryPrefix) + "*." + CItemOutputFiles::kTemporaryExtension;
        if (!gone && loop.GetCurrentFile() == removed && FileSize(VideoFolder(), pattern.c_str()) > 100000) {
            ShellProbe::Run("rm -rf " + ShellProbe::Quote(ShellProbe::UnixPath(mStick + "MP_ROOT")));
            gone = true;
        }
    });
    ASSERT_TRUE(gone) << "the folder went while the movie was written";
    EXPECT_EQ(kStatusError, removed->GetInput().GetStatus());
    EXPECT_EQ(CConversionLoop::kNotWrittenText, mReasons[removed]);
    EXPECT_EQ(kStatusConverted, next->GetInput().GetStatus()) << mReasons[next];
    std::string kept(next->GetInput().GetOutputFile().GetFilePath());
    EXPECT_EQ(Names({kept.substr(0, kept.rfind('.')).c_str()}), Names(VideoFolder()))
        << "only the next item's movie and thumbnail are in the folder";
}

// A file that changed since it was listed (made longer or shorter, or cut
// short by a download that broke off) converts to the length it has now: the
// item takes that length, its whole-file part and its estimate from the file.
TEST_F(PspBatchConversionTest, AFileChangedSinceItWasListedConvertsToTheLengthItHasNow) {
    UseStick("changed");
    const SClip kMp4 = {"", "", 8, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};
    std::vector<CMediaConversionData*> items;
    // Listed as the file check found them, then made again with another length.
    for (auto lengths : {std::make_pair(2, 3), std::make_pair(4, 2)}) {
        std::string path = sClipFolder + "changed" + std::to_string(lengths.first) + ".avi";
        ASSERT_TRUE(MakePictureClip("testsrc2", lengths.first, path));
        CMediaConversionData* item = AddChecked(path);
        ASSERT_NE(nullptr, item);
        items.push_back(item);
        ASSERT_NEAR(lengths.first, item->GetInput().GetDuration(), 0.1);
        ASSERT_TRUE(MakePictureClip("testsrc2", lengths.second, path));
    }
    // Listed at 8 s, cut to a tenth of their bytes.
    for (const char* name : {"cut.mpg", "cut.avi", "cut.mkv"}) {
        std::string codecs =
            std::string(name).find(".mpg") != std::string::npos   ? "-c:v mpeg2video -c:a mp2 -f vob"
            : std::string(name).find(".avi") != std::string::npos ? "-c:v mpeg4 -c:a libmp3lame"
                                                                  : "-c:v libx264 -pix_fmt yuv420p -c:a aac";
        std::string arguments = "320x240|25|44100|-ac 2 " + codecs;
        SClip clip = {name, arguments.c_str(), 8, kMp4.video, kMp4.audio};
        std::string made = sClipFolder + "made-" + name;
        ASSERT_TRUE(MakeClip(clip, made));
        std::string bytes = Bytes(made);
        ChainTestKit::WriteFile(sClipFolder + name, Cut(bytes, 0.1));
        items.push_back(Add(name, clip));
    }
    ULONG estimate = items[0]->GetInput().GetEstimatedSize();
    Run(nullptr);
    for (CMediaConversionData* item : items) {
        CMediaFile2& input = item->GetInput();
        SCOPED_TRACE(static_cast<const char*>(input.GetFilePath().GetFilePath()));
        EXPECT_EQ(kStatusConverted, input.GetStatus()) << mReasons[item];
        auto movie = MediaProbe::Probe(Movie(item), "", "format=duration");
        EXPECT_NEAR(input.GetDuration(), Number(movie, "duration"), 0.5)
            << "the movie is as long as the item";
        EXPECT_DOUBLE_EQ(input.GetDuration(), input.GetSlice()->GetEnd()) << "the whole file";
        EXPECT_TRUE(ChainTestKit::FileExists(UFileUtils::ReplaceExtension(Movie(item).c_str(), "THM")));
    }
    EXPECT_NEAR(3, items[0]->GetInput().GetDuration(), 0.1) << "the longer file";
    EXPECT_GT(items[0]->GetInput().GetEstimatedSize(), estimate) << "the estimate follows";
    EXPECT_NEAR(2, items[1]->GetInput().GetDuration(), 0.1) << "the shorter file";
    for (size_t i = 2; i < items.size(); ++i)
        EXPECT_LT(items[i]->GetInput().GetDuration(), 4) << "the cut file";
}

// A list item whose file is now a pipe, a folder, an empty file or nothing at
// all ends "Error" at once with its reason: the pipe is never opened, which
// would wait for a writer for ever. The next item still converts and nothing
// of the failed ones stays on the stick.
TEST_F(PspBatchConversionTest, ASourceThatIsNoRegularFileEndsAsAnErrorAtOnceWithItsReason) {
    UseStick("unreadable");
    const struct {
        const char* name;
        const char* make;
        const char* reason;
    } kCases[] = {
        {"pipe.mp4", "mkfifo", "is not a regular file"},
        {"folder.mp4", "mkdir", "is not a regular file"},
        {"empty.mp4", "touch", "is empty"},
        {"gone.mp4", nullptr, "is not there"},
    };
    std::vector<CMediaConversionData*> items;
    for (const auto& c : kCases) {
        std::string path = sClipFolder + c.name;
        ShellProbe::Run("rm -rf " + ShellProbe::Quote(ShellProbe::UnixPath(path)));
        if (c.make)
            ShellProbe::Run(std::string(c.make) + " " + ShellProbe::Quote(ShellProbe::UnixPath(path)));
        items.push_back(Add(c.name, kClips[1]));
    }
    CMediaConversionData* good = Add(kClips[1].name, kClips[1]);
    DWORD begin = GetTickCount();
    DWORD failedAfter = 0;
    std::string report = Run(nullptr, [&](CPspConversionLoop& loop) {
        if (!failedAfter && loop.GetCurrentFile() == good)
            failedAfter = GetTickCount() - begin;
    });
    EXPECT_LT(failedAfter, 20000u) << "the failed items took no time";
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(kStatusError, items[i]->GetInput().GetStatus());
        EXPECT_NE(std::string::npos, mReasons[items[i]].find(kCases[i].reason)) << mReasons[items[i]];
        EXPECT_NE(std::string::npos, mReasons[items[i]].find(kCases[i].name)) << "it names the file";
        EXPECT_NE(std::string::npos, report.find(kCases[i].name)) << report;
    }
    EXPECT_EQ(kStatusConverted, good->GetInput().GetStatus()) << mReasons[good];
    std::string kept(good->GetInput().GetOutputFile().GetFilePath());
    EXPECT_EQ(Names({kept.substr(0, kept.rfind('.')).c_str()}), Names(VideoFolder()))
        << "only the good movie and its thumbnail, no temporary";
    ShellProbe::Run("rm -rf " + ShellProbe::Quote(ShellProbe::UnixPath(sClipFolder + "folder.mp4")) + " " +
                    ShellProbe::Quote(ShellProbe::UnixPath(sClipFolder + "pipe.mp4")));
}

// Skip and Cancel during an item: it leaves nothing on the stick, the item
// converted between them keeps its movie.
TEST_F(PspBatchConversionTest, SkippedAndCancelledItemsLeaveNothingOnTheStick) {
    UseStick("stick-skip");
    CMediaConversionData* skipped = Add(kLong.name, kLong);
    CMediaConversionData* converted = Add(kClips[1].name, kClips[1]);
    CMediaConversionData* cancelled = Add(kLong.name, kLong);
    DWORD written[2] = {0, 0};
    Run(nullptr, [&](CPspConversionLoop& loop) {
        CMediaConversionData* item = loop.GetCurrentFile();
        if ((item != skipped && item != cancelled) || JobProgress(loop) * kLong.seconds < 8)
            return;
        // Eight seconds of movie are on the stick under its temporary name.
        written[item == cancelled] = FileSize(VideoFolder(), "~qv*.tmp");
        if (item == skipped)
            loop.Skip();
        else
            loop.Cancel();
    });
    EXPECT_GT(written[0], 10000u) << "the skipped movie was being written";
    EXPECT_GT(written[1], 10000u) << "the cancelled movie was being written";
    EXPECT_EQ(kStatusCanceled, skipped->GetInput().GetStatus());
    EXPECT_EQ(kStatusConverted, converted->GetInput().GetStatus()) << mReasons[converted];
    EXPECT_EQ(kStatusCanceled, cancelled->GetInput().GetStatus());
    EXPECT_EQ(Names({"M4V10001"}), Names(VideoFolder()));
    auto format = MediaProbe::Probe(Movie(converted), "", "format=duration");
    EXPECT_NEAR(kClips[1].seconds, Number(format, "duration"), 0.2);
}

// Two conversions started at once into one stick, both starting from the same
// number: two movies under two names, each with its own thumbnail.
TEST_F(PspBatchConversionTest, TwoConversionsAtOnceIntoOneStickKeepBothMovies) {
    UseStick("stick-two");
    const char* pictures[] = {"testsrc2", "smptebars"};
    std::string clips[2], results[2];
    HANDLE processes[2] = {};
    HANDLE ready = CreateSemaphoreA(nullptr, 0, 2, kReadyName);
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, kGoName);
    for (int i = 0; i < 2; ++i) {
        clips[i] = sClipFolder + pictures[i] + ".avi";
        ASSERT_TRUE(MakePictureClip(pictures[i], 8, clips[i]));
        results[i] = mStick + pictures[i] + ".txt";
        processes[i] = StartConversion(clips[i], 8, mStick, results[i]);
        ASSERT_NE(nullptr, processes[i]);
    }
    // Both have built their engines; they begin together.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 120000));
    SetEvent(go);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, processes, TRUE, 240000));
    std::string names[2];
    for (int i = 0; i < 2; ++i) {
        DWORD code = 1;
        GetExitCodeProcess(processes[i], &code);
        EXPECT_EQ(0u, code) << pictures[i];
        CloseHandle(processes[i]);
        names[i] = ReadFileText(results[i]);
    }
    CloseHandle(ready);
    CloseHandle(go);

    EXPECT_NE(names[0], names[1]);
    std::set<std::string> expected;
    for (const std::string& name : names) {
        expected.insert(name);
        expected.insert(UFileUtils::ReplaceExtension(name.c_str(), "THM"));
    }
    EXPECT_EQ((Names({"M4V10000", "M4V10001"})), expected) << "both took the first numbers";
    EXPECT_EQ(expected, Names(VideoFolder()));
    double at = CMediaConversionAdministrator2::PspCaptureTime(8);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pictures[i]);
        std::string movie = VideoFolder() + names[i];
        std::string thumbnail = UFileUtils::ReplaceExtension(movie.c_str(), "THM");
        const std::string& own = clips[i];
        const std::string& other = clips[1 - i];
        EXPECT_GT(MoviePsnr(movie, 4, own, 4), MoviePsnr(movie, 4, other, 4) + 10) << "the movie is its clip";
        EXPECT_GT(FramePsnr(thumbnail, own, at), FramePsnr(thumbnail, other, at) + 10)
            << "the thumbnail is its movie's";
        auto format = MediaProbe::Probe(movie, "", "format=duration");
        EXPECT_NEAR(8.0, Number(format, "duration"), 0.2);
    }
}

// A conversion killed while it writes leaves no movie or thumbnail under a
// handheld name; the next conversion into the stick removes what it left.
TEST_F(PspBatchConversionTest, AKilledConversionLeavesNoMovieAndTheNextConversionRemovesItsFiles) {
    UseStick("stick-kill");
    HANDLE process =
        StartConversion(sClipFolder + kLong.name, int(kLong.seconds), mStick, mStick + "killed.txt");
    ASSERT_NE(nullptr, process);
    // Killed once its thumbnail (at 18.75 s) and a good part of its movie are written.
    DWORD begin = GetTickCount();
    while (GetTickCount() - begin < 180000 &&
           (FileSize(VideoFolder(), "~qv*.THM") == 0 || FileSize(VideoFolder(), "~qv*.tmp") < 200000) &&
           WaitForSingleObject(process, 100) == WAIT_TIMEOUT) {
    }
    ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(process, 0)) << "still converting";
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
    std::set<std::string> left = Names(VideoFolder());
    EXPECT_EQ(2u, left.size());
    for (const std::string& name : left)
        EXPECT_EQ(std::string(CItemOutputFiles::kTemporaryPrefix), name.substr(0, 3)) << name;

    CMediaConversionData* next = Add(kClips[1].name, kClips[1]);
    Run(nullptr);
    EXPECT_EQ(kStatusConverted, next->GetInput().GetStatus()) << mReasons[next];
    EXPECT_EQ(Names({"M4V10000"}), Names(VideoFolder())) << "the killed run's files went";
}

// Run by the tests above as a process of its own: converts the clip of the
// environment into its stick, after the start signal when there is one, and
// writes the movie's name into the result file.
TEST_F(PspConversionProcess, DISABLED_ConvertsOneClip) {
    mStick = Environment("QV_CONVERT_STICK");
    batch.GetFilePath().SetFilePath(mStick.c_str());
    SClip clip = {nullptr,
                  nullptr,
                  std::atof(Environment("QV_CONVERT_SECONDS").c_str()),
                  {320, 240, 25, 4.0 / 3.0},
                  {44100, 2, 16}};
    CMediaConversionData* item = Add(Environment("QV_CONVERT_CLIP").c_str(), clip);
    HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, kReadyName);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, kGoName);
    if (ready && go) {
        ReleaseSemaphore(ready, 1, nullptr);
        WaitForSingleObject(go, 120000);
    }
    Run(nullptr);
    ASSERT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
    WriteFileText(Environment("QV_CONVERT_RESULT"),
                  std::string(item->GetInput().GetOutputFile().GetFilePath()));
}

namespace {

// The mean luma level of every picture of the file.
double MeanLuma(const std::string& path) {
    std::string log = MediaProbe::Run(
        "ffmpeg -v error -nostdin -i " + MediaProbe::Quote(MediaProbe::UnixPath(path)) +
        " -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- -an -f null - 2>/dev/null");
    double sum = 0;
    int count = 0;
    for (size_t at = log.find("YAVG="); at != std::string::npos; at = log.find("YAVG=", at + 5)) {
        sum += std::atof(log.c_str() + at + 5);
        ++count;
    }
    return count ? sum / count : -1;
}

} // namespace

// A flat grey keeps its level through the decoder's RGB picture and the
// encoder's I420 one: levels whose RGB value lies just above half a step
// came out one level darker while the RGB picture truncated.
TEST_F(PspBatchConversionTest, AFlatGreyKeepsItsLevel) {
    for (int level : {74, 180}) {
        SCOPED_TRACE(level);
        const std::string name = "grey " + std::to_string(level) + ".mp4";
        ASSERT_TRUE(
            ChainTestKit::MakeClip("-f lavfi -i color=c=black:size=320x240:rate=25,format=yuv420p,"
                                   "lutyuv=y=" +
                                       std::to_string(level) +
                                       ":u=128:v=128 -f lavfi -i sine=frequency=440:sample_rate=44100 "
                                       "-t 3 -ac 2 -c:v libx264 -qp 0 -c:a aac",
                                   sClipFolder + name));
        ASSERT_NEAR(level, MeanLuma(sClipFolder + name), 0.01) << "the clip itself";
        SClip like = {nullptr, nullptr, 3, {320, 240, 25, 4.0 / 3.0}, {44100, 2, 16}};
        CMediaConversionData* item = Add(name.c_str(), like);
        Run(nullptr);
        ASSERT_EQ(kStatusConverted, item->GetInput().GetStatus()) << mReasons[item];
        EXPECT_NEAR(level, MeanLuma(Movie(item)), 0.5);
        batch.GetConversionList().RemoveFile(item);
        delete item;
    }
}
