/*
 * Checks how a CQuilloVideoData is saved as XML, read back, refused, validated and copied. The
 * helpers pass the text through real files in a temporary folder: SaveText returns the bytes a
 * save left on disk, LoadText feeds bytes to a load, and Fixture supplies the stored text that a
 * save is held against. The object id and the sequence counter are static and outlive a test, so a
 * test whose expected text or result depends on them sets them before it saves or loads.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/CPropertyList.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CQuilloVideoData.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

#include <memory>
#include <string>

namespace {

// Wine maps drive Z: to the Unix root, so an absolute Unix directory becomes a Windows path by
// putting the drive in front and turning the slashes: "/src/fixtures" with "EmptyData.xml" gives
// "Z:\src\fixtures\EmptyData.xml". MEDIADATA_FIXTURES_DIR therefore has to be absolute.
std::string FixturePath(const char* name) {
    std::string path = std::string("Z:") + MEDIADATA_FIXTURES_DIR + "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Returns false when the file cannot be opened, with the text already emptied, so a caller that
// ignores the result sees an empty string and not older contents. The bytes are taken raw: line
// ends stay \r\n, which the comparisons with the fixtures rely on.
bool ReadBytes(const std::string& path, std::string& text) {
    text.clear();
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD read = 0;
    // ReadFile succeeds with a count of zero at the end of the file, so the count has to be tested
    // along with the result or the loop would not end.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read != 0)
        text.append(buffer, read);
    CloseHandle(file);
    return true;
}

// CREATE_ALWAYS empties a file that is already there, so a short text written over a longer one
// leaves no tail. That matters because LoadText uses the same file name for each load of a test.
void WriteBytes(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Saves under the same root key that LoadText reads, "Settings". When no file results, the
// returned text is empty; a caller that must tell a failed save from an odd text passes written.
std::string SaveText(CPersistObject& object, const TestTempFolder& folder, bool* written = nullptr) {
    std::string path = folder.Path("saved.xml");
    // Removes what an earlier call left, so the bytes read below can only come from this save.
    DeleteFileA(path.c_str());
    bool ok;
    {
        CXmlPersistStorage storage("Settings", path.c_str());
        object.Save("Settings", storage);
        // Asked while the storage still exists and straight after Save, so the flag tells whether
        // the save itself put the file in place. The storage is then destroyed before the file is
        // read.
        ok = storage.IsWritten();
    }
    if (written)
        *written = ok;
    std::string text;
    ReadBytes(path, text);
    return text;
}

// Uses a file of its own and not saved.xml, so loading does not disturb the result of the last
// save in the same folder.
void LoadText(CQuilloVideoData& document, const std::string& text, const TestTempFolder& folder) {
    std::string path = folder.Path("load.xml");
    WriteBytes(path, text);
    CXmlReaderPersistStorage storage("Settings", path.c_str());
    document.Load("Settings", storage);
}

// The fixture's bytes; a missing fixture is written from what the test
// produced, to be checked by eye and committed, and the test fails.
std::string Fixture(const char* name, const std::string& produced) {
    std::string text;
    if (!ReadBytes(FixturePath(name), text)) {
        WriteBytes(FixturePath(name), produced);
        ADD_FAILURE() << "fixture " << name << " was missing and has been written";
        // ADD_FAILURE does not leave the test, so the caller's other checks still run on the
        // produced text. The comparison with the fixture then passes trivially, and the failure
        // recorded above is what marks the test.
        return produced;
    }
    return text;
}

// Changes the first occurrence and leaves later ones alone. The assertion returns from this
// function only: when the text is not found the test is marked as failed, but the caller goes on
// with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    text.replace(at, from.size(), to);
}

GUID Guid(const char* text) { return UGuidUtils::GuidFromString(text); }

CVideoTrack* FullVideoTrack() {
    CVideoTrack* track = new CVideoTrack;
    // The first group of the subtype is the same number as the fourcc set next, which is how
    // DirectShow forms a subtype from a four-character code. FullAudioTrack follows the same
    // pattern with 0x55. Keep the two in step when changing one.
    track->SetSubtype(Guid("44495658-0000-0010-8000-00AA00389B71"));
    track->SetFourcc(0x44495658);
    track->SetUncompressed(true);
    track->SetDecoder(Guid("64697678-0000-0010-8000-00AA00389B71"));
    track->SetDecoder2(Guid("04FE9017-F873-410E-871E-AB91661A4EF7"));
    track->GetVideoInfo().SetWidth(720);
    track->GetVideoInfo().SetHeight(480);
    track->GetVideoInfo().SetFrameRate(29.97);
    // Ratios that loading does not snap, so that a reloaded track saves
    // the same texts.
    track->GetAspectRatio().SetOriginal(2.35);
    track->SetCropLeft(8);
    track->SetCropTop(4);
    track->SetCropRight(712);
    track->SetCropBottom(476);
    track->GetAspectRatio().SetOutput(1.5);
    // Set after both ratios and kept because they differ, 2.35 against 1.5. Equal ratios would
    // turn the scaling into stretch, and the one-item test looks for <scaling>2</scaling>.
    track->GetAspectRatio().SetScaling(CAspectRatioInfo2::kLetterbox);
    return track;
}

CAudioTrack* FullAudioTrack() {
    CAudioTrack* track = new CAudioTrack;
    track->SetSubtype(Guid("00000055-0000-0010-8000-00AA00389B71"));
    track->SetFourcc(0x55);
    track->SetUncompressed(true);
    track->SetDecoder(Guid("38BE3000-DBF4-11D0-860E-00A024CFEF6D"));
    track->SetDecoder2(Guid("6A08CF80-0E18-11CF-A24D-0020AFD79767"));
    track->GetAudioInfo().SetSampleRate(44100);
    track->GetAudioInfo().SetChannel(2);
    track->GetAudioInfo().SetBitsPerSample(16);
    return track;
}

// An item that gives every key of the document a value that is written.
CMediaConversionData* FullItem() {
    // The values here are tied to the tag list of the one-item test and to OneItemData.xml, so a
    // change to one of them has to be made in those places too.
    CMediaConversionData* item = new CMediaConversionData;
    CMediaOutput2& output = item->GetMediaOutput();
    output.SetSplitterType(kSplitterPspMpeg4);
    output.SetTvType(CVideoOutput2::kTvNtsc);
    CVideoOutput2& video = output.GetVideoOutput();
    // Grey scale switches pass-through off: the video shows the one, the
    // audio the other.
    video.SetDisplayName("MPEG-4 Video Improved");
    // The display name and this number are stored one after the other under the same tag, encoder.
    // The one-item test looks for the two lines as a pair, which also fixes their order.
    video.SetEncoderControl(2);
    video.SetBitrate(768000);
    video.SetQuality(80);
    video.SetComplexity(3);
    video.GetVideoInfo().SetWidth(480);
    video.GetVideoInfo().SetHeight(272);
    video.GetVideoInfo().SetFrameRate(29.97);
    video.SetKeepSize(true);
    video.SetKeepFrameRate(true);
    video.SetRegulateTimecode(true);
    video.SetGreyScale(true);
    video.SetVideoMode(CVideoOutput2::kVideoModeSharp);
    video.SetKeyFrame(250);
    video.SetLatency(5);
    // The zero in the middle matters: a block handled as a C string would end after two bytes,
    // while the test expects a size of 4 after loading.
    const unsigned char block[] = {0x01, 0xAB, 0x00, 0xFF};
    video.SetSettings(block, sizeof block);
    CAudioOutput2& audio = output.GetAudioOutput();
    audio.SetRemux(true);
    audio.SetDisplayName("AAC Audio");
    audio.SetBitrate(128000);
    audio.SetQuality(70);
    audio.SetComplexity(1);
    audio.GetAudioInfo().SetSampleRate(48000);
    audio.GetAudioInfo().SetChannel(2);
    audio.GetAudioInfo().SetBitsPerSample(16);
    audio.SetAutoSettings(true);
    audio.SetAudioMode(CAudioOutput2::kAudioModeVoice);
    output.GetWmOutput().SetVersion(9);
    output.GetWmOutput().SetProfile("Windows Media Video 9 for Color Pocket PCs (225 Kbps)");
    output.GetRealOutput().SetProfile("Video 56k");
    CSnapshotOutput& snap = output.GetSnapshotOutput();
    snap.SetFrameCapture(CSnapshotOutput::kCaptureOneFrame);
    snap.SetImageType(CSnapshotOutput::kImageJpeg);
    // Numbers with a fraction are written with six decimals, so this becomes
    // <time>0.500000</time>, just as 29.97 becomes 29.970000.
    snap.SetCapturePosition(0.5);
    snap.SetResize(true);
    snap.SetWidth(160);
    snap.SetHeight(120);
    output.SetLoop(true);

    item->GetFilePath().SetFilePath("Z:\\psp\\M4V12344.MP4");
    item->GetFilePath().SetFileReplace(kFileReplaceRename);
    // The password is left out: its protected form differs on every save.
    CFtpInfo2& ftp = item->GetFtp();
    ftp.SetServer("ftp.example.org");
    ftp.SetUserName("quillo");
    ftp.SetPort(2121);
    ftp.SetPassive(true);
    ftp.SetPath1("/psp/a.mp4");
    ftp.SetPath2("/psp/b.mp4");
    ftp.SetPath3("/psp/c.mp4");
    // Holds the characters that XML must escape. The file has to show &amp;, &lt; and &gt;, and
    // loading has to turn them back into this very text.
    ftp.SetPath4("/psp/Tom & Jerry <2>.mp4");

    CMediaFile2& input = item->GetInput();
    input.SetEstimatedSize(1234567);
    input.SetStatus(kStatusConverted);
    // Each kind gets a filled track and a plain one, so that index 1, selected further down, names
    // a track that exists. The tracks are added before the selections are made.
    input.AddVideoTrack(FullVideoTrack());
    input.AddVideoTrack(new CVideoTrack);
    input.AddAudioTrack(FullAudioTrack());
    input.AddAudioTrack(new CAudioTrack);
    CSubtitleTrack* subtitle = new CSubtitleTrack;
    subtitle->SetFourcc(0x74787374);
    input.AddSubtitleTrack(subtitle);
    input.AddSubtitleTrack(new CSubtitleTrack);
    input.SetSelectVideo(1);
    input.SetSelectAudio(1);
    input.SetShowSubtitle(true);
    input.SetSelectSubtitle(1);
    input.SetFileSourceId(Guid("E436EBB5-524F-11CE-9F53-0020AF0BA770"));
    // The index counts from 0, while the stored tags count from 1: index 3 is the one behind
    // <splitter_4>.
    input.SetSplitterId(Guid("1B544C20-FD0B-11CE-8C63-00AA0044B51E"), 0);
    input.SetSplitterId(Guid("336475D0-942A-11CE-A870-00AA002FEAB5"), 1);
    input.SetSplitterId(Guid("D51BD5A1-7548-11CF-A520-0080C77EF58A"), 2);
    input.SetSplitterId(Guid("F9D8D64E-A144-47DC-8EE0-F53498372C29"), 3);
    input.SetChainSplitter(true);
    input.SetDuration(95.5);
    input.GetFilePath().SetFilePath("Z:\\clips\\holiday.avi");
    input.GetOutputFile().SetFilePath("Z:\\psp\\MP_ROOT\\100MNV01\\M4V12344.MP4");
    // The first call makes one slice from 0 to 95.5 and the second cuts it at 30. Removing at 35
    // drops the slice that holds that time, 30 to 95.5, and the last call adds 40 to 95.5. What is
    // left is 0 to 30 and 40 to 95.5, or 30 + 55.5 = 85.5 seconds, the conversion duration
    // expected after loading.
    input.AddSliceAtTime(0, 95.5);
    input.AddSliceAtTime(30, 95.5);
    input.RemoveSliceAtTime(35);
    input.AddSliceAtTime(40, 95.5);
    // Needs the slices in their final form, as it links the first one, 0 to 30, to the one that
    // starts at 40.
    input.GetSliceAt(0)->SetLinkNext(true);
    return item;
}

} // namespace

// Compares byte for byte in both directions: the new document must save as the fixture, and a
// document loaded from the fixture must save as the same bytes again.
TEST(CQuilloVideoData, TheEmptyDocumentIsWrittenAsItsFixture) {
    TestTempFolder folder;
    // Both counters are set before the document is built, so that the text does not depend on
    // which tests ran earlier in the same process.
    CPersistObject::sObjectId = 1;
    CPspConversion::sSequence = 10000;
    CQuilloVideoData document;
    std::string text = SaveText(document, folder);
    std::string fixture = Fixture("EmptyData.xml", text);
    EXPECT_EQ(fixture, text);
    EXPECT_EQ(std::string::npos, text.find("<count>")) << "an empty list writes no count";
    EXPECT_NE(std::string::npos, text.find("<play_list>Quillo Video</play_list>\r\n"));

    CQuilloVideoData loaded;
    // A new document already has "Quillo Video" here. Starting from another name shows that the
    // value was read from the file and was not simply the default left in place.
    loaded.GetiPod().SetPlayList("Other");
    LoadText(loaded, fixture, folder);
    EXPECT_FALSE(loaded.WasLoadRefused());
    EXPECT_EQ(0, loaded.GetConversionList().GetFileCount());
    EXPECT_STREQ("Quillo Video", loaded.GetiPod().GetPlayList());
    EXPECT_EQ(fixture, SaveText(loaded, folder));
}

// Follows one filled item through a save, a comparison with the fixture, a load and a second save.
// The password is tested separately at the end, on the original document.
TEST(CQuilloVideoData, AOneItemDocumentCarriesEveryKeyAndReadsBack) {
    TestTempFolder folder;
    CPersistObject::sObjectId = 100;
    // The value that has to turn up as <sequence>12345</sequence>. It is still the current counter
    // when the file is loaded, so the load leaves it as it is.
    CPspConversion::sSequence = 12345;
    CQuilloVideoData document;
    // Given without a closing backslash; the path object adds one, which is why the loaded
    // document is expected to answer "Z:\psp\".
    document.GetFilePath().SetFilePath("Z:\\psp");
    document.GetFilePath().SetFileReplace(kFileReplaceOverwrite);
    document.GetFilePath().SetSameDirectory(true);
    document.GetConversionList().AddFile(FullItem());
    CMediaFile2& input = document.GetConversionList().GetFile(0)->GetInput();
    // Stops the test before the slices are indexed if FullItem's cuts did not leave two of them.
    ASSERT_EQ(2, input.GetSliceCount());
    EXPECT_EQ(30, input.GetSliceAt(0)->GetEnd());
    EXPECT_TRUE(input.GetSliceAt(0)->GetLinkNext());
    EXPECT_EQ(40, input.GetSliceAt(1)->GetStart());
    std::string text = SaveText(document, folder);
    std::string fixture = Fixture("OneItemData.xml", text);
    EXPECT_EQ(fixture, text);

    // Every element of the layout is there, spelled as stored.
    const char* tags[] = {"<conversion_list>",
                          "<files>",
                          "<count>1</count>",
                          "<type_0>1835230324</type_0>",
                          "<item_0>",
                          "<output>",
                          "<wants_video>1</wants_video>",
                          "<tv>1</tv>",
                          "<video>",
                          "<remux>1</remux>",
                          "<encoder>MPEG-4 Video Improved</encoder>\r\n<encoder>2</encoder>",
                          "<frame_rate>29.970000</frame_rate>",
                          "<regulate_timecode>1</regulate_timecode>",
                          "<latency>5</latency>",
                          "<settings>",
                          "<audio_mode>1</audio_mode>",
                          "<wm>",
                          "<real>",
                          "<snap>",
                          "<time>0.500000</time>",
                          "<loop>1</loop>",
                          "<file>",
                          "<replace>2</replace>",
                          "<ftp>",
                          "<port>2121</port>",
                          "<path_4>/psp/Tom &amp; Jerry &lt;2&gt;.mp4</path_4>",
                          "<input>",
                          "<estimate>1234567</estimate>",
                          "<status>2</status>",
                          "<video_tracks>",
                          "<type_0>1987342955</type_0>",
                          "<type_0>1635021419</type_0>",
                          "<grey_scale>1</grey_scale>",
                          "<audio_tracks>",
                          "<subtitle_tracks>",
                          "<type_0>1937011307</type_0>",
                          "<decoder_2>",
                          "<aspect_ratio>",
                          "<scaling>2</scaling>",
                          "<crop_bottom>476</crop_bottom>",
                          "<select_video>1</select_video>",
                          "<show_subtitle>1</show_subtitle>",
                          "<select_subtitle>1</select_subtitle>",
                          "<file_source>E436EBB5-524F-11CE-9F53-0020AF0BA770</file_source>",
                          "<splitter_4>",
                          "<chain_splitter>1</chain_splitter>",
                          "<duration>95.500000</duration>",
                          "<path>Z:\\clips\\holiday.avi</path>",
                          "<slices>",
                          "<type_1>1936483445</type_1>",
                          "<link_next>1</link_next>",
                          "<location>",
                          "<same_dir>1</same_dir>",
                          "<ipod>",
                          "<add_to_itunes>1</add_to_itunes>",
                          "<psp>",
                          "<sequence>12345</sequence>"};
    // Searches the fixture and not the new text. A fixture that was just written from wrong output
    // equals that output, so the comparison above would pass; this list still reports the missing
    // tag.
    for (const char* tag : tags)
        EXPECT_NE(std::string::npos, fixture.find(tag)) << tag;
    EXPECT_EQ(std::string::npos, fixture.find("\n\n"));
    EXPECT_EQ(std::string::npos, fixture.find("<password>")) << "an empty text is not written";

    CQuilloVideoData loaded;
    LoadText(loaded, fixture, folder);
    ASSERT_EQ(1, loaded.GetConversionList().GetFileCount());
    CMediaConversionData* item = loaded.GetConversionList().GetFile(0);
    EXPECT_STREQ("Z:\\clips\\holiday.avi", item->GetInput().GetFilePath().GetFilePath());
    EXPECT_STREQ("/psp/Tom & Jerry <2>.mp4", item->GetFtp().GetPath4());
    EXPECT_EQ(2, item->GetInput().GetSliceCount());
    EXPECT_EQ(85.5, item->GetInput().GetConversionDuration());
    EXPECT_EQ(4u, item->GetMediaOutput().GetVideoOutput().GetSettings().GetSize());
    EXPECT_STREQ("Z:\\psp\\", loaded.GetFilePath().GetFilePath());
    EXPECT_EQ(12345, CPspConversion::sSequence);
    // Catches what the single checks above do not name: a key that is saved but not loaded would
    // change the second text.
    EXPECT_EQ(fixture, SaveText(loaded, folder));

    // The password, kept out of the fixture: its protected form is new on
    // every save and bound to the user.
    document.GetConversionList().GetFile(0)->GetFtp().SetPassword("s3cret");
    std::string withPassword = SaveText(document, folder);
    size_t at = withPassword.find("<password>");
    ASSERT_NE(std::string::npos, at);
    // Fixes the place of the password before the port. The position has been asserted to exist, so
    // this compares two real offsets when the port is there.
    EXPECT_LT(at, withPassword.find("<port>2121</port>"));
    EXPECT_EQ(std::string::npos, withPassword.find("s3cret"));
    // The load runs as the same user that saved, which the protection requires, and has to give
    // the plain password back.
    CQuilloVideoData reloaded;
    LoadText(reloaded, withPassword, folder);
    ASSERT_EQ(1, reloaded.GetConversionList().GetFileCount());
    EXPECT_STREQ("s3cret", reloaded.GetConversionList().GetFile(0)->GetFtp().GetPassword());
}

// Saves three items and changes the stored type of the middle one. The loader must drop that item
// alone and go on reading, so the first and third remain and move up to indexes 0 and 1.
TEST(CQuilloVideoData, ItemsOfUnknownOrForeignTypesAreSkipped) {
    TestTempFolder folder;
    CQuilloVideoData document;
    const char* paths[] = {"Z:\\a.avi", "Z:\\b.avi", "Z:\\c.avi"};
    for (const char* path : paths) {
        CMediaConversionData* item = new CMediaConversionData;
        item->GetInput().GetFilePath().SetFilePath(path);
        document.GetConversionList().AddFile(item);
    }
    std::string text = SaveText(document, folder);
    const struct {
        // The label is printed when a case fails, as the two cases take different ways to the same
        // result: one number creates no object, the other names a class that does not belong in
        // the list.
        const char* what;
        LONG type;
    } cases[] = {{"a type no class registered", 0x7A7A7A7A}, {"a registered class of another kind", 'mfl2'}};
    for (const auto& c : cases) {
        std::string changed = text;
        // Types are stored as decimal numbers, so the code is put in through std::to_string. The
        // search includes the tag type_1, which leaves the items at 0 and 2 untouched.
        Replace(changed, "<type_1>1835230324</type_1>", "<type_1>" + std::to_string(c.type) + "</type_1>");
        CQuilloVideoData loaded;
        LoadText(loaded, changed, folder);
        // Has to be an assertion, since the checks that follow index the list up to 1.
        ASSERT_EQ(2, loaded.GetConversionList().GetFileCount()) << c.what;
        EXPECT_STREQ("Z:\\a.avi",
                     loaded.GetConversionList().GetFile(0)->GetInput().GetFilePath().GetFilePath());
        EXPECT_STREQ("Z:\\c.avi",
                     loaded.GetConversionList().GetFile(1)->GetInput().GetFilePath().GetFilePath());
    }
}

// Loading takes the larger of the stored and the current sequence. With 12000 in the file, a
// counter of 11111 rises to 12000 and one of 13000 stays. A file without the psp record leaves
// 11111 alone and is still accepted.
TEST(CQuilloVideoData, TheCounterOnlyMovesForward) {
    TestTempFolder folder;
    CPspConversion::sSequence = 12000;
    CQuilloVideoData document;
    std::string text = SaveText(document, folder);
    std::string withoutPsp = text;
    size_t from = withoutPsp.find("<psp>"), to = withoutPsp.find("</psp>\r\n");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    // The 8 is the length of "</psp>\r\n", six characters and the line end, so the record goes
    // together with its closing line.
    withoutPsp.erase(from, to + 8 - from);

    const struct {
        const std::string* file;
        unsigned short before, after;
    } cases[] = {{&withoutPsp, 11111, 11111}, {&text, 11111, 12000}, {&text, 13000, 13000}};
    for (const auto& c : cases) {
        // The counter is static and the previous case may have raised it, so each case sets its
        // own start just before loading.
        CPspConversion::sSequence = c.before;
        CQuilloVideoData loaded;
        LoadText(loaded, *c.file, folder);
        EXPECT_FALSE(loaded.WasLoadRefused());
        EXPECT_EQ(c.after, CPspConversion::sSequence) << c.before;
    }
}

// A refused load must be free of side effects: same item, same path, no broadcast, and
// WasLoadRefused as the sign. The last part shows that a refusal does not stick.
TEST(CQuilloVideoData, AFileOfAnotherKindLeavesTheDocumentAlone) {
    TestTempFolder folder;
    CQuilloVideoData document;
    CMediaConversionData* item = new CMediaConversionData;
    item->GetInput().GetFilePath().SetFilePath("Z:\\kept.avi");
    document.GetConversionList().AddFile(item);
    document.GetFilePath().SetFilePath("Z:\\psp");
    // Attached after the document has been filled, so it hears the loads and not the setup.
    CodeRecorder recorder(document);

    CPropertyList other;
    // The property is named like a key of the document itself, the one stored as conversion_list,
    // but holds a plain text where the document keeps a list.
    other.AddProperty("conversion list", "no");
    std::string otherText = SaveText(other, folder);
    LoadText(document, otherText, folder);
    EXPECT_TRUE(document.WasLoadRefused());
    ASSERT_EQ(1, document.GetConversionList().GetFileCount());
    // Compares pointers: the item has to be the very same object, not an equal one built anew by
    // the load.
    EXPECT_EQ(item, document.GetConversionList().GetFile(0));
    EXPECT_STREQ("Z:\\psp\\", document.GetFilePath().GetFilePath());
    EXPECT_TRUE(recorder.codes.empty());

    // Nothing was written under this name. A storage without a file behind it is refused in the
    // same way as a file of another kind.
    CXmlReaderPersistStorage notXml("Settings", folder.Path("missing.xml").c_str());
    document.Load("Settings", notXml);
    EXPECT_TRUE(document.WasLoadRefused());
    EXPECT_EQ(1, document.GetConversionList().GetFileCount());

    CQuilloVideoData empty;
    // A valid but empty document does replace the contents. The flag is cleared and the kept item
    // is gone from the list.
    LoadText(document, SaveText(empty, folder), folder);
    EXPECT_FALSE(document.WasLoadRefused());
    EXPECT_EQ(0, document.GetConversionList().GetFileCount());
}

// Fails a save in two ways, with a path that cannot exist and with a target that is locked, and
// expects IsWritten to say so both times.
TEST(CQuilloVideoData, AFailedSaveIsToldAndKeepsTheOldFile) {
    TestTempFolder folder;
    CQuilloVideoData document;
    document.GetConversionList().AddFile(new CMediaConversionData);
    bool written = false;
    std::string before = SaveText(document, folder, &written);
    ASSERT_TRUE(written);
    // A folder in the way that is a file.
    std::string blocker = folder.Path("blocker");
    WriteBytes(blocker, "x");
    {
        // The path treats the plain file "blocker" as a folder, so no file can be created below
        // it.
        CXmlPersistStorage storage("Settings", (blocker + "\\Data.xml").c_str());
        document.Save("Settings", storage);
        EXPECT_FALSE(storage.IsWritten());
    }
    // A file held open by another program cannot be replaced: it stays whole.
    std::string path = folder.Path("saved.xml");
    // A share mode of 0 keeps others from opening, replacing or deleting the file until the handle
    // is closed.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // Makes the new text differ from the old one. Without the second item a save that did
    // overwrite the file could leave equal bytes and go unnoticed.
    document.GetConversionList().AddFile(new CMediaConversionData);
    {
        CXmlPersistStorage storage("Settings", path.c_str());
        document.Save("Settings", storage);
        EXPECT_FALSE(storage.IsWritten());
    }
    // Has to come before ReadBytes, whose own open would be refused while this handle is held.
    CloseHandle(held);
    std::string after;
    ReadBytes(path, after);
    EXPECT_EQ(before, after);
}

TEST(CQuilloVideoData, IsABatchWithItsDeviceRecords) {
    CQuilloVideoData document;
    EXPECT_TRUE(document.IsInstanceOf('qlvd'));
    EXPECT_TRUE(document.IsInstanceOf('cvbc'));
    EXPECT_FALSE(document.IsInstanceOf('meb2'));
    // A new document has no output directory, and Validate answers with the message to show.
    EXPECT_STREQ("Please specify the output directory path.", document.Validate());
    document.GetiPod().SetPlayList("Trips");
    document.GetConversionList().AddFile(new CMediaConversionData);
    CQuilloVideoData copy;
    copy = document;
    EXPECT_STREQ("Trips", copy.GetiPod().GetPlayList());
    EXPECT_EQ(1, copy.GetConversionList().GetFileCount());
    // Clone hands over a new object as a base pointer, which the unique_ptr deletes. The cast
    // below holds because the clone has the class of its source.
    std::unique_ptr<CPersistObject> clone(document.Clone());
    EXPECT_EQ(1, static_cast<CQuilloVideoData*>(clone.get())->GetConversionList().GetFileCount());
}
