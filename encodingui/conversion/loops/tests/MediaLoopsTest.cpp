// The loops over a batch of media files, over the slices of one file and
// over the tracks of an audio CD, driven with administrators that start or
// fail as a test says and end when it says: statuses, output paths,
// progress texts, the final report and the ends of a run.
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/UMediaValidator.h"
#include "encodingui/conversion/loops/CAudioCdLoops.h"
#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"
#include "encodingui/conversion/loops/CMediaListLoops.h"
#include "graphengine/admin/CDiscPlaybackAdministrators2.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CTovrikData.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

typedef CTestDialogScript S;

// What every fake administrator of these tests shares: whether Create
// succeeds and what it was last given.
struct SJob {
    // Read on each call of Create, so a test can switch it in the middle of a run and only the
    // jobs created after that are refused.
    bool createFails = false;
    // One entry for each Create of the two converting fakes, refused ones included, so the list
    // also shows which files were reached but never ran.
    std::vector<std::string> savePaths;
    // Filled by CFakeConversionAdministrator alone; the CD fakes leave it empty.
    std::vector<double> starts;
    int creates = 0;
};

// Play starts nothing and reports success, so a created job stays "running" until the test calls
// EndJob or stops the loop. This lets a test look at the loop between any two steps.
class CFakeConversionAdministrator : public CMediaConversionAdministrator2 {
public:
    explicit CFakeConversionAdministrator(SJob* job) : mJob(job) {}
    // As the real one: a new job starts without the last one's error.
    bool Create() override {
        GetErrorText().Empty();
        ++mJob->creates;
        // The path and the start are noted before the createFails check, because tests also
        // compare the output path of a job that could not be created.
        mJob->savePaths.push_back(static_cast<const char*>(GetSaveFile().GetFilePath()));
        mJob->starts.push_back(GetDuration().GetStart());
        if (mJob->createFails) {
            SetErrorText("Unable to connect to processing agencies.");
            return false;
        }
        return true;
    }
    bool Play() override { return true; }
    double GetProgress() override { return progress; }
    // The done part of the current job, from 0 to 1. Create does not reset it, so a value set by a
    // test stays until the test changes it.
    double progress = 0.0;

private:
    // Borrowed: the record lives in the test loop that made this administrator, so it can be read
    // after the administrator is gone.
    SJob* mJob;
};

class CFakeCdAdministrator : public CAudioCdConversionAdministrator2 {
public:
    explicit CFakeCdAdministrator(SJob* job) : mJob(job) {}
    // Unlike the fake above, this one sets no error text when it refuses, and it notes no start.
    bool Create() override {
        GetErrorText().Empty();
        ++mJob->creates;
        mJob->savePaths.push_back(static_cast<const char*>(GetSaveFile().GetFilePath()));
        return !mJob->createFails;
    }
    bool Play() override { return true; }

private:
    SJob* mJob;
};

class CFakeCdPlayer : public CAudioCdPlaybackAdministrator2 {
public:
    explicit CFakeCdPlayer(SJob* job) : mJob(job) {}
    // Ignores createFails and notes no path, as playing writes no file; the number of calls is all
    // that the playback test needs.
    bool Create() override {
        ++mJob->creates;
        return true;
    }
    bool Play() override { return true; }

private:
    SJob* mJob;
};

// Replaces just the making of the administrator, so the statuses, texts and order of files under
// test come from the real loop. The typed pointer "fake" is set on each creation and is not
// cleared when the loop lets the administrator go, so use it only while a job runs;
// Administrator() shows what the loop holds now.
class CTestVideoLoop : public CVideoConversionLoop {
public:
    SJob job;
    CFakeConversionAdministrator* fake = nullptr;
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        return fake = new CFakeConversionAdministrator(&job);
    }
    CDirectShowAdministrator2* Administrator() const { return mAdministrator; }
};

class CTestSliceLoop : public CVideoConversionSliceLoop {
public:
    SJob job;
    CFakeConversionAdministrator* fake = nullptr;
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        return fake = new CFakeConversionAdministrator(&job);
    }
    CDirectShowAdministrator2* Administrator() const { return mAdministrator; }
};

// Here the overridden method is CreateAdministrator, not the CreateAdministratorSelf of the other
// three loops. No typed pointer is kept, as the tests reach the job through Administrator().
class CTestCdConversionLoop : public CAudioCdConversionLoop {
public:
    SJob job;
    CDirectShowAdministrator2* CreateAdministrator() override { return new CFakeCdAdministrator(&job); }
    CDirectShowAdministrator2* Administrator() const { return mAdministrator; }
};

class CTestCdPlaybackLoop : public CAudioCdPlaybackLoop {
public:
    SJob job;
    CDirectShowAdministrator2* CreateAdministratorSelf() override { return new CFakeCdPlayer(&job); }
    CDirectShowAdministrator2* Administrator() const { return mAdministrator; }
};

// Keeps three message numbers in the order they arrive and drops the rest, so that a test can
// compare the whole sequence of a run exactly. Everything is still handed to the base class.
class CLoopRecorder : public CListener {
public:
    std::vector<LONG> messages;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == 439922 || message == 439923 || message == 439924)
            messages.push_back(message);
        return CListener::ListenToMessage(message, p, q);
    }
};

// The end of the running job, as the graph's end reaches the loop.
void EndJob(CDirectShowAdministrator2* administrator) {
    // A fatal assertion needs a function that returns void, and it leaves only this helper: the
    // test itself goes on after a null administrator.
    ASSERT_NE(nullptr, administrator);
    // The message carries no result. The loop tells success from failure by the administrator's
    // error text, so a test that wants a failure sets that text first. The tests check statuses
    // directly after this call, so the loop must have moved on to the next job by the time it
    // returns.
    administrator->Broadcast(CDirectShowAdministrator2::kJobEnded, administrator, nullptr);
}

// The output gets a bare name; the folder in front of it comes from the batch when the job is
// created. The list receives the new object and no test deletes it; the returned pointer is for
// further changes and checks.
CMediaFile2* AddFile(CMediaList2& list, const char* path, const char* outputName, double seconds) {
    CMediaFile2* file = new CMediaFile2;
    file->GetFilePath().SetFilePath(path);
    file->GetOutputFile().SetFilePath(outputName);
    file->SetDuration(seconds);
    list.AddFile(file);
    return file;
}

// Gives the statuses in list order, so one comparison also proves that no other file was touched.
std::vector<EProcessStatus> Statuses(CMediaList2& list) {
    std::vector<EProcessStatus> statuses;
    for (int i = 0; i < list.GetFileCount(); ++i)
        statuses.push_back(list.GetFile(i)->GetStatus());
    return statuses;
}

class MediaLoopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        batch.GetMediaOutput().SetSplitterType(kSplitterAvi);
        batch.GetFilePath().SetFilePath("Z:\\out\\");
        // With the flag off the folder set above is used; with it on, each output goes beside its
        // input, as the cancel test shows.
        batch.GetFilePath().SetSameDirectory(false);
    }
    CFileBatch2 batch;
    CLoopRecorder recorder;
};

// Four files take the four ways a job can go: a ends normally, b ends with an error text, c is
// skipped while running and d is refused at creation. Only b and d count as failed.
TEST_F(MediaLoopsTest, ABatchConvertsFileByFileAndReportsTheFilesThatFailed) {
    CMediaList2& list = batch.GetMediaList();
    AddFile(list, "Z:\\in\\a.avi", "a.wmv", 10);
    CMediaFile2* b = AddFile(list, "Z:\\in\\b.avi", "b.wmv", 20);
    AddFile(list, "Z:\\in\\c.avi", "c.wmv", 30);
    AddFile(list, "Z:\\in\\d.avi", "d.wmv", 40);
    CTestVideoLoop loop;
    loop.SetBatch(&batch);
    loop.AddListener(&recorder);

    ASSERT_TRUE(loop.Start());
    EXPECT_STREQ("Converting 1 out of 4 files...", loop.GetText());
    EXPECT_EQ((std::vector<EProcessStatus>{kStatusConverting, kStatusReady, kStatusReady, kStatusReady}),
              Statuses(list));
    loop.fake->progress = 0.5;
    // Progress is weighted by duration: half of a's 10 seconds is 5, out of 10 + 20 + 30 + 40 =
    // 100.
    EXPECT_DOUBLE_EQ(5.0 / 100.0, loop.GetProgress());

    EndJob(loop.Administrator());
    EXPECT_EQ(kStatusConverted, list.GetFile(0)->GetStatus());
    EXPECT_STREQ("Converting 2 out of 4 files...", loop.GetText());
    // b's job ends on the graph's abort: no conversion.
    loop.fake->SetErrorText(CDirectShowAdministrator2::kAbortText);
    EndJob(loop.Administrator());
    EXPECT_EQ(kStatusError, b->GetStatus());
    // By now c's job has been created and Create has emptied the administrator's text, so b's text
    // must have been kept per file.
    EXPECT_STREQ(CDirectShowAdministrator2::kAbortText, loop.GetErrorText(b));
    // c is skipped and d cannot be created: the walk ends with the report.
    std::string report;
    CTestDialogScript script;
    // The answer is queued before Skip, because the report box opens inside that call and would
    // otherwise wait for a user.
    script.Then(S::MessageBoxTitle(), [&](HWND box) {
        report = S::StaticTexts(box);
        S::Press(box, IDOK);
    });
    EXPECT_STREQ("Converting 3 out of 4 files...", loop.GetText());
    // c's job already exists, so the first Create to see this flag is d's.
    loop.job.createFails = true;
    loop.Skip();
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ((std::vector<EProcessStatus>{kStatusConverted, kStatusError, kStatusCanceled, kStatusError}),
              Statuses(list));
    EXPECT_NE(std::string::npos, report.find("The following files are not converted:"));
    EXPECT_NE(std::string::npos, report.find("Z:\\in\\b.avi (Unknown Error. Task aborted.)"));
    EXPECT_NE(std::string::npos, report.find("Z:\\in\\d.avi (Unable to connect to processing agencies.)"));
    // A skipped file was stopped on purpose and is left out of the report.
    EXPECT_EQ(std::string::npos, report.find("c.avi"));
    EXPECT_EQ(
        (std::vector<std::string>{"Z:\\out\\a.wmv", "Z:\\out\\b.wmv", "Z:\\out\\c.wmv", "Z:\\out\\d.wmv"}),
        loop.job.savePaths);
    // Four files were created but 439922 arrives three times: d, refused at creation, adds none.
    // Skipping c adds no 439924 either, so the run closes with 439923 straight after c's 439922.
    EXPECT_EQ((std::vector<LONG>{439922, 439924, 439922, 439924, 439922, 439923}), recorder.messages);
}

TEST_F(MediaLoopsTest, CancelMarksTheCurrentAndLaterFilesAndSameDirectoryWritesBesideTheInput) {
    batch.GetFilePath().SetSameDirectory(true);
    CMediaList2& list = batch.GetMediaList();
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        CString path, output;
        path.Format("Z:\\clips\\%s.avi", name);
        output.Format("%s.wmv", name);
        AddFile(list, path, output, 10);
    }
    CTestVideoLoop loop;
    loop.SetBatch(&batch);
    loop.AddListener(&recorder);
    ASSERT_TRUE(loop.Start());
    EndJob(loop.Administrator());
    // a's end has already started b, so b is the current file: it is canceled together with c, d
    // and e, which never started.
    loop.Cancel();
    EXPECT_EQ((std::vector<EProcessStatus>{kStatusConverted, kStatusCanceled, kStatusCanceled,
                                           kStatusCanceled, kStatusCanceled}),
              Statuses(list));
    EXPECT_EQ(nullptr, loop.Administrator());
    // Two paths only: canceling marks the later files without creating jobs for them.
    EXPECT_EQ((std::vector<std::string>{"Z:\\clips\\a.wmv", "Z:\\clips\\b.wmv"}), loop.job.savePaths);
    EXPECT_EQ((std::vector<LONG>{439922, 439924, 439922, 439923}), recorder.messages);
}

TEST_F(MediaLoopsTest, AFileWithoutAPartToConvertIsNotGivenTheLastFilesPart) {
    CMediaList2& list = batch.GetMediaList();
    CMediaFile2* cut = AddFile(list, "Z:\\in\\a.avi", "a.avi", 60);
    // The part to convert becomes 20 to 60 seconds, which gives the first job a start that can be
    // told from the default.
    cut->GetSlice()->SetStart(20);
    // A duration the check could not learn: no part is known.
    AddFile(list, "Z:\\in\\b.avi", "b.avi", 0);
    CTestVideoLoop loop;
    loop.SetBatch(&batch);
    ASSERT_TRUE(loop.Start());
    EndJob(loop.Administrator());
    // The administrator can be used again for the next file, so the part must be set anew for each
    // one. Were it left alone, b would begin at 20 instead of 0.
    EXPECT_EQ((std::vector<double>{20, 0}), loop.job.starts);
    EXPECT_EQ(0.0, loop.fake->GetDuration().GetEnd());
    loop.Cancel();
}

TEST_F(MediaLoopsTest, ABatchWhoseOutputFailsValidationNeverStarts) {
    CMediaList2& list = batch.GetMediaList();
    AddFile(list, "Z:\\in\\a.avi", "a.avi", 10);
    CMediaOutput2& output = batch.GetMediaOutput();
    output.SetWantsVideo(true);
    output.SetWantsAudio(true);
    // Video and audio together in an AVI file with this audio codec name is the combination the
    // validator turns down here.
    output.GetAudioOutput().SetDisplayName(UMediaValidator::kAcmMp3Name);
    CTestVideoLoop loop;
    loop.SetBatch(&batch);
    CTestDialogScript script;
    // The validation message opens inside Start, so its answer has to be queued first.
    script.Then(S::MessageBoxTitle(), [](HWND box) { S::Press(box, IDOK); });
    EXPECT_FALSE(loop.Start());
    EXPECT_EQ(1u, script.Done());
    // The check comes before any job is created, and the file keeps the status ready, so the batch
    // can be corrected and started again.
    EXPECT_EQ(0, loop.job.creates);
    EXPECT_EQ(kStatusReady, list.GetFile(0)->GetStatus());
}

// The upper limit is read from the file at this moment, so the file's duration must be set before
// its slices are added. The slice is handed to the file and no test deletes it.
CSliceDuration2* AddSlice(CMediaFile2& file, double start, double end) {
    CSliceDuration2* slice = new CSliceDuration2;
    slice->SetMax(file.GetDuration());
    slice->SetEnd(end);
    slice->SetStart(start);
    file.AddSlice(slice);
    return slice;
}

TEST_F(MediaLoopsTest, EachSliceBecomesAFileNamedAfterTheInputAndTheSlice) {
    CMediaFile2 file;
    file.GetFilePath().SetFilePath("Z:\\in\\clip.avi");
    file.SetDuration(100);
    AddSlice(file, 0, 10);
    AddSlice(file, 20, 50);
    AddSlice(file, 60, 100);
    CTestSliceLoop loop;
    loop.SetMediaFile(&file);
    // This loop has no batch: file, output settings and folder are given one by one, and as
    // pointers, so these objects must outlive the run.
    loop.SetOutput(&batch.GetMediaOutput());
    loop.SetSaveDir(&batch.GetFilePath());
    loop.AddListener(&recorder);
    // Only the slices count, not the gaps between them: 10 + 30 + 40 = 80 of the file's 100
    // seconds.
    EXPECT_DOUBLE_EQ(80.0, loop.CalculateTotalTime());
    ASSERT_TRUE(loop.Start());
    EXPECT_STREQ("Converting 1 out of 3 slices...", loop.GetText());
    loop.fake->progress = 0.5;
    EXPECT_DOUBLE_EQ(5.0 / 80.0, loop.GetProgress());
    EndJob(loop.Administrator());
    // The first slice's 10 seconds are done and the second is 30 long. The 0.5 set before still
    // applies, because the same administrator goes on to the next slice: (15 + 10) / 80.
    EXPECT_DOUBLE_EQ((0.5 * 30.0 + 10.0) / 80.0, loop.GetProgress());
    EndJob(loop.Administrator());
    EndJob(loop.Administrator());
    EXPECT_EQ((std::vector<std::string>{"Z:\\out\\clip_1.avi", "Z:\\out\\clip_2.avi", "Z:\\out\\clip_3.avi"}),
              loop.job.savePaths);
    EXPECT_EQ((std::vector<double>{0, 20, 60}), loop.job.starts);
    EXPECT_EQ((std::vector<LONG>{439922, 439924, 439922, 439924, 439922, 439924, 439923}), recorder.messages);

    // The index in a name counts from 1. Image files get a folder-like part followed by a pattern;
    // the doubled backslash in the literal stands for one backslash before the letter n, not for a
    // line break.
    struct {
        ESplitterType type;
        int index;
        const char* name;
    } const names[] = {{kSplitterAvi, 3, "clip_3.avi"}, {kSplitterImageFiles, 2, "clip_2.Images\\n.gif"}};
    for (const auto& n : names) {
        // The loop holds a pointer to these settings, so a changed type shows in the next name
        // without another SetOutput.
        batch.GetMediaOutput().SetSplitterType(n.type);
        EXPECT_STREQ(n.name, loop.GetEncodingFileName(n.index)) << n.type;
    }
}

TEST_F(MediaLoopsTest, AFileWithoutSlicesEndsTheSliceLoopAtOnce) {
    CMediaFile2 file;
    file.GetFilePath().SetFilePath("Z:\\in\\clip.avi");
    CTestSliceLoop loop;
    loop.SetMediaFile(&file);
    loop.SetOutput(&batch.GetMediaOutput());
    loop.SetSaveDir(&batch.GetFilePath());
    loop.AddListener(&recorder);
    EXPECT_FALSE(loop.Start());
    EXPECT_EQ(0, loop.job.creates);
    // The total time is zero here. A plain division would give 0 / 0, which is not a number and
    // would not compare equal to 0.
    EXPECT_EQ(0.0, loop.GetProgress());
    // The closing message is sent even though Start returns false, so a listener that waits for it
    // is not left hanging.
    EXPECT_EQ(std::vector<LONG>{439923}, recorder.messages);
}

// The track number counts from 0 while names shown to users count from 1: number 1 gives
// "track02.wav" and is reported as "Track 2".
CAudioCdTrack2* AddTrack(CTovrikData& cd, unsigned char number, double seconds, bool checked) {
    CAudioCdTrack2* track = new CAudioCdTrack2;
    track->SetTrackNumber(number);
    track->SetIsAudioTrack(true);
    // The length is stored in whole blocks and the cast cuts off a fraction, so the tests use
    // whole seconds to get exact totals.
    track->SetBlockCount(static_cast<ULONG>(seconds * CAudioCdTrack2::kBlocksPerSecond));
    track->SetChecked(checked);
    CString name;
    name.Format("track%02d.wav", number + 1);
    track->GetOutputFile().SetFilePath(name);
    cd.GetCd().GetTracks().Add(track);
    return track;
}

TEST_F(MediaLoopsTest, TheCdConversionSkipsUncheckedTracksThatThePlaybackPlays) {
    CTovrikData cd;
    cd.GetFilePath().SetFilePath("Z:\\music\\");
    AddTrack(cd, 0, 60, false);
    AddTrack(cd, 1, 120, true);
    AddTrack(cd, 2, 30, false);
    AddTrack(cd, 3, 90, true);

    CTestCdPlaybackLoop playback;
    playback.SetBatch(&cd);
    // Checked or not, all tracks count for playback: 60 + 120 + 30 + 90 = 300.
    EXPECT_DOUBLE_EQ(300.0, playback.CalculateTotalTime());
    ASSERT_TRUE(playback.Start());
    EXPECT_STREQ("Playing 1 out of 4 files...", playback.GetText());
    EndJob(playback.Administrator());
    EndJob(playback.Administrator());
    EXPECT_STREQ("Playing 3 out of 4 files...", playback.GetText());
    EndJob(playback.Administrator());
    EndJob(playback.Administrator());
    // It starts again at the first track.
    EXPECT_STREQ("Playing 1 out of 4 files...", playback.GetText());
    // Four tracks and the first one again make five jobs.
    EXPECT_EQ(5, playback.job.creates);
    // Playback went back to the first track instead of ending, so it has to be stopped explicitly.
    playback.Cancel();

    CTestCdConversionLoop conversion;
    conversion.SetBatch(&cd);
    conversion.AddListener(&recorder);
    // The conversion counts checked tracks only: 120 + 90 = 210.
    EXPECT_DOUBLE_EQ(210.0, conversion.CalculateTotalTime());
    ASSERT_TRUE(conversion.Start());
    EXPECT_STREQ("Converting 1 out of 2 tracks...", conversion.GetText());
    // The text says 1 out of 2 because it counts checked tracks, while the index 1 is the place on
    // the disc: the unchecked track 0 was passed over.
    EXPECT_EQ(kStatusConverting, cd.GetCd().GetTrack(1)->GetStatus());
    EndJob(conversion.Administrator());
    EXPECT_STREQ("Converting 2 out of 2 tracks...", conversion.GetText());
    // Track 2's 120 seconds are done and the running track adds nothing yet, as its fake reports
    // no progress of its own.
    EXPECT_DOUBLE_EQ(120.0 / 210.0, conversion.GetProgress());
    // The last track fails on an error: one report names it.
    std::string report;
    CTestDialogScript script;
    script.Then(S::MessageBoxTitle(), [&](HWND box) {
        report = S::StaticTexts(box);
        S::Press(box, IDOK);
    });
    conversion.Administrator()->SetErrorText("Unable to start the task. Error code 80004005.");
    EndJob(conversion.Administrator());
    EXPECT_EQ(1u, script.Done());
    EXPECT_NE(std::string::npos, report.find("The following tracks are not converted:"));
    EXPECT_NE(std::string::npos, report.find("Track 4 (Unable to start the task. Error code 80004005.)"));
    EXPECT_EQ(std::string::npos, report.find("Track 2"));
    // An unchecked track is never touched, so it stays ready rather than canceled.
    EXPECT_EQ(kStatusReady, cd.GetCd().GetTrack(0)->GetStatus());
    EXPECT_EQ(kStatusConverted, cd.GetCd().GetTrack(1)->GetStatus());
    EXPECT_EQ(kStatusError, cd.GetCd().GetTrack(3)->GetStatus());
    // The folder and the track's name; the policy stays "ask".
    EXPECT_EQ((std::vector<std::string>{"Z:\\music\\track02.wav", "Z:\\music\\track04.wav"}),
              conversion.job.savePaths);
    EXPECT_EQ(kFileReplaceAsk, conversion.GetSaveFile().GetFileReplace());
    EXPECT_EQ((std::vector<LONG>{439922, 439924, 439922, 439924, 439923}), recorder.messages);
}

TEST_F(MediaLoopsTest, CancelOfTheCdConversionMarksOnlyTheCheckedTracksFromTheCurrentOne) {
    CTovrikData cd;
    cd.GetFilePath().SetFilePath("Z:\\music\\");
    AddTrack(cd, 0, 60, true);
    AddTrack(cd, 1, 60, false);
    AddTrack(cd, 2, 60, true);
    AddTrack(cd, 3, 60, false);
    AddTrack(cd, 4, 60, true);
    CTestCdConversionLoop conversion;
    conversion.SetBatch(&cd);
    ASSERT_TRUE(conversion.Start());
    EXPECT_STREQ("Converting 1 out of 3 tracks...", conversion.GetText());
    EndJob(conversion.Administrator());
    // Index 1 is unchecked, so the end of track 0 leads straight to index 2, the second of three
    // checked tracks.
    EXPECT_EQ(cd.GetCd().GetTrack(2), conversion.GetCurrentTrack());
    EXPECT_STREQ("Converting 2 out of 3 tracks...", conversion.GetText());
    EXPECT_DOUBLE_EQ(60.0 / 180.0, conversion.GetProgress());
    conversion.Cancel();
    std::vector<EProcessStatus> statuses;
    for (int i = 0; i < cd.GetCd().GetTrackCount(); ++i)
        statuses.push_back(cd.GetCd().GetTrack(i)->GetStatus());
    // From the current track on, indexes 2 and 4 are canceled; 1 and 3 were never part of the run
    // and stay ready, and the finished track 0 keeps its result.
    EXPECT_EQ((std::vector<EProcessStatus>{kStatusConverted, kStatusReady, kStatusCanceled, kStatusReady,
                                           kStatusCanceled}),
              statuses);
    // Canceled tracks are not failures, so there is nothing to report.
    EXPECT_EQ(0, conversion.GetFailedCount());
    EXPECT_TRUE(conversion.BuildReport().IsEmpty());
}

TEST_F(MediaLoopsTest, ACdWithoutCheckedTracksEndsAtOnceWithoutAMessage) {
    CTovrikData cd;
    cd.GetFilePath().SetFilePath("Z:\\music\\");
    AddTrack(cd, 0, 60, false);
    CTestCdConversionLoop conversion;
    conversion.SetBatch(&cd);
    conversion.AddListener(&recorder);
    // No dialog script is set up here, since a run with nothing to do should end without opening a
    // box.
    EXPECT_FALSE(conversion.Start());
    EXPECT_EQ(0, conversion.job.creates);
    EXPECT_EQ(std::vector<LONG>{439923}, recorder.messages);
    EXPECT_EQ(0.0, conversion.GetProgress());
}

} // namespace
