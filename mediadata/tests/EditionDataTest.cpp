/*
 * Checks which settings each edition's document fixes when it is built and which it fixes again
 * after loading. One table drives the main test: settings are read into a map by name, turned to
 * contrary values, sent through a stream inside a list and read again. Expected maps are made by
 * laying an edition's few fixed entries over a complete map, so settings the table leaves out are
 * compared too. The remaining tests cover what single editions add, such as sources, hot keys,
 * disc tracks and input files, and how these behave when stored, cloned or assigned.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CEskavelData.h"
#include "mediadata/CFerroltData.h"
#include "mediadata/CHarnixData.h"
#include "mediadata/CJaskelData.h"
#include "mediadata/CNubrinData.h"
#include "mediadata/COrbistData.h"
#include "mediadata/COstrainData.h"
#include "mediadata/CPellidorData.h"
#include "mediadata/CPlimsaData.h"
#include "mediadata/CSabrelData.h"
#include "mediadata/CTamsolyData.h"
#include "mediadata/CTovrikData.h"
#include "mediadata/CWendralData.h"
#include "mediadata/UMediaData.h"

#include <map>
#include <memory>
#include <string>

namespace {

using Settings = std::map<std::string, int>;

// Writers and batches share no base that offers the output, so both casts are tried. The pointer
// refers into the document and lives no longer than it. Other types give null, and the callers
// dereference the result unchecked, so they must deal with DV documents first.
CMediaOutput2* OutputOf(CPersistObject& document) {
    if (auto* writer = dynamic_cast<CMediaWriter2*>(&document))
        return &writer->GetMediaOutput();
    if (auto* batch = dynamic_cast<CMediaBatch2*>(&document))
        return &batch->GetMediaOutput();
    return nullptr;
}

// Every setting an edition may fix, by name.
Settings Read(CPersistObject& document) {
    // A DV document yields the single entry "type"; any other yields eleven entries, with flags
    // stored as 0 or 1. Maps of the two kinds never compare equal.
    Settings s;
    if (auto* dv = dynamic_cast<CDvWriter2*>(&document)) {
        s["type"] = dv->GetOutputType().GetSplitterType();
        return s;
    }
    CMediaOutput2& out = *OutputOf(document);
    CAudioOutput2& audio = out.GetAudioOutput();
    CVideoOutput2& video = out.GetVideoOutput();
    s["wants audio"] = out.GetWantsAudio();
    s["wants video"] = out.GetWantsVideo();
    s["audio remux"] = audio.GetRemux();
    s["audio auto"] = audio.GetAutoSettings();
    s["audio mode"] = audio.GetAudioMode();
    s["audio quality"] = audio.GetQuality();
    s["video remux"] = video.GetRemux();
    s["grey"] = video.GetGreyScale();
    s["keep rate"] = video.GetKeepFrameRate();
    s["keep size"] = video.GetKeepSize();
    s["regulate"] = video.GetRegulateTimecode();
    return s;
}

// Turns every setting to something the edition would not choose.
void MakeContrary(CPersistObject& document) {
    if (auto* dv = dynamic_cast<CDvWriter2*>(&document)) {
        // 300 differs from both types the table expects, 100 and 110, so a type that was
        // re-applied can be told from one that was merely stored.
        dv->GetOutputType().SetSplitterType(static_cast<ESplitterType>(300));
        return;
    }
    // The old values are taken before the first setter runs, so each setting is turned from its
    // original value even if one setter were to alter another setting.
    Settings s = Read(document);
    CMediaOutput2& out = *OutputOf(document);
    CAudioOutput2& audio = out.GetAudioOutput();
    CVideoOutput2& video = out.GetVideoOutput();
    out.SetWantsAudio(!s["wants audio"]);
    out.SetWantsVideo(!s["wants video"]);
    audio.SetRemux(!s["audio remux"]);
    audio.SetAutoSettings(!s["audio auto"]);
    // The mode is an enumeration, so it cannot simply be negated: a nonzero mode becomes music and
    // zero becomes voice.
    audio.SetAudioMode(s["audio mode"] ? CAudioOutput2::kAudioModeMusic : CAudioOutput2::kAudioModeVoice);
    // The result differs from the old quality in either case: 80 becomes 20, and anything else,
    // such as Tamsoly's 50, becomes 80.
    audio.SetQuality(s["audio quality"] == 80 ? 20 : 80);
    video.SetRemux(!s["video remux"]);
    video.SetGreyScale(!s["grey"]);
    video.SetKeepFrameRate(!s["keep rate"]);
    video.SetKeepSize(!s["keep size"]);
    video.SetRegulateTimecode(!s["regulate"]);
}

// The base arrives by value, so the caller's map stays as it was. Where both maps have a name the
// second wins: audio 1 and video 0 joined with remux 0 gives three entries.
Settings With(Settings base, const Settings& more) {
    for (const auto& entry : more)
        base[entry.first] = entry.second;
    return base;
}

// These sets are deliberately partial. A name missing here is not ignored by the test; it is
// expected to keep the value of the map underneath.
const Settings kAudioSet = {{"wants audio", 1}, {"wants video", 0}};
const Settings kCameraSet = {{"wants video", 1}, {"audio remux", 0}, {"audio auto", 0}, {"video remux", 0},
                             {"grey", 0},        {"keep rate", 1},   {"keep size", 1},  {"regulate", 0}};
const Settings kNothing = {};

// One row of the table. The row owns its document, and the base code names the class whose plain
// object supplies the defaults to compare with, not necessarily the only type the document answers
// to.
struct SEdition {
    const char* name;
    LONG type;
    LONG base;
    std::unique_ptr<CPersistObject> document;
    // Laid over the settings of a new base object to give what a new document must hold.
    Settings atConstruction;
    // Laid over the contrary settings to give what a loaded document must hold. It may be smaller
    // than the construction set, because some settings are only starting values that a stored file
    // may change.
    Settings afterLoading;
};

std::vector<SEdition> Editions() {
    std::vector<SEdition> e;
    // Automatic settings and audio mode appear only in the first set, so a user's stored choice
    // for these two survives loading, while the remux flag is put back to 0.
    e.push_back({"Plimsa", 'plim', 'awr2', std::make_unique<CPlimsaData>(),
                 With(kAudioSet, {{"audio remux", 0}, {"audio auto", 0}, {"audio mode", 1}}),
                 With(kAudioSet, {{"audio remux", 0}})});
    e.push_back({"Tovrik", 'tovr', 'meb2', std::make_unique<CTovrikData>(),
                 With(kAudioSet, {{"audio remux", 0}, {"audio mode", 0}}),
                 With(kAudioSet, {{"audio remux", 0}})});
    e.push_back({"Wendral", 'wndr', 'fil2', std::make_unique<CWendralData>(),
                 With(kAudioSet, {{"audio mode", 0}}), kAudioSet});
    e.push_back({"Orbist", 'orbs', 'awr2', std::make_unique<COrbistData>(),
                 With(kCameraSet, {{"audio mode", 1}}), kCameraSet});
    e.push_back({"Jaskel", 'jskl', 'awr2', std::make_unique<CJaskelData>(),
                 With(kCameraSet, {{"audio mode", 1}}), kCameraSet});
    e.push_back(
        {"Nubrin", 'nubr', 'dvwr', std::make_unique<CNubrinData>(), {{"type", 110}}, {{"type", 110}}});
    e.push_back({"Ferrolt", 'frlt', 'awr2', std::make_unique<CFerroltData>(),
                 With(kCameraSet, {{"audio mode", 1}}), kCameraSet});
    // Whether audio is wanted is not listed, so the value of the plain base object is expected for
    // it.
    e.push_back({"Sabrel",
                 'sbrl',
                 'fil2',
                 std::make_unique<CSabrelData>(),
                 {{"wants video", 1}, {"audio mode", 0}},
                 {{"wants video", 1}}});
    e.push_back({"Ostrain",
                 'osti',
                 'awr2',
                 std::make_unique<COstrainData>(),
                 With(kCameraSet, {{"audio mode", 1}}),
                 {{"wants video", 1}, {"audio remux", 0}, {"video remux", 0}, {"grey", 0}}});
    e.push_back({"Pellidor",
                 'pldr',
                 'meb2',
                 std::make_unique<CPellidorData>(),
                 With(kCameraSet, {{"audio mode", 1}}),
                 {{"wants video", 1}}});
    // Unlike Nubrin, which returns to 110 after loading, this edition only starts with type 100:
    // the stored 300 must come back unchanged.
    e.push_back({"Harnix", 'hrnx', 'dvwr', std::make_unique<CHarnixData>(), {{"type", 100}}, kNothing});
    // The same set serves both moments, so quality must return to 50 although the stored file says
    // 80.
    Settings tamsoly = With(kAudioSet, {{"audio auto", 1}, {"audio quality", 50}});
    e.push_back({"Tamsoly", 'tmsl', 'awr2', std::make_unique<CTamsolyData>(), tamsoly, tamsoly});
    // With nothing fixed, a new document must equal its plain base in every setting read, and each
    // contrary value must survive loading.
    e.push_back({"Eskavel", 'eskv', 'awr2', std::make_unique<CEskavelData>(), kNothing, kNothing});
    return e;
}

} // namespace

// A new document holds its edition's settings; a stored one whose settings
// all say otherwise comes back (created by type from a list) with the
// settings the edition re-applies, and every other setting as stored.
TEST(EditionDocuments, FixedSettingsAtConstructionAndAfterLoadingAContraryFile) {
    ASSERT_TRUE(UMediaData::Initialize());
    std::vector<SEdition> editions = Editions();
    // Guards against a row being dropped from the table unnoticed; change the number whenever an
    // edition is added or removed.
    ASSERT_EQ(13u, editions.size());
    for (SEdition& e : editions) {
        SCOPED_TRACE(e.name);
        CPersistObject& document = *e.document;
        EXPECT_EQ(e.type, document.GetObjectType());
        EXPECT_TRUE(document.IsInstanceOf(e.type));
        EXPECT_TRUE(document.IsInstanceOf(e.base));
        // A 'fil2' document is also a kind of 'meb2', so the further base type is checked as well.
        if (e.base == 'fil2') {
            EXPECT_TRUE(document.IsInstanceOf('meb2'));
        }
        EXPECT_FALSE(document.IsInstanceOf('qlvd'));

        // Defaults are read from a live base object and not written into the table, so a changed
        // default in the base needs no edit here.
        std::unique_ptr<CPersistObject> base(CMetaClassController::CreateOne(e.base));
        ASSERT_NE(nullptr, base);
        Settings plain = Read(*base);
        Settings built = Read(document);
        // Whole maps are compared, so an edition that changes a setting the table does not mention
        // fails here.
        EXPECT_EQ(With(plain, e.atConstruction), built);

        MakeContrary(document);
        // Read back instead of assumed, so the expectation starts from what the document really
        // holds after the setters have run.
        Settings contrary = Read(document);
        CPersistList stored;
        // The list gets a clone because the table row still owns the original through its
        // unique_ptr.
        stored.Add(document.Clone());
        CPersistList loaded;
        StreamRoundTrip(stored, loaded);
        ASSERT_EQ(1, loaded.GetItemCount());
        ASSERT_EQ(e.type, loaded.GetAt(0)->GetObjectType());
        // For Plimsa, the audio remux flag goes from 0 to a stored 1 and must load as 0, whereas
        // automatic settings go from 0 to 1 and must load as 1.
        EXPECT_EQ(With(contrary, e.afterLoading), Read(*loaded.GetAt(0)));
    }
}

TEST(EditionDocuments, MembersComeBackFromTheFileAndCopiesAreDeep) {
    TestTempFolder folder;
    CPlimsaData plimsa;
    plimsa.GetAudioSource().SetName("Line In");
    plimsa.GetAudioSource().SetVolume(70);
    CPlimsaData plimsaLoaded;
    std::string xml = XmlRoundTrip(plimsa, plimsaLoaded, folder);
    // Shows that the source really reached the file, and prints the whole XML if it did not.
    EXPECT_NE(std::string::npos, xml.find("<source")) << xml;
    EXPECT_EQ("Line In", std::string(plimsaLoaded.GetAudioSource().GetName()));
    EXPECT_EQ(70, plimsaLoaded.GetAudioSource().GetVolume());

    CEskavelData eskavel;
    eskavel.GetSlideShow().GetAudioFile().SetDuration(7.0);
    CEskavelData eskavelLoaded;
    StreamRoundTrip(eskavel, eskavelLoaded);
    EXPECT_DOUBLE_EQ(7.0, eskavelLoaded.GetSlideShow().GetAudioFile().GetDuration());

    COrbistData orbist;
    orbist.GetVideoSource().SetRightOn(false);
    std::unique_ptr<CPersistObject> clone(orbist.Clone());
    EXPECT_FALSE(static_cast<COrbistData&>(*clone).GetVideoSource().GetRightOn());
    // The clone first proves that it copied false; changing the original afterwards proves that
    // the two do not share one source object.
    orbist.GetVideoSource().SetRightOn(true);
    EXPECT_FALSE(static_cast<COrbistData&>(*clone).GetVideoSource().GetRightOn());
}

TEST(EditionDocuments, AudioDiscTracksAreNotStored) {
    CTovrikData stored;
    stored.GetCd().AddTrack(new CAudioCdTrack2);
    stored.GetCd().AddTrack(new CAudioCdTrack2);
    CTovrikData loaded;
    // The target starts with one track and the stored document with two. A count of 1 after
    // loading means the tracks were neither replaced (2), appended (3) nor cleared (0), while the
    // copy constructor does carry both.
    loaded.GetCd().AddTrack(new CAudioCdTrack2);
    StreamRoundTrip(stored, loaded);
    EXPECT_EQ(1, loaded.GetCd().GetTrackCount());
    CTovrikData copy(stored);
    EXPECT_EQ(2, copy.GetCd().GetTrackCount());
}

TEST(EditionDocuments, ScreenRecordingDocumentHasItsHotKeysAndChecksTheWindow) {
    CFerroltData data;
    // The last two rows lie outside the range 0 to 2 and get the nearest valid key: index -1
    // answers with the code of key 0, and index 3 with that of key 2.
    const struct {
        int index;
        unsigned char code;
    } keys[] = {{0, 13}, {1, 35}, {2, 32}, {-1, 13}, {3, 32}};
    for (const auto& k : keys) {
        CHotKey2& key = data.GetHotKey(k.index);
        EXPECT_EQ(k.code, key.GetKeyCode()) << k.index;
        EXPECT_TRUE(key.GetCtl());
        EXPECT_FALSE(key.GetAlt());
        EXPECT_FALSE(key.GetShift());
    }
    EXPECT_FALSE(data.GetAppControl().GetMinimize());
    // A fresh recorder supplies the expected values, so the document must leave these recorder
    // defaults alone.
    CScreenRecorder2 plain;
    EXPECT_EQ(plain.GetScreenSource().GetCapture(), data.GetScreenSource().GetScreenSource().GetCapture());
    EXPECT_EQ(plain.GetCaptureAudio(), data.GetScreenSource().GetCaptureAudio());

    data.GetHotKey(1).SetKeyCode('P');
    data.GetAppControl().SetMinimize(true);
    CFerroltData loaded;
    StreamRoundTrip(data, loaded);
    EXPECT_EQ('P', loaded.GetHotKey(1).GetKeyCode());
    // Only key 1 was altered, so key 0 still holding 13 shows that the keys are stored separately.
    EXPECT_EQ(13, loaded.GetHotKey(0).GetKeyCode());
    EXPECT_TRUE(loaded.GetAppControl().GetMinimize());

    // No file named: the writer's text comes first.
    EXPECT_STREQ(CSaveFile2::kSaveFileNoNameText, data.Validate());
    data.GetFilePath().SetFilePath("C:\\Videos\\screen.avi");
    EXPECT_EQ(nullptr, data.Validate());
    // Now that a path is set, the missing file name no longer hides later checks. Capturing a
    // window without having chosen one yields the screen source's text; null means the document is
    // valid.
    data.GetScreenSource().GetScreenSource().SetCapture(kCaptureWindow);
    EXPECT_STREQ(CScreenSource2::kScreenSourceNoWindowText, data.Validate());
}

TEST(EditionDocuments, AssigningTheBasePartKeepsTheInputFile) {
    CMediaBatch2 batch;
    batch.GetFilePath().SetFilePath("C:\\Out\\");
    CPellidorData pellidor;
    pellidor.GetInput().SetDuration(12.5);
    // In C++ a class's own assignment hides that of its base, so this compiles only because the
    // edition accepts the base type. The batch has no input file to give, so the 12.5 must remain.
    pellidor = batch;
    EXPECT_EQ("C:\\Out\\", std::string(pellidor.GetFilePath().GetFilePath()));
    EXPECT_DOUBLE_EQ(12.5, pellidor.GetInput().GetDuration());

    CMediaWriter2 writer;
    writer.GetFilePath().SetFilePath("C:\\Out\\a.mp4");
    COstrainData ostrain;
    ostrain.GetInput().SetDuration(3.0);
    ostrain = writer;
    EXPECT_EQ("C:\\Out\\a.mp4", std::string(ostrain.GetFilePath().GetFilePath()));
    EXPECT_DOUBLE_EQ(3.0, ostrain.GetInput().GetDuration());
    CTamsolyData tamsoly;
    tamsoly.GetInput().SetDuration(4.0);
    tamsoly = writer;
    EXPECT_EQ("C:\\Out\\a.mp4", std::string(tamsoly.GetFilePath().GetFilePath()));
    EXPECT_DOUBLE_EQ(4.0, tamsoly.GetInput().GetDuration());
}
