// The list controls over media lists, slide shows and audio CDs: their
// columns and cell texts, what adding and removing does to the list, and
// the CD tracks' check boxes.
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/CAudioCdTrackListControl.h"
#include "encodingui/conversion/lists/CImageFileListControl.h"
#include "encodingui/conversion/lists/CMediaFileListControl.h"
#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CMediaList2.h"
#include "mediadata/CSlideShow2.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
// Kept after GoogleTest, whose standard headers must precede the Windows min and max macros.
#include "commonfilters/writers/tests/ShellProbe.h"

#include <string>
#include <vector>

#include <shlobj.h>

namespace {

// Puts one list control of type List into a real, visible popup, so that tests can read headings
// and cells through the window handle as a user would see them. The list is a child of the parent
// window, so both constructor and destructor keep to that order: parent first when creating, list
// first when destroying.
template <class List> class ListWindow {
public:
    explicit ListWindow(DWORD style = 0) {
        parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Lists",
                        WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER | style, CRect(0, 0, 880, 280), &parent,
                    100);
        // The tests read the headings straight after construction, before any SetObject, so the
        // columns have to exist by the end of this constructor.
        list.Refresh();
    }
    ~ListWindow() {
        // Each test declares its window before the object it shows, so that object has already
        // been destroyed by the time this runs.
        list.SetObject(nullptr);
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    HWND Hwnd() const { return list.GetSafeHwnd(); }
    // Takes the number of cells from the header control, so comparing a row also checks the column
    // count: a list with eight headings gives eight strings, blank cells included.
    std::vector<std::string> Row(int row) const {
        std::vector<std::string> cells;
        for (size_t column = 0; column < CTestDialogScript::Headers(Hwnd()).size(); ++column)
            cells.push_back(CTestDialogScript::Cell(Hwnd(), row, static_cast<int>(column)));
        return cells;
    }
    // Reads one cell from every row, top to bottom. Comparing the result therefore checks row
    // count and order as well as text, and a list without rows gives an empty vector.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < CTestDialogScript::RowCount(Hwnd()); ++row)
            cells.push_back(CTestDialogScript::Cell(Hwnd(), row, column));
        return cells;
    }
    CWnd parent;
    List list;
};

class ListControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
};

// Builds a file on the heap that the tests hand on to a media list and don't delete themselves. A
// null video or audio pointer stands for a file without that kind of track. Each file gets the
// same 61.5, which is why one Duration text can be expected in all rows.
CMediaFile2* NewFile(const char* path, const STestVideo* video, const STestAudio* audio,
                     EProcessStatus status = kStatusReady) {
    CMediaFile2* file = new CMediaFile2;
    UTestMediaFiles::Fill(*file, path, 61.5, video, audio);
    file->SetStatus(status);
    return file;
}

// Tells when the objects it watches are destroyed.
class CDeathWatch : public CListener {
public:
    int deaths = 0;
    // Counts the death and still passes the message on, so the base class handles it as for any
    // other listener. One watch may listen to several objects; deaths is then their total.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == kMessageBroadcasterDied)
            ++deaths;
        return CListener::ListenToMessage(message, p, q);
    }
};

// The four files cover the cases of the Channel cell: 1 gives Mono, 2 gives Stereo, another count
// such as 6 is shown as a number, and a file without audio gives N/A in all three format columns.
TEST_F(ListControlsTest, AnAudioBatchShowsTheFirstAudioTracksFormat) {
    ListWindow<CAudioMediaFileListControl> window;
    EXPECT_EQ((std::vector<std::string>{"Convert from", "Convert to", "Duration", "Sample Rate", "Channel",
                                        "Bits/Sample", "Estimated Size", "Status"}),
              CTestDialogScript::Headers(window.Hwnd()));
    const STestAudio mono = {22050, 1, 8};
    const STestAudio stereo = {44100, 2, 16};
    const STestAudio surround = {48000, 6, 24};
    CMediaList2 files;
    files.AddFile(NewFile("Z:\\music\\speech.wav", nullptr, &mono));
    files.AddFile(NewFile("Z:\\music\\song.mp3", nullptr, &stereo, kStatusConverted));
    files.AddFile(NewFile("Z:\\music\\film.ac3", nullptr, &surround, kStatusError));
    files.AddFile(NewFile("Z:\\music\\silent.avi", nullptr, nullptr, kStatusCanceled));
    // Only this file gets an output path and an estimated size; the other rows show that both
    // cells stay blank until they are set.
    files.GetFile(1)->GetOutputFile().SetFilePath("Z:\\out\\song.wav");
    files.GetFile(1)->SetEstimatedSize(10851);
    window.list.SetObject(&files);

    // The wording of the duration is not under test, so it is read from the first row and expected
    // in the others. The check that it isn't empty keeps blank cells from passing.
    std::string duration = CTestDialogScript::Cell(window.Hwnd(), 0, 2);
    EXPECT_FALSE(duration.empty());
    EXPECT_EQ((std::vector<std::string>{"speech.wav", "", duration, "22050", "Mono", "8 bits", "", "Ready"}),
              window.Row(0));
    EXPECT_EQ((std::vector<std::string>{"song.mp3", "song.wav", duration, "44100", "Stereo", "16 bits",
                                        "10851 KB", "Converted"}),
              window.Row(1));
    EXPECT_EQ((std::vector<std::string>{"film.ac3", "", duration, "48000", "6", "24 bits", "", "Error"}),
              window.Row(2));
    EXPECT_EQ((std::vector<std::string>{"silent.avi", "", duration, "N/A", "N/A", "N/A", "", "Canceled"}),
              window.Row(3));
    // With true as the last argument the text is the full path, where the cell itself shows only
    // the file name.
    EXPECT_STREQ("Z:\\music\\song.mp3", window.list.GetObjectText(files.GetFile(1), 0, true));
    // The columns run from 0 to 7, so 8 is past the last one. "Error" is the control's answer to
    // an unknown column, not the status of this file, which is Converted.
    EXPECT_STREQ("Error", window.list.GetObjectText(files.GetFile(1), 8, false));

    // Remove Completed takes the converted file only.
    window.list.RemoveCompleted();
    EXPECT_EQ((std::vector<std::string>{"speech.wav", "film.ac3", "silent.avi"}), window.Column(0));
}

TEST_F(ListControlsTest, AVideoBatchShowsSizeFrameRateAndAudioRate) {
    ListWindow<CVideoMediaFileListControl> window;
    EXPECT_EQ((std::vector<std::string>{"Convert from", "Convert to", "Duration", "Size", "Frame Rate",
                                        "Audio", "Status"}),
              CTestDialogScript::Headers(window.Hwnd()));
    const STestVideo vga = {640, 480, 29.97, 4.0 / 3.0};
    // A frame rate of 0 means that the rate is unknown, and must show as N/A rather than as a
    // number.
    const STestVideo unknownRate = {320, 240, 0, 4.0 / 3.0};
    const STestAudio cd = {44100, 2, 16};
    CMediaList2 files;
    files.AddFile(NewFile("Z:\\video\\holiday.avi", &vga, &cd));
    files.AddFile(NewFile("Z:\\video\\mute.mov", &unknownRate, nullptr));
    files.AddFile(NewFile("Z:\\video\\tune.mp3", nullptr, &cd));
    files.GetFile(0)->GetOutputFile().SetFilePath("Z:\\out\\holiday.mp4");
    window.list.SetObject(&files);

    std::string duration = CTestDialogScript::Cell(window.Hwnd(), 0, 2);
    // Unlike the audio list, this one shows the whole output path under Convert to. The audio rate
    // is given in kilohertz with two decimals: 44100 becomes 44.10khz.
    EXPECT_EQ((std::vector<std::string>{"holiday.avi", "Z:\\out\\holiday.mp4", duration, "640x480", "29.97",
                                        "44.10khz", "Ready"}),
              window.Row(0));
    // A missing audio track reads None here, while missing video details read N/A, as the next row
    // shows.
    EXPECT_EQ((std::vector<std::string>{"mute.mov", "", duration, "320x240", "N/A", "None", "Ready"}),
              window.Row(1));
    EXPECT_EQ((std::vector<std::string>{"tune.mp3", "", duration, "N/A", "N/A", "44.10khz", "Ready"}),
              window.Row(2));
    // The icon depends on the tracks: the file with video gets the video image, the one with audio
    // alone the audio image.
    EXPECT_EQ(CMediaFileListControl::kVideoImage, window.list.GetObjectImage(files.GetFile(0)));
    EXPECT_EQ(CMediaFileListControl::kAudioImage, window.list.GetObjectImage(files.GetFile(2)));
}

TEST_F(ListControlsTest, VerifiedFilesJoinAMediaListAsTheyAreAndRemoveDeletesTheSelected) {
    ListWindow<CVideoMediaFileListControl> window;
    CMediaList2 files;
    window.list.SetObject(&files);
    const STestVideo vga = {640, 480, 25, 4.0 / 3.0};
    CMediaFile2* verified[] = {NewFile("Z:\\video\\a.avi", &vga, nullptr),
                               NewFile("Z:\\video\\b.avi", &vga, nullptr)};
    // Fills the verifier's result list by hand and then sends the message that announces finished
    // files, so the hand-over is tested without reading any file from disk.
    for (CMediaFile2* file : verified)
        window.list.GetVerifier().GetMediaList().Add(file);
    window.list.GetVerifier().Broadcast(CMediaFileVerifier::kMediaFilesVerified, &window.list.GetVerifier(),
                                        nullptr);
    ASSERT_EQ(2, files.GetFileCount());
    // Comparing pointers proves that the very same objects moved into the list instead of being
    // copied. The verifier's list must be empty afterwards, or two lists would hold the same
    // files.
    EXPECT_EQ(verified[0], files.GetFile(0));
    EXPECT_EQ(verified[1], files.GetFile(1));
    EXPECT_EQ(0, window.list.GetVerifier().GetMediaList().GetItemCount());

    CDeathWatch watch;
    verified[0]->AddListener(&watch);
    window.list.SelectChild(window.list.GetChildDisplay(0), true);
    EXPECT_EQ(verified[0], window.list.GetSelectedFile());
    window.list.Remove();
    // One death shows that Remove deletes the file object and doesn't merely take it out of the
    // list.
    EXPECT_EQ(1, watch.deaths);
    EXPECT_EQ((std::vector<std::string>{"b.avi"}), window.Column(0));
    window.list.Clear();
    EXPECT_EQ(0, files.GetFileCount());
}

TEST_F(ListControlsTest, ASlideShowListsItsPicturesAndDeletesTheRemovedSlides) {
    ListWindow<CImageFileListControl> window;
    EXPECT_EQ((std::vector<std::string>{"File", "Path"}), CTestDialogScript::Headers(window.Hwnd()));
    CSlideShow2 show;
    window.list.SetObject(&show);
    CDeathWatch watch;
    // One watch listens to all three slides, so its count can be followed from 0 through 1 after
    // Remove to 3 after Clear.
    for (const char* path : {"Z:\\pictures\\one.jpg", "Z:\\pictures\\two.gif", "Z:\\pictures\\three.bmp"}) {
        CSlideInfo2* slide = new CSlideInfo2;
        slide->GetImageFile().SetFilePath(path);
        slide->AddListener(&watch);
        window.list.GetVerifier().GetImageList().Add(slide);
    }
    window.list.GetVerifier().Broadcast(CImageFileVerifier::kImageFilesVerified, &window.list.GetVerifier(),
                                        nullptr);
    EXPECT_EQ((std::vector<std::string>{"one.jpg", "two.gif", "three.bmp"}), window.Column(0));
    // The Path column holds the folder alone, without the file name or a closing backslash.
    EXPECT_EQ((std::vector<std::string>{"Z:\\pictures", "Z:\\pictures", "Z:\\pictures"}), window.Column(1));
    EXPECT_EQ(0, window.list.GetVerifier().GetImageList().GetItemCount());

    window.list.SelectChild(window.list.GetChildDisplay(1), true);
    window.list.Remove();
    EXPECT_EQ(1, watch.deaths);
    EXPECT_EQ((std::vector<std::string>{"one.jpg", "three.bmp"}), window.Column(0));
    window.list.Clear();
    // Clear deletes the two slides that were left, which makes three deaths with the one removed
    // before.
    EXPECT_EQ(3, watch.deaths);
    EXPECT_EQ(0, show.GetSlideCount());
}

TEST_F(ListControlsTest, CdTracksAreNumberedFromOneAndTheirCheckBoxesFollowTheTracks) {
    ListWindow<CAudioCdTrackListControl> window;
    EXPECT_EQ((std::vector<std::string>{"Track", "Convert to", "Duration", "Estimated Size", "Status"}),
              CTestDialogScript::Headers(window.Hwnd()));
    CAudioCdReader2 reader;
    // Track numbers are stored from zero and shown from one with two digits: 2 reads "Track 03"
    // and 9 reads "Track 10". The numbers are out of order on purpose of the check: rows follow
    // the reader's order, not the track number.
    struct {
        unsigned char number;
        bool audio;
        const char* text;
    } tracks[] = {
        {2, false, "Track 03(Data)"}, {8, true, "Track 09"}, {9, true, "Track 10"}, {0, true, "Track 01"}};
    for (const auto& t : tracks) {
        CAudioCdTrack2* track = new CAudioCdTrack2;
        track->SetTrackNumber(t.number);
        track->SetIsAudioTrack(t.audio);
        // An audio CD plays 75 blocks a second, so 75 * 200 = 15000 blocks last 200 seconds.
        track->SetBlockCount(75 * 200);
        reader.AddTrack(track);
    }
    reader.GetTrack(1)->GetOutputFile().SetFilePath("Z:\\cd\\track09.wav");
    window.list.SetObject(&reader);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tracks[i].text, CTestDialogScript::Cell(window.Hwnd(), i, 0));
    EXPECT_EQ("track09.wav", CTestDialogScript::Cell(window.Hwnd(), 1, 1));
    EXPECT_FALSE(CTestDialogScript::Cell(window.Hwnd(), 1, 2).empty());
    EXPECT_EQ(CAudioCdTrackListControl::kDataImage, window.list.GetObjectImage(reader.GetTrack(0)));
    EXPECT_EQ(CAudioCdTrackListControl::kAudioImage, window.list.GetObjectImage(reader.GetTrack(1)));

    // The box follows the flag, and ticking the box sets the flag.
    reader.GetTrack(1)->SetChecked(true);
    // No messages are pumped between setting the flag and reading the box, so the control has to
    // update the box at once.
    EXPECT_TRUE(window.list.IsItemChecked(1));
    reader.GetTrack(1)->SetChecked(false);
    EXPECT_FALSE(window.list.IsItemChecked(1));
    window.list.CheckItem(2, true);
    EXPECT_TRUE(reader.GetTrack(2)->GetChecked());
    window.list.CheckItem(2, false);
    EXPECT_FALSE(reader.GetTrack(2)->GetChecked());

    // Selects the row through the native list state, as a click would, and expects GetSelectedFile
    // to find the track of that row.
    window.list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(reader.GetTrack(3), window.list.GetSelectedFile());
}

// A drop as the shell hands it over: ANSI names after a DROPFILES header.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // Room for the header, each name with its closing zero, and one more zero that ends the list.
    // The names "a" and "bc" need 2 + 3 + 1 = 6 bytes after the header.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    // GMEM_ZEROINIT supplies the final zero of the list, which the copying loop below never
    // writes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the first name from the start of the block, here right behind the
    // header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& path : paths) {
        lstrcpyA(names, path.c_str());
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    // By the shell's convention the receiver of the drop releases this memory with DragFinish.
    return static_cast<HDROP>(memory);
}

TEST_F(ListControlsTest, DroppedPicturesThatLoadBecomeSlidesOfTheirSize) {
    TestTempFolder folder;
    ASSERT_TRUE(
        ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x120 -frames:v 1", folder.Path("small.bmp")));
    ASSERT_TRUE(
        ShellProbe::MakeClip("-f lavfi -i testsrc=size=320x240 -frames:v 1", folder.Path("large.jpg")));
    // A text file with a picture's extension: only reading its content can tell that it is no
    // picture.
    HANDLE text = ::CreateFileA(folder.Path("letter.jpg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                0, nullptr);
    DWORD written = 0;
    ::WriteFile(text, "Dear all,", 9, &written, nullptr);
    ::CloseHandle(text);

    ListWindow<CImageFileListControl> window;
    CSlideShow2 show;
    window.list.SetObject(&show);
    // The bad file stands in the middle, so the test also shows that a refusal doesn't stop the
    // files after it.
    HDROP drop = MakeDrop({folder.Path("small.bmp"), folder.Path("letter.jpg"), folder.Path("large.jpg")});
    window.list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // Checking may still be running when SendMessage returns, so messages are pumped until the
    // verifier has finished.
    PumpUntil([&] { return !window.list.GetVerifier().IsChecking(); }, 20000);

    // A drop is taken in its order; the letter is no picture.
    EXPECT_EQ((std::vector<std::string>{"small.bmp", "large.jpg"}), window.Column(0));
    // An assertion, because the lines below fetch both slides and can't go on without them.
    ASSERT_EQ(2, show.GetSlideCount());
    EXPECT_EQ(160, show.GetSlide(0)->GetImageInfo().GetWidth());
    EXPECT_EQ(120, show.GetSlide(0)->GetImageInfo().GetHeight());
    EXPECT_EQ(320, show.GetSlide(1)->GetImageInfo().GetWidth());
    EXPECT_EQ(240, show.GetSlide(1)->GetImageInfo().GetHeight());
    EXPECT_EQ(0, window.list.GetVerifier().GetImageList().GetItemCount());
}

TEST_F(ListControlsTest, APictureDroppedWhileAddsDialogIsUpIsRefused) {
    TestTempFolder folder;
    for (const char* name : {"small.bmp", "other.bmp"})
        ASSERT_TRUE(ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x120 -frames:v 1", folder.Path(name)));
    ListWindow<CImageFileListControl> window;
    CSlideShow2 show;
    window.list.SetObject(&show);
    // The dialog is given the bare name small.bmp, which is looked up in the current directory.
    // The old directory is restored before the temporary folder goes away, since Windows won't
    // remove a directory that is in use as the current one.
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(folder.Path().c_str());
    bool dropDelivered = false;
    CTestDialogScript script;
    // The script has to be ready before Add, which doesn't return until its dialog has closed.
    script.ThenDropAndOpen("Open File", window.Hwnd(), MakeDrop({folder.Path("other.bmp")}), "small.bmp",
                           dropDelivered);
    window.list.Add();
    ::SetCurrentDirectoryA(previous);
    EXPECT_EQ(2u, script.Done());
    // Without this check the missing picture could simply mean that the drop never arrived.
    EXPECT_TRUE(dropDelivered);
    PumpUntil([&] { return !window.list.GetVerifier().IsChecking(); }, 20000);
    // other.bmp is as good a picture as small.bmp, so its absence comes from the moment of the
    // drop and not from its content.
    EXPECT_EQ((std::vector<std::string>{"small.bmp"}), window.Column(0));
}

} // namespace
