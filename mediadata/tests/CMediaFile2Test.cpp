/*
 * Checks how a media file finds and edits its time slices, names its own type, announces changes,
 * and survives saving, copying and closing. The slice tests share a small text form: MakeSlices
 * builds a file's list from text, an operation runs, and Slices prints the list back for
 * comparison, so one string covers bounds, order and links together. Table rows each work on a
 * fresh file, so no row sees the edits of another. The last test covers the list that holds such
 * files.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaList2.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Slices written as "0-10L 10-20": start-end, L when the slice links to the
// next one.
void MakeSlices(CMediaFile2& file, const char* text, double max) {
    // Each pass reads one slice and leaves p on the next one or on the final zero, so an empty
    // text adds nothing. There is no error handling: the text must follow the form exactly.
    for (const char* p = text; *p;) {
        char* end = nullptr;
        double start = std::strtod(p, &end);
        // The + 1 steps over the dash. Without it strtod would take the dash for a sign and read
        // "0-10" as 0 and -10.
        double stop = std::strtod(end + 1, &end);
        CSliceDuration2* slice = new CSliceDuration2;
        slice->SetMax(max);
        slice->SetEnd(stop);
        slice->SetStart(start);
        slice->SetLinkNext(*end == 'L');
        file.AddSlice(slice);
        // end stands just behind the second number, so the L, if there is one, must be skipped
        // too, or the next pass would try to read it as a number.
        p = end + (*end == 'L');
        while (*p == ' ')
            ++p;
    }
}

// The inverse of MakeSlices without the maximum, which never shows in the text. %g drops trailing
// zeros, so 10.0 prints as "10" and 0.125 as "0.125"; the expected strings must be written the
// same way. It keeps six significant digits, so finer differences would go unnoticed.
std::string Slices(const CMediaFile2& file) {
    std::string text;
    for (int i = 0; i < file.GetSliceCount(); ++i) {
        const CSliceDuration2* s = file.GetSliceAt(i);
        char one[64];
        std::snprintf(one, sizeof one, "%s%g-%g%s", i ? " " : "", s->GetStart(), s->GetEnd(),
                      s->GetLinkNext() ? "L" : "");
        text += one;
    }
    return text;
}

// Turns a lookup result into a number a table can hold. Lookups that find nothing pass a null
// pointer through here, and the rows count on -1 coming back for it.
int IndexOf(const CMediaFile2& file, CSliceDuration2* slice) { return file.GetSliceIndex(slice); }

} // namespace

TEST(CMediaFile2, SlicesAreFoundByTime) {
    // The rows fit one reading: "before" is the last slice whose end is not later than the time,
    // "after" the first whose start is not earlier. At 10 in "0-10 10-20" that gives 0 and 1,
    // while the slice at that time is 1. A slice can thus be both the one at a time and the one
    // before or after it, as at 20 and at 0.
    const struct {
        const char* slices;
        double time;
        int at, before, after;
    } cases[] = {
        {"0-10 10-20", 10, 1, 0, 1},   // a shared boundary belongs to the later slice
        {"0-10 10-20", 20, 1, 1, -1},  // the last end still belongs to its slice
        {"0-10 10-20", 25, -1, 1, -1}, // past every slice
        {"0-10 10-20", 0, 0, -1, 0},   // the very start
        {"0-10 12-20", 11, -1, 0, 1},  // in a gap
        {"0-10 12-20", 10, 0, 0, 1},   // an end with a gap after it
        {"5-10", 2, -1, -1, 0},        // before the first slice
        {"", 5, -1, -1, -1},           // no slices at all
    };
    for (const auto& c : cases) {
        CMediaFile2 file;
        MakeSlices(file, c.slices, 0);
        // The loop body makes three checks, and the trace names the row for whichever one fails.
        SCOPED_TRACE(std::string(c.slices) + " at " + std::to_string(c.time));
        EXPECT_EQ(c.at, IndexOf(file, file.GetSlice(c.time)));
        EXPECT_EQ(c.before, IndexOf(file, file.GetSliceBefore(c.time)));
        EXPECT_EQ(c.after, IndexOf(file, file.GetSliceAfter(c.time)));
    }

    CMediaFile2 file;
    MakeSlices(file, "0-10 10-20", 0);
    // Never added to the file. Asking for its neighbours must give null instead of treating "not
    // found" as a position next to the first slice.
    CSliceDuration2 stranger;
    EXPECT_EQ(nullptr, file.GetPrevious(file.GetSliceAt(0)));
    EXPECT_EQ(file.GetSliceAt(0), file.GetPrevious(file.GetSliceAt(1)));
    EXPECT_EQ(file.GetSliceAt(1), file.GetNext(file.GetSliceAt(0)));
    EXPECT_EQ(nullptr, file.GetNext(file.GetSliceAt(1)));
    EXPECT_EQ(nullptr, file.GetNext(&stranger));
    EXPECT_EQ(nullptr, file.GetPrevious(&stranger));
    EXPECT_EQ(nullptr, file.GetSliceAt(2));
    EXPECT_EQ(nullptr, file.GetSlice(-1));
    // Taken as a time, 1 would fall into 0-10 and give the first slice; as an index it gives the
    // second. Code that looks up a time must therefore pass a double, as the 25.0 in a later test
    // does.
    EXPECT_EQ(file.GetSliceAt(1), file.GetSlice(1)) << "an int is an index";
}

TEST(CMediaFile2, SliceEditsFollowTheirRules) {
    // Picks the call in the switch below; a new operation needs a value here and a case there.
    enum EOp {
        kAdd,
        kRemoveAt,
        kTrimLeft,
        kTrimRight,
        kSetStart,
        kSetEnd,
        kLinkPrevious,
        kLinkNext,
        kRemoveBefore,
        kRemoveAfter,
        kRemoveBetween
    };
    // Every row runs with a maximum of 20. The kAdd rows pin the smallest piece: a cut needs more
    // than 0.1 s on both sides, so 0.1 leaves "0-10" whole and 0.125 splits it, while 9.95, 14.95
    // and 19.95 leave only 0.05 s up to the next boundary and add nothing.
    const struct {
        const char* what;
        const char* slices;
        EOp op;
        // A value of -1 stands for a slice that belongs to no list. Operations that go by time
        // ignore this field.
        int slice; // the slice operated on (kRemoveBetween: the first of two, the second is slice + 2)
        // Read by the operations that take a time; the link and the three remove-by-slice rows
        // leave it at 0.
        double time;
        // Only the two link operations read it.
        bool flag;
        // For operations that return nothing this must be true, the value the loop starts with.
        bool result; // of the operations that answer
        // The whole list after the operation, so a row also shows that the other slices were left
        // alone. Refused operations repeat the starting text.
        const char* after;
    } cases[] = {
        {"split keeps the old link on the second part", "0-10", kAdd, 0, 5, false, true, "0-5L 5-10"},
        {"split of a linked slice", "0-10L 10-20", kAdd, 0, 5, false, true, "0-5L 5-10L 10-20"},
        {"too close to the start", "0-10", kAdd, 0, 0.05, false, true, "0-10"},
        {"exactly 0.1 s from the start", "0-10", kAdd, 0, 0.1, false, true, "0-10"},
        {"just over 0.1 s from the start", "0-10", kAdd, 0, 0.125, false, true, "0-0.125L 0.125-10"},
        {"too close to the end", "0-10", kAdd, 0, 9.95, false, true, "0-10"},
        {"a gap up to the next slice", "0-10 15-20", kAdd, 0, 12, false, true, "0-10 12-15 15-20"},
        {"too close to the next slice", "0-10 15-20", kAdd, 0, 14.95, false, true, "0-10 15-20"},
        {"after the last slice, up to the maximum", "0-10", kAdd, 0, 12, false, true, "0-10 12-20"},
        {"too close to the maximum", "0-10", kAdd, 0, 19.95, false, true, "0-10"},
        {"a first slice", "", kAdd, 0, 3, false, true, "3-20"},
        {"at or past the maximum", "", kAdd, 0, 20, false, true, ""},
        {"before the start of the file", "0-10", kAdd, 0, -1, false, true, "0-10"},
        {"remove unlinks the previous slice", "0-10L 10-20", kRemoveAt, 0, 15, false, true, "0-10"},
        {"remove in a gap does nothing", "0-10 12-20", kRemoveAt, 0, 11, false, true, "0-10 12-20"},
        {"trim left inside a slice", "0-10 10-20", kTrimLeft, 0, 5, false, true, "5-10 10-20"},
        {"trim left drops what lies before", "0-10 10-20", kTrimLeft, 0, 12, false, true, "12-20"},
        {"trim left in a gap takes the next slice", "0-10 12-20", kTrimLeft, 0, 11, false, true, "11-20"},
        {"trim right inside a slice", "0-10 10-20", kTrimRight, 0, 15, false, true, "0-10 10-15"},
        {"trim right in a gap takes the previous slice", "0-10 12-20", kTrimRight, 0, 11, false, true,
         "0-11"},
        {"trim right past everything stops at the maximum", "0-10", kTrimRight, 0, 30, false, true, "0-20"},
        {"start over a slice in the way", "0-10 12-14 15-20", kSetStart, 2, 5, false, true, "0-5 5-20"},
        {"start pulls a linked neighbour", "0-10L 10-20", kSetStart, 1, 12, false, true, "0-12L 12-20"},
        {"start leaves an unlinked neighbour", "0-10 10-20", kSetStart, 1, 12, false, true, "0-10 12-20"},
        {"start with nothing before", "5-10 12-20", kSetStart, 1, 2, false, true, "2-20"},
        {"start at the end is refused", "0-10 15-20", kSetStart, 1, 20, false, false, "0-10 15-20"},
        {"start after the end is refused", "0-10 15-20", kSetStart, 1, 25, false, false, "0-10 15-20"},
        {"end over a slice in the way", "0-10 12-14 15-20", kSetEnd, 0, 16, false, true, "0-16 16-20"},
        {"end pulls the next slice when linked", "0-10L 12-20", kSetEnd, 0, 11, false, true, "0-11L 11-20"},
        {"end leaves an unlinked next slice", "0-10 12-20", kSetEnd, 0, 11, false, true, "0-11 12-20"},
        {"end with nothing after", "0-10 12-14", kSetEnd, 0, 18, false, true, "0-18"},
        {"end at the start is refused", "5-10", kSetEnd, 0, 5, false, false, "5-10"},
        {"end before the start is refused", "5-10", kSetEnd, 0, 2, false, false, "5-10"},
        {"link to the previous slice", "0-10 12-20", kLinkPrevious, 1, 0, true, true, "0-10L 10-20"},
        {"unlink from the previous slice still joins", "0-10L 12-20", kLinkPrevious, 1, 0, false, true,
         "0-10 10-20"},
        {"no previous slice", "0-10 12-20", kLinkPrevious, 0, 0, true, false, "0-10 12-20"},
        {"link to the next slice", "0-10 12-20", kLinkNext, 0, 0, true, true, "0-12L 12-20"},
        {"no next slice", "0-10 12-20", kLinkNext, 1, 0, true, false, "0-10 12-20"},
        {"remove before", "0-1 2-3 4-5", kRemoveBefore, 2, 0, false, true, "4-5"},
        {"remove after", "0-1 2-3 4-5", kRemoveAfter, 0, 0, false, true, "0-1"},
        {"remove between", "0-1 2-3 4-5", kRemoveBetween, 0, 0, false, true, "0-1 4-5"},
        {"remove after a slice of no list", "0-1 2-3", kRemoveAfter, -1, 0, false, true, "0-1 2-3"},
        {"remove before a slice of no list", "0-1 2-3", kRemoveBefore, -1, 0, false, true, "0-1 2-3"},
        {"remove between with a slice of no list", "0-1 2-3 4-5", kRemoveBetween, -1, 0, false, true,
         "0-1 2-3 4-5"},
    };
    for (const auto& c : cases) {
        CMediaFile2 file;
        // The same 20 is given to AddSliceAtTime below, so slices made here and slices added there
        // share one limit.
        MakeSlices(file, c.slices, 20);
        CSliceDuration2 stranger;
        // An index past the end gives null, as in the rows that start with no slices; these use
        // kAdd, which does not touch the pointer.
        CSliceDuration2* slice = c.slice < 0 ? &stranger : file.GetSliceAt(c.slice);
        bool result = true;
        switch (c.op) {
        case kAdd:
            // Inside a slice this cuts it in two and links the first part to the second, which
            // inherits the old link: "0-10L 10-20" at 5 becomes "0-5L 5-10L 10-20". In a gap the
            // new slice runs to the next start, and behind the last slice to the maximum passed
            // in.
            file.AddSliceAtTime(c.time, 20);
            break;
        case kRemoveAt:
            // The slice before the removed one must lose its link, or it would claim to join a
            // slice that is gone.
            file.RemoveSliceAtTime(c.time);
            break;
        case kTrimLeft:
            // Slices that end before the time go, and the one it falls in is cut: 12 turns "0-10
            // 10-20" into "12-20". In a gap the next slice is stretched back to the time, so 11
            // turns "0-10 12-20" into "11-20".
            file.TrimLeft(c.time);
            break;
        case kTrimRight:
            // The mirror of TrimLeft, with the maximum as a bound: 30 on "0-10" stretches the
            // slice only to 20.
            file.TrimRight(c.time);
            break;
        case kSetStart:
            // Moving a start back swallows slices in the way and shortens the one it lands in: 5
            // for the third of "0-10 12-14 15-20" gives "0-5 5-20". Moving it forward drags the
            // previous end along only when the two are linked. A start at or past the slice's own
            // end is refused and changes nothing.
            result = file.SetStart(slice, c.time);
            break;
        case kSetEnd:
            // Works like SetStart in the other direction: 16 for the first of "0-10 12-14 15-20"
            // drops the middle slice and moves the last start to 16. A linked next slice follows
            // the end even when it shrinks the gap, so 11 on "0-10L 12-20" gives "0-11L 11-20".
            result = file.SetEnd(slice, c.time);
            break;
        case kLinkPrevious:
            // The link is stored on the previous slice, but it is this slice's start that moves:
            // "0-10 12-20" becomes "0-10L 10-20". The flag decides only the link, not the move.
            result = file.SetLinkPrevious(slice, c.flag);
            break;
        case kLinkNext:
            // Here the slice's own end moves to the next start, so the same gap closes at 12
            // instead of 10: "0-12L 12-20".
            result = file.SetLinkNext(slice, c.flag);
            break;
        case kRemoveBefore:
            file.RemoveBefore(slice);
            break;
        case kRemoveAfter:
            file.RemoveAfter(slice);
            break;
        case kRemoveBetween:
            // With the stranger as the first slice the second is index 1, a real one; a single
            // unknown end is enough for nothing to be removed.
            file.RemoveBetween(slice, file.GetSliceAt(c.slice + 2));
            break;
        }
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.after, Slices(file)) << c.what;
    }
    CMediaFile2 file;
    // A null slice is refused with false, so callers may pass on a failed lookup.
    EXPECT_FALSE(file.SetStart(nullptr, 1));
    EXPECT_FALSE(file.SetEnd(nullptr, 1));
}

TEST(CMediaFile2, ConversionDurationAndTheWholeFileSlice) {
    CMediaFile2 file;
    file.SetDuration(60);
    // With no slices the whole duration counts as the part to convert.
    EXPECT_EQ(60, file.GetConversionDuration());
    // This getter changes the file: with a known duration and an empty list it adds a linked slice
    // over the full length, which the list printed below shows.
    CSliceDuration2* whole = file.GetSlice();
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ("0-60L", Slices(file));
    EXPECT_EQ(60, whole->GetMax());
    EXPECT_EQ(whole, file.GetSlice()) << "made once";

    CMediaFile2 sliced;
    sliced.SetDuration(60);
    MakeSlices(sliced, "0-10 20-25", 60);
    // Only the slices count, not the gap between them: 10 + 5 = 15 of the 60 seconds.
    EXPECT_EQ(15, sliced.GetConversionDuration());
    // Once there are slices, the call without arguments returns the first and adds nothing.
    EXPECT_EQ(sliced.GetSliceAt(0), sliced.GetSlice());

    // A file of unknown length gives no slice rather than one of no length,
    // which would end its conversion at once as if it were done.
    CMediaFile2 unknown;
    EXPECT_EQ(nullptr, unknown.GetSlice());
    EXPECT_EQ(0, unknown.GetSliceCount());
    EXPECT_EQ(0, unknown.GetConversionDuration());
}

TEST(CMediaFile2, FileTypeComesFromTheFiltersThatOpenIt) {
    const char* qt = "14574638-37E2-4CDB-88AF-9B4E3C337460";
    const char* avi = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";
    const char* mpeg1 = "336475D0-942A-11CE-A870-00AA002FEAB5";
    const char* layer3 = "38BE3000-DBF4-11D0-860E-00A024CFEF6D";
    // For the qt source the extension decides, in any letter case, and some names ignore the
    // tracks: "sd2" stays audio even with a video track. For the mpeg1 splitter the tracks decide,
    // then the decoder: video gives "MPEG-1 Video", audio alone "MP3 Audio" with layer3 and "MPEG
    // Audio" without, and no track an empty name.
    const struct {
        const char* source;
        const char* splitter;
        const char* path;
        bool video, audio;
        const char* decoder; // of the first audio track
        const char* type;
    } cases[] = {
        {qt, "", "Z:\\clips\\a.M4A", false, true, "", "MPEG-4 Audio"},
        {qt, "", "Z:\\clips\\a.mp4", true, true, "", "MPEG-4 Video"},
        {qt, "", "Z:\\clips\\a.3g2", false, true, "", "3GPP Audio"},
        {qt, "", "Z:\\clips\\a.aifc", false, true, "", "AIFF Audio"},
        {qt, "", "Z:\\clips\\a.FLI", true, false, "", "FLIC Animation"},
        {qt, "", "Z:\\clips\\a.sd2", true, true, "", "SD2 Audio"},
        {qt, "", "Z:\\clips\\a.mov", true, true, "", "MOV Video"},
        // Files of other types the decoder opened: named after the extension
        // when no file-type registry names it.
        {qt, "", "Z:\\clips\\a.webm", true, true, "", "WEBM Video"},
        {qt, "", "Z:\\clips\\a.Ogg", false, true, "", "OGG Audio"},
        {qt, "", "Z:\\clips.mp4\\a", false, true, "", "MOV Audio"}, // a dot of the folder is no extension
        {qt, avi, "Z:\\a.gif", true, false, "", "GIF"},             // the source decides before the splitter
        {"187463A0-5BB7-11D3-ACBE-0080C75E246E", "", "", true, true, "", "WM Video"},
        {"187463A0-5BB7-11D3-ACBE-0080C75E246E", "", "", false, true, "", "WM Audio"},
        {"6B6D0800-9ADA-11D0-A520-00A0D10129C0", "", "", false, true, "", "ASF Audio"},
        {"A5243ECF-C4AB-42CB-9A4B-EAC90CE0DB19", "", "", false, true, "", "Audio CD Track"},
        {"30349568-DAB5-4FA9-B254-4D3BA77C7952", avi, "", true, true, "", "TTA Audio"},
        {"", avi, "", false, true, "", "AVI Audio"},
        {"", avi, "", true, true, "", "AVI Video"},
        {"", "E21BE468-5C18-43EB-B0CC-DB93A847D769", "", false, true, "", "RealAudio"},
        {"", "AFB6C280-2C41-11D3-8A60-0000F81E0E4A", "", true, true, "", "MPEG-2 Video"},
        {"", "2BE4D120-6F2E-4B3A-B0BD-E880917238DC", "", false, true, "", "MPEG Audio"},
        {"", "52B63861-DC93-11CE-A099-00AA00479A58", "", false, true, "", "MPEG-4 Video"},
        {"", mpeg1, "", true, true, layer3, "MPEG-1 Video"},
        {"", mpeg1, "", false, true, layer3, "MP3 Audio"},
        {"", mpeg1, "", false, true, "", "MPEG Audio"},
        {"", mpeg1, "", false, false, "", ""},
        {"E436EBB5-524F-11CE-9F53-0020AF0BA770", "", "", true, true, "", ""}, // an unknown source alone
        {"", "", "Z:\\a.avi", true, true, "", ""},
    };
    for (const auto& c : cases) {
        CMediaFile2 file;
        file.SetFileSourceId(UGuidUtils::GuidFromString(c.source));
        // Only slot 0 is filled; these rows say nothing about splitters in the other slots.
        file.SetSplitterId(UGuidUtils::GuidFromString(c.splitter), 0);
        file.GetFilePath().SetFilePath(c.path);
        if (c.video)
            file.AddVideoTrack(new CVideoTrack);
        if (c.audio) {
            // The track goes to the file as a raw pointer and is not deleted here. Its decoder is
            // set before it is added, so the file gets it complete.
            CAudioTrack* track = new CAudioTrack;
            track->SetDecoder(UGuidUtils::GuidFromString(c.decoder));
            file.AddAudioTrack(track);
        }
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(c.type, file.GetFileType()) << c.source << " " << c.splitter << " " << c.path;
    }
}

TEST(CMediaFile2, IdentifiersAreAnnouncedAndKeptThroughCopiesAndFiles) {
    const GUID source = UGuidUtils::GuidFromString("E436EBB5-524F-11CE-9F53-0020AF0BA770");
    const GUID splitter = UGuidUtils::GuidFromString("1B544C20-FD0B-11CE-8C63-00AA0044B51E");
    CMediaFile2 file;
    CodeRecorder recorder(file);
    EXPECT_TRUE(file.SetFileSourceId(source));
    // Setting the value it already has answers false and announces nothing.
    EXPECT_FALSE(file.SetFileSourceId(source));
    EXPECT_TRUE(file.SetSplitterId(splitter, 0));
    EXPECT_TRUE(file.SetSplitterId(splitter, 3));
    // The slots run from 0 to 3. Outside them the setter refuses, and the getter answers with an
    // empty GUID.
    EXPECT_FALSE(file.SetSplitterId(splitter, 4));
    EXPECT_FALSE(file.SetSplitterId(splitter, -1));
    EXPECT_EQ(GUID(), file.GetSplitterId(4));
    EXPECT_TRUE(file.SetChainSplitter(true));
    EXPECT_TRUE(file.SetDuration(61.5));
    // Five codes for the five accepted calls, in call order; the three refused ones leave no
    // trace. The splitter code moves with the slot: slot 0 gives 'mfl4' and slot 3 gives 'mfl7'.
    EXPECT_EQ(std::vector<LONG>({'mfl3', 'mfl4', 'mfl7', 'mfl8', 'mfl9'}), recorder.codes);

    file.GetFilePath().SetFilePath("Z:\\in\\clip.avi");
    file.GetOutputFile().SetFilePath("Z:\\out\\M4V10000.MP4");
    file.AddVideoTrack(new CVideoTrack);
    MakeSlices(file, "0-10L 20-30", 61.5);
    file.SetStatus(kStatusConverted);

    TestTempFolder folder;
    // The four ways to get a second file: through a stream, through XML, by assignment and by
    // Clone. All must carry the same state, so a new member has to be handled in each.
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        CMediaFile2 loaded;
        // Declared outside the branches so that the clone lives until the checks through result
        // are done.
        std::unique_ptr<CPersistObject> clone;
        CMediaFile2* result = &loaded;
        if (how == 0)
            StreamRoundTrip(file, loaded);
        else if (how == 1)
            XmlRoundTrip(file, loaded, folder);
        else if (how == 2)
            loaded = file;
        else {
            clone.reset(file.Clone());
            result = static_cast<CMediaFile2*>(clone.get());
        }
        EXPECT_EQ(source, result->GetFileSourceId());
        EXPECT_EQ(splitter, result->GetSplitterId(0));
        // The unused slots between 0 and 3 must stay empty; identifiers packed together would come
        // back in the wrong slots.
        EXPECT_EQ(GUID(), result->GetSplitterId(1));
        EXPECT_EQ(splitter, result->GetSplitterId(3));
        EXPECT_TRUE(result->GetChainSplitter());
        EXPECT_EQ(61.5, result->GetDuration());
        EXPECT_STREQ("Z:\\in\\clip.avi", result->GetFilePath().GetFilePath());
        EXPECT_STREQ("Z:\\out\\M4V10000.MP4", result->GetOutputFile().GetFilePath());
        EXPECT_EQ("0-10L 20-30", Slices(*result));
        // The slices must be new objects: a shared pointer would let an edit in one file change
        // the other.
        EXPECT_NE(file.GetSliceAt(0), result->GetSliceAt(0));
        EXPECT_EQ(1, result->GetVideoTrackCount());
        EXPECT_EQ(kStatusConverted, result->GetStatus());
        // 10 + 10 = 20; the link from the first slice to the second does not make the gap between
        // them count.
        EXPECT_EQ(20, result->GetConversionDuration());
    }

    // Drops what the edits since the first check announced, so that only the codes from Close
    // remain.
    recorder.codes.clear();
    file.Close();
    EXPECT_EQ(GUID(), file.GetFileSourceId());
    EXPECT_EQ(GUID(), file.GetSplitterId(3));
    EXPECT_FALSE(file.GetChainSplitter());
    EXPECT_EQ(0, file.GetDuration());
    EXPECT_EQ(0, file.GetSliceCount());
    EXPECT_FALSE(file.HasVideo());
    EXPECT_STREQ("", file.GetFilePath().GetFilePath());
    EXPECT_STREQ("", file.GetOutputFile().GetFilePath());
    EXPECT_EQ(kStatusReady, file.GetStatus());
    // The identifiers are cleared without a word; the rest through the setters.
    EXPECT_EQ(std::vector<LONG>({'mif<', 'mfl8', 'mfl9'}), recorder.codes);
}

TEST(CMediaFile2, AStoredSliceListKeepsOnlySlices) {
    CMediaFile2 saved;
    MakeSlices(saved, "0-10 20-30", 0);
    KeyedTestStorage storage;
    saved.Save("root", storage);
    // The stored list names a registered class that is no slice.
    storage.values["root/slices/type 0"] = std::to_string(static_cast<LONG>('vtrk'));
    // Loading meets a video track where the first slice was. It must be left out, since using it
    // as a slice would read another class's memory.
    CMediaFile2 file;
    file.Load("root", storage);
    // The entry is dropped, not kept as a null, so the second slice moves up to index 0. Track
    // lists in CMediaStream behave differently and keep the position.
    EXPECT_EQ("20-30", Slices(file));
    EXPECT_EQ(file.GetSliceAt(0), file.GetSlice(25.0));
}

TEST(CMediaList2, HoldsItsFilesAndAnswersOutsideTheList) {
    CMediaList2 list;
    CMediaFile2* first = new CMediaFile2;
    CMediaFile2* second = new CMediaFile2;
    second->SetDuration(12);
    list.AddFile(first);
    list.AddFile(second);
    CMediaFile2 other;
    EXPECT_EQ(2, list.GetFileCount());
    EXPECT_EQ(1, list.GetFileIndex(second));
    EXPECT_EQ(-1, list.GetFileIndex(&other));
    EXPECT_EQ(nullptr, list.GetFile(-1));
    EXPECT_EQ(nullptr, list.GetFile(2));

    CMediaList2 loaded;
    StreamRoundTrip(list, loaded);
    // Stops the test here if the count is wrong, as the next check dereferences the second file.
    ASSERT_EQ(2, loaded.GetFileCount());
    EXPECT_EQ(12, loaded.GetFile(1)->GetDuration());

    list.RemoveFile(first);
    // RemoveFile only takes the file out of the list and leaves it to the caller. The delete must
    // come after it, or the list would hold a dangling pointer.
    delete first;
    EXPECT_EQ(second, list.GetFile(0));
}
