/*
 * Checks the file-type registry as a whole: the built-in tree of file types, extension chains and
 * file sources, its XML file, and how both are merged at the next start. Small helpers turn
 * filters and chains into text, so whole structures can be compared with one string. The tests
 * make a registry, change its tree, let it go out of scope and make another one on the same file.
 * They also cover chains added from a dialog and a start after a load that did not finish.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/persist/StLoadGuard.h"
#include "windowsutils/CRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

const char kAviSplitter[] = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";
const char kQuickTime[] = "14574638-37E2-4CDB-88AF-9B4E3C337460";
// Some tests use this id for a filter they name Reader. Filters are matched by id, so the name
// given with it is free.
const char kMastroka[] = "149D2E01-C32E-4939-80F6-C07B81015A7A";

// "name(next, next)", each next filter described the same way.
std::string Describe(const CFilterData* filter) {
    // Null becomes visible text, so a missing filter shows up as a failed comparison and not as a
    // crash.
    if (!filter)
        return "<none>";
    std::string text = static_cast<LPCSTR>(filter->GetName());
    if (filter->GetNextFilterCount() == 0)
        return text;
    // Brackets appear only when there are next filters, and the recursion nests them: File Source
    // with AVI Splitter, which has DV Splitter, becomes "File Source(AVI Splitter(DV Splitter))".
    text += "(";
    for (int i = 0; i < filter->GetNextFilterCount(); ++i)
        text += (i ? ", " : "") + Describe(filter->GetNextFilter(i));
    return text + ")";
}

// The chain roots of an extension joined by " then ".
std::string Chains(CFileFilterData& tree, const char* extension) {
    // An extension without an entry gives "<no entry>", which differs from an entry that has no
    // chains.
    CFileExtensionFilterData* entry = tree.FindExtension(extension);
    if (!entry)
        return "<no entry>";
    std::string text;
    for (int i = 0; i < entry->GetFilterCount(); ++i)
        text += (i ? " then " : "") + Describe(entry->GetFilter(i));
    return text;
}

std::vector<std::string> ExtensionOrder(CFileFilterData& tree) {
    std::vector<std::string> order;
    for (int i = 0; i < tree.GetFileExtensionCount(); ++i)
        order.push_back(static_cast<LPCSTR>(tree.GetFileExtension(i)->GetExtension()));
    return order;
}

// Flattens the whole tree, so two registries can be compared in one check that also covers order.
// Filters below extensions appear by name only; the ids are included for the file sources.
std::string Everything(CFileFilterData& tree) {
    std::string text;
    for (int i = 0; i < tree.GetFileTypeCount(); ++i) {
        CFileTypeData* type = tree.GetFileType(i);
        text += std::string(type->GetName()) + (type->GetAllowVideo() ? " V" : "") +
                (type->GetAllowAudio() ? " A" : "") + ":";
        for (int e = 0; e < type->GetExtensionCount(); ++e)
            text += std::string(" ") + static_cast<LPCSTR>(type->GetExtension(e)->GetExtension());
        text += "\n";
    }
    for (int i = 0; i < tree.GetFileExtensionCount(); ++i)
        text += std::string(tree.GetFileExtension(i)->GetExtension()) + ": " +
                Chains(tree, tree.GetFileExtension(i)->GetExtension()) + "\n";
    for (int i = 0; i < tree.GetFileSourceCount(); ++i)
        text += Describe(tree.GetFileSource(i)) + " " +
                UGuidUtils::GuidToString(tree.GetFileSource(i)->GetId()) + "\n";
    return text;
}

// The redirected folders are a member, so they are in place before the first registry of a test
// looks for its file, and they outlive the registries made in the test body.
class SplitterInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UEngineRegistries::Initialize()); }
    std::string File() const { return mFolders.CommonFile(CSplitterInfo::kSplitterInfoFileName); }

    RedirectedAppData mFolders;
};

} // namespace

TEST_F(SplitterInfoTest, FirstStartWritesTheBuiltInsInOrderAndTheNextStartReadsThemBack) {
    std::string first;
    {
        // No file exists yet, so the tree holds nothing but the built-ins. It has been written by
        // the time the block ends, although no line here asks for a save.
        CSplitterInfo info;
        CFileFilterData& tree = info.GetFilterData();
        // Fatal checks, because the lines below use fixed indexes into these lists.
        ASSERT_EQ(9, tree.GetFileSourceCount());
        ASSERT_EQ(37, tree.GetFileTypeCount());
        ASSERT_EQ(49, tree.GetFileExtensionCount());
        const char* sources[] = {"File Source",          "QuickTime Decoder",
                                 "ASF Reader",           "WM Media Source",
                                 "Audio CD Reader",      "RadLight APE Decoder",
                                 "RadLight MPC Decoder", "RadLight OptimFROG Decoder",
                                 "RadLight TTA Decoder"};
        for (int i = 0; i < 9; ++i)
            EXPECT_STREQ(sources[i], tree.GetFileSource(i)->GetName()) << i;
        EXPECT_EQ(
            "File Source(AVI Splitter(DV Splitter), WAV Parse, RealMedia Splitter, Mastroka Splitter, "
            "OGG Splitter, AC-3 Splitter, MPEG-1 Splitter, MPEG-2 Demultiplexer, MPEG-2 Splitter, "
            "Elecard MPEG-2 Splitter, MainConcept MPEG-2 Splitter, Pixela MPEG-2 Splitter, 3ivx Splitter)",
            Describe(tree.GetFileSource(0)));
        // The general file source is stored under the null GUID. That id is its key and does not
        // mean that the entry is absent.
        EXPECT_EQ(GUID(), tree.GetFileSource(0)->GetId());
        EXPECT_EQ(Id(kQuickTime), tree.GetFileSource(1)->GetId());

        // The order is part of the contract and is not alphabetical: ac3 comes before 3gp.
        EXPECT_EQ(std::vector<std::string>({"ac3", "3gp", "3gpp", "3g2", "aif", "aifc", "aiff", "ape",  "asf",
                                            "asx", "au",  "avi",  "cda", "dat", "divx", "dv",   "flac", "flc",
                                            "fli", "gif", "ivf",  "ivt", "m4a", "mka",  "mkv",  "mov",  "mp1",
                                            "mp2", "mp3", "mp4",  "mpa", "mpc", "mpg",  "mpv",  "ofr",  "ogg",
                                            "ogm", "ra",  "ram",  "rm",  "sd2", "shn",  "snd",  "tta",  "vob",
                                            "wav", "wma", "wmv",  "xvid"}),
                  ExtensionOrder(tree));
        // " then " separates the roots in their order, and commas separate the next filters of one
        // root. Order belongs to each extension: aif and aifc have the same two roots the other
        // way round. rmvb is named by a file type further down but has no chain, as the two lists
        // are independent.
        const struct {
            const char* extension;
            const char* chains;
        } chains[] = {
            {"AVI", "File Source(AVI Splitter(DV Splitter))"},
            {"aif", "File Source(WAV Parse) then QuickTime Decoder"},
            {"aifc", "QuickTime Decoder then File Source(WAV Parse)"},
            {"wmv", "ASF Reader then WM Media Source(ASF ACM Handler, ASF ICM Handler)"},
            {"mpg", "File Source(MPEG-1 Splitter, MPEG-2 Demultiplexer, MPEG-2 Splitter, Elecard MPEG-2 "
                    "Splitter, MainConcept MPEG-2 Splitter, Pixela MPEG-2 Splitter)"},
            {"vob", "File Source(MPEG-2 Demultiplexer, MPEG-2 Splitter, MPEG-1 Splitter, Elecard MPEG-2 "
                    "Splitter, MainConcept MPEG-2 Splitter, Pixela MPEG-2 Splitter)"},
            {"mp4", "QuickTime Decoder then File Source(3ivx Splitter)"},
            {"mp3", "File Source(MPEG-1 Splitter) then QuickTime Decoder"},
            {"snd", "File Source(WAV Parser) then QuickTime Decoder"},
            {"flac", "Core FLAC"},
            {"shn", "File Source(SHN Decoder)"},
            {"xvid", "File Source(AVI Splitter)"},
            {"3g2", "QuickTime Decoder"},
            {"rmvb", "<no entry>"},
        };
        for (const auto& c : chains)
            EXPECT_EQ(c.chains, Chains(tree, c.extension)) << c.extension;
        CFileExtensionFilterData* avi = tree.FindExtension("avi");
        EXPECT_EQ(GUID(), avi->GetFilter(0)->GetId());
        EXPECT_EQ(Id(kAviSplitter), avi->GetFilter(0)->GetNextFilter(0)->GetId());
        // The splitter is called "WAV Parse" under one extension and "WAV Parser" under the other,
        // yet the id is the same. Compare filters by id, not by name.
        EXPECT_EQ(tree.FindExtension("wav")->GetFilter(0)->GetNextFilter(0)->GetId(),
                  tree.FindExtension("snd")->GetFilter(0)->GetNextFilter(0)->GetId());

        // An extension may belong to several types: ram appears under both RealAudio and
        // RealMedia.
        const struct {
            int index;
            const char* name;
            bool video, audio;
            const char* extensions;
        } types[] = {{0, "CDA - Audio Track", false, true, "cda"},
                     {13, "RA - RealAudio", false, true, "ra ram"},
                     {20, "3GP - Mobile Phone Video", true, true, "3gp 3gpp 3g2"},
                     {27, "GIF - Animated GIF", true, false, "gif"},
                     {34, "RM - RealMedia", true, true, "rm ram rmvb"},
                     {36, "XVID - Xvid Video", true, true, "xvid"}};
        for (const auto& t : types) {
            CFileTypeData* type = tree.GetFileType(t.index);
            ASSERT_NE(nullptr, type) << t.index;
            EXPECT_STREQ(t.name, type->GetName());
            EXPECT_EQ(t.video, type->GetAllowVideo()) << t.name;
            EXPECT_EQ(t.audio, type->GetAllowAudio()) << t.name;
            std::string extensions;
            for (int e = 0; e < type->GetExtensionCount(); ++e)
                extensions += (e ? " " : "") + std::string(type->GetExtension(e)->GetExtension());
            EXPECT_EQ(t.extensions, extensions) << t.name;
        }
        // Taken as a string because the tree is destroyed at the end of the block.
        first = Everything(tree);
    }
    std::string text = ReadFileText(File());
    // Fixes the start of the file byte for byte, including the CRLF line ends and the name of the
    // root element.
    ASSERT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<File_Info>\r\n"));
    EXPECT_NE(std::string::npos, text.find("<id>1B544C20-FD0B-11CE-8C63-00AA0044B51E</id>"));

    // This registry starts from the file. An identical text shows that nothing was lost, reordered
    // or added twice by the merge.
    CSplitterInfo again;
    EXPECT_EQ(first, Everything(again.GetFilterData()));
}

// The merge keeps the user's order, names and extra entries and appends each built-in it does not
// find at the place where it belongs. A removed built-in thus comes back, but at the end of its
// list.
TEST_F(SplitterInfoTest, ASecondStartKeepsTheUsersEditsAndBringsBackWhatWasRemoved) {
    {
        CSplitterInfo info;
        CFileFilterData& tree = info.GetFilterData();
        // The user's order of extensions and of the fallback splitters.
        CFileExtensionFilterData* wav = tree.FindExtension("wav");
        // Removing only unlinks the entry, so the same object can go back in at the front.
        tree.RemoveFileExtension(wav);
        tree.GetFileExtensions().AddAt(wav, 0);
        CFilterData* fileSource = tree.GetFileSource(0);
        // Index 6 is the MPEG-1 Splitter, counting from AVI Splitter at 0. It is moved below the
        // AVI Splitter, one level deeper than its built-in place.
        CFilterData* mpeg1 = fileSource->GetNextFilter(6);
        fileSource->RemoveNextFilter(mpeg1);
        fileSource->GetNextFilter(0)->AddNextFilter(mpeg1);
        fileSource->SetName("Any Reader");
        // Removed built-ins.
        CFileExtensionFilterData* mp4 = tree.FindExtension("mp4");
        // QuickTime is the first root for mp4. Once removed it belongs to the test and is deleted.
        CFilterData* quickTime = mp4->GetFilter(0);
        mp4->RemoveFilter(quickTime);
        delete quickTime;
        CFileTypeData* gif = tree.FindFileType("GIF - Animated GIF");
        tree.RemoveFileTypes(gif);
        delete gif;
        // A chain of the user's own.
        info.AddExtension("mkv", "File Source", GUID(), "Haali Splitter",
                          Id("55DA30FC-F16B-49FC-BAA5-AE59FC65F82D"), "", GUID());
    }
    // Extensions typed by hand in upper case are the same extensions.
    std::string text = ReadFileText(File());
    // Both texts are 26 characters long. The position is not advanced, but the search is
    // case-sensitive and does not match the replaced text again, so each pass moves on and the
    // loop ends.
    for (size_t at = 0; (at = text.find("<extension>avi</extension>", at)) != std::string::npos;)
        text.replace(at, 26, "<extension>AVI</extension>");
    WriteFileText(File(), text);

    CSplitterInfo info;
    CFileFilterData& tree = info.GetFilterData();
    // Still 49: wav was only moved, mkv existed already, and the upper-case AVI was recognised as
    // the built-in avi, not taken for a new extension.
    EXPECT_EQ(49, tree.GetFileExtensionCount());
    EXPECT_STREQ("wav", tree.GetFileExtension(0)->GetExtension());
    EXPECT_STREQ("ac3", tree.GetFileExtension(1)->GetExtension());
    // mov has the same chain as mp4 had, but filter objects of its own, so the removal there left
    // it alone.
    EXPECT_EQ("QuickTime Decoder then File Source(3ivx Splitter)", Chains(tree, "mov"));
    // The removed root came back behind the one that stayed, so the two have changed places.
    EXPECT_EQ("File Source(3ivx Splitter) then QuickTime Decoder", Chains(tree, "mp4"));
    EXPECT_EQ("File Source(Mastroka Splitter, Haali Splitter)", Chains(tree, "mkv"));
    EXPECT_EQ("File Source(AVI Splitter(DV Splitter))", Chains(tree, "avi"));
    EXPECT_STREQ("avi", tree.FindExtension("AVI")->GetExtension());

    EXPECT_EQ(37, tree.GetFileTypeCount());
    // The removed type is appended, so it moves from index 27 to the last one, 36.
    EXPECT_STREQ("GIF - Animated GIF", tree.GetFileType(36)->GetName());
    EXPECT_FALSE(tree.GetFileType(36)->GetAllowAudio());
    CFileTypeData* avi = tree.FindFileType("AVI - Audio Visual Interleave");
    // One extension, not two: the upper-case spelling in the file was matched with the built-in
    // one.
    ASSERT_EQ(1, avi->GetExtensionCount());
    EXPECT_STREQ("avi", avi->GetExtension(0)->GetExtension());

    // The renamed source is still found by its null id, so it keeps the user's name and no tenth
    // source is added. Its next filters are compared one level at a time, which is why the MPEG-1
    // Splitter appears twice below.
    ASSERT_EQ(9, tree.GetFileSourceCount());
    EXPECT_EQ(
        "Any Reader(AVI Splitter(DV Splitter, MPEG-1 Splitter), WAV Parse, RealMedia Splitter, Mastroka "
        "Splitter, OGG Splitter, AC-3 Splitter, MPEG-2 Demultiplexer, MPEG-2 Splitter, Elecard MPEG-2 "
        "Splitter, MainConcept MPEG-2 Splitter, Pixela MPEG-2 Splitter, 3ivx Splitter, MPEG-1 Splitter)",
        Describe(tree.GetFileSource(0)))
        << "the moved splitter stays where the user put it; the built-in one comes back at the end";
}

TEST_F(SplitterInfoTest, AChainFromTheDialogJoinsWhatExists) {
    CSplitterInfo info;
    CFileFilterData& tree = info.GetFilterData();
    const GUID splitter = Id("55DA30FC-F16B-49FC-BAA5-AE59FC65F82D");
    const GUID extra = Id("0A68C3B5-9164-4A54-AFAF-995B2FF0E0D4");
    // The rows run in order on one tree, and the first three build on each other. Both splitter
    // names are passed every time; the ids decide, and a null splitter id means that there is
    // none. A null source id is valid, as it is the general file source. Without a first splitter
    // the second has nothing to follow and is dropped.
    const struct {
        const char* what;
        const char* extension;
        const char* source;
        GUID sourceId;
        GUID splitter1;
        GUID splitter2;
        const char* expected;
    } cases[] = {
        {"new splitter on the existing root", "MKV", "File Source", GUID(), splitter, GUID(),
         "File Source(Mastroka Splitter, New Splitter)"},
        {"the same again changes nothing", "mkv", "File Source", GUID(), splitter, GUID(),
         "File Source(Mastroka Splitter, New Splitter)"},
        {"splitter 2 follows splitter 1", "mkv", "File Source", GUID(), splitter, extra,
         "File Source(Mastroka Splitter, New Splitter(Extra))"},
        {"splitter 2 without splitter 1 adds only the root", "ogm", "Reader", Id(kMastroka), GUID(), extra,
         "File Source(OGG Splitter) then Reader"},
        {"a new extension", "Xyz", "Reader", Id(kMastroka), GUID(), GUID(), "Reader"},
    };
    for (const auto& c : cases) {
        CFileExtensionFilterData* entry = info.AddExtension(c.extension, c.source, c.sourceId, "New Splitter",
                                                            c.splitter1, "Extra", c.splitter2);
        ASSERT_NE(nullptr, entry) << c.what;
        EXPECT_EQ(entry, tree.FindExtension(c.extension)) << c.what;
        EXPECT_EQ(c.expected, Chains(tree, c.extension)) << c.what;
    }
    // Only the last row brought a new extension, so 49 becomes 50, and it is stored in lower case
    // at the end.
    EXPECT_EQ(50, tree.GetFileExtensionCount());
    EXPECT_STREQ("xyz", tree.GetFileExtension(49)->GetExtension());

    // A null parent gives null back, so the result of one step can be handed to the next without a
    // check in between.
    EXPECT_EQ(nullptr, info.AddSplitter(nullptr, "x", splitter));
    EXPECT_EQ(nullptr, info.AddSplitter2(nullptr, "x", splitter));
    // The cast selects the overload that adds an extension to a file type.
    EXPECT_EQ(nullptr, info.AddExtension(static_cast<CFileTypeData*>(nullptr), "x"));
    EXPECT_EQ(nullptr, info.AddExtensionFilter(nullptr, "x", splitter));
}

// While the marker of an unfinished load is set, the registry does not read the file and works
// with the built-ins alone. It must not save in that state, or the user's entries would be
// overwritten. The marker holds for one start only; the next one reads the file again.
TEST_F(SplitterInfoTest, AfterACrashInsideTheLoadTheBuiltInsServeAndTheUsersFileIsKept) {
    const GUID reader = Id(kMastroka);
    {
        CSplitterInfo info;
        info.AddExtension("xyz", "Reader", reader, "", GUID(), "", GUID());
    }
    std::string saved = ReadFileText(File());
    // Makes sure that the user's entry is in the file. Otherwise its absence below would prove
    // nothing about the skipped load.
    ASSERT_NE(std::string::npos, saved.find("<extension>xyz</extension>"));

    // The previous run ended inside the load of this file.
    CString marker = File().c_str();
    // The guard's marker is named by the file's path in upper case, so the test has to build the
    // same name.
    marker.MakeUpper();
    CRegistry(StLoadGuard::kSection, marker, nullptr).SetValue(1);
    {
        // The block matters: the file is compared after this registry has been destroyed, so a
        // save at its end would be noticed too.
        CSplitterInfo info;
        EXPECT_EQ(nullptr, info.GetFilterData().FindExtension("xyz"));
        EXPECT_EQ(49, info.GetFilterData().GetFileExtensionCount());
    }
    EXPECT_EQ(saved, ReadFileText(File())) << "the built-ins are not saved over the user's file";

    // No one cleared the marker by hand, so the start before this one must have done it. The
    // user's chain is back.
    CSplitterInfo info;
    EXPECT_EQ("Reader", Chains(info.GetFilterData(), "xyz"));
}
