/*
 * Tests the audio CD track and the reader that owns such tracks, with a made-up table of contents
 * in place of a drive. The track tests cover the link between kind and check mark, the duration
 * and what is stored. The reader tests fill it through CFakeDrive, then check counting, ownership,
 * copying and loading. CodeRecorder collects the change codes an object sends, and the storage
 * helpers save and load without a real document.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CAudioCdReader2.h"

#include <memory>
#include <string>

namespace {

// The table of contents a drive would report: number, audio or data, first
// block and length in blocks. The reader is filled from it as a drive's
// reader would fill it.
struct SDiscTrack {
    unsigned char number;
    bool audio;
    ULONG start;
    ULONG blocks;
};

// Keeps its own copy of the table and fills readers without changing it, so one constant disc
// could serve several tests. Each Fill creates new tracks.
class CFakeDrive {
public:
    explicit CFakeDrive(std::vector<SDiscTrack> toc) : mToc(std::move(toc)) {}
    void Fill(CAudioCdReader2& reader) const {
        for (const SDiscTrack& t : mToc) {
            CAudioCdTrack2* track = new CAudioCdTrack2;
            track->SetTrackNumber(t.number);
            track->SetStartAddress(t.start);
            track->SetBlockCount(t.blocks);
            // This call also sets the check mark for audio tracks, which is why Fill never calls
            // SetChecked.
            track->SetIsAudioTrack(t.audio);
            // The reader takes the new track over; nothing is deleted here.
            reader.AddTrack(track);
        }
    }

private:
    std::vector<SDiscTrack> mToc;
};

// An enhanced disc: three audio tracks and a data track at the end.
const CFakeDrive kEnhancedDisc(
    {{1, true, 0, 13500}, {2, true, 13500, 22575}, {3, true, 36075, 1}, {4, false, 47475, 200000}});

} // namespace

// The mark follows the kind: becoming an audio track checks it, becoming a data track clears it,
// and a data track refuses to be checked.
TEST(CAudioCdTrack2, OnlyAudioTracksCanBeCheckedAndTheFlagFollowsTheKind) {
    CAudioCdTrack2 track;
    EXPECT_FALSE(track.GetChecked());
    EXPECT_FALSE(track.GetIsAudioTrack());
    CodeRecorder heard(track);
    EXPECT_FALSE(track.SetChecked(true));
    EXPECT_TRUE(heard.codes.empty());

    EXPECT_TRUE(track.SetIsAudioTrack(true));
    EXPECT_TRUE(track.GetChecked());
    EXPECT_TRUE(track.SetChecked(false));
    EXPECT_TRUE(track.SetChecked(true));
    EXPECT_TRUE(track.SetIsAudioTrack(false));
    EXPECT_FALSE(track.GetChecked());
    EXPECT_FALSE(track.SetChecked(true));
    // Becoming audio sends 'act4' and 'act7', the two accepted SetChecked calls send one 'act7'
    // each, and becoming data sends 'act4' and 'act7' again. The refused calls at both ends send
    // nothing, which leaves six codes.
    EXPECT_EQ(std::vector<LONG>({'act4', 'act7', 'act7', 'act7', 'act4', 'act7'}), heard.codes);

    heard.codes.clear();
    EXPECT_TRUE(track.SetStartAddress(4500));
    EXPECT_EQ(4500u, track.GetStartAddress());
    // Setting the same address again is no change, so 'act5' appears once in the list below.
    EXPECT_FALSE(track.SetStartAddress(4500));
    EXPECT_TRUE(track.SetTrackNumber(7));
    EXPECT_TRUE(track.SetBlockCount(75));
    EXPECT_EQ(std::vector<LONG>({'act5', 'act3', 'act6'}), heard.codes);
}

// The cases include no blocks, a single block, which whole-number division would turn into 0, and
// the largest 32-bit count. For 22575 blocks the result is 22575 / 75 = 301 seconds.
TEST(CAudioCdTrack2, DurationIsSeventyFiveBlocksASecond) {
    const struct {
        ULONG blocks;
        double seconds;
    } cases[] = {{13500, 180.0}, {0, 0.0}, {1, 1.0 / 75}, {4294967295u, 4294967295.0 / 75}, {22575, 301.0}};
    for (const auto& c : cases) {
        CAudioCdTrack2 track;
        track.SetBlockCount(c.blocks);
        EXPECT_DOUBLE_EQ(c.seconds, track.GetDuration()) << c.blocks;
        EXPECT_DOUBLE_EQ(c.seconds, track.GetConversionDuration()) << c.blocks;
        // Through the media base, as the loops read it.
        EXPECT_DOUBLE_EQ(c.seconds, static_cast<CMediaInfo2&>(track).GetConversionDuration()) << c.blocks;
    }
}

// Status and estimate belong to a running conversion and stay out of the document, while
// assignment does carry them.
TEST(CAudioCdTrack2, StoresOnlyItsOwnKeys) {
    CAudioCdTrack2 track;
    track.SetTrackNumber(3);
    track.SetIsAudioTrack(true);
    track.SetStartAddress(36075);
    track.SetBlockCount(4500);
    track.GetOutputFile().SetFilePath("C:\\Music\\Track 03.mp3");
    track.SetStatus(kStatusConverted);
    track.SetEstimatedSize(1000);

    KeyedTestStorage storage;
    track.Save("root", storage);
    // The log is searched for the words rather than for exact keys, so a status or estimate stored
    // under a longer key would be caught as well.
    std::vector<std::string> keys;
    for (const std::string& line : storage.log)
        if (line.find("estimate") != std::string::npos || line.find("status") != std::string::npos)
            keys.push_back(line);
    EXPECT_TRUE(keys.empty());

    // The loaded track keeps the status and estimate it had.
    CAudioCdTrack2 loaded;
    // A status unlike both the default and the saved track's shows that loading leaves it alone.
    loaded.SetStatus(kStatusError);
    loaded.Load("root", storage);
    EXPECT_EQ(3, loaded.GetTrackNumber());
    EXPECT_TRUE(loaded.GetIsAudioTrack());
    EXPECT_TRUE(loaded.GetChecked());
    EXPECT_EQ(36075u, loaded.GetStartAddress());
    EXPECT_EQ(4500u, loaded.GetBlockCount());
    EXPECT_EQ("C:\\Music\\Track 03.mp3", std::string(loaded.GetOutputFile().GetFilePath()));
    EXPECT_EQ(kStatusError, loaded.GetStatus());
    EXPECT_EQ(0u, loaded.GetEstimatedSize());

    // A copy carries everything, the status too.
    CAudioCdTrack2 copy;
    copy = track;
    EXPECT_EQ(kStatusConverted, copy.GetStatus());
    EXPECT_EQ(1000u, copy.GetEstimatedSize());
    EXPECT_EQ(4500u, copy.GetBlockCount());
    EXPECT_EQ("C:\\Music\\Track 03.mp3", std::string(copy.GetOutputFile().GetFilePath()));
    EXPECT_TRUE(copy.IsInstanceOf('act2') && copy.IsInstanceOf('mif2'));
}

// The disc has three audio tracks and one data track, so three are checked at first and two after
// one is cleared.
TEST(CAudioCdReader2, DiscFromADriveCountsCheckedAudioTracks) {
    CAudioCdReader2 reader;
    kEnhancedDisc.Fill(reader);
    ASSERT_EQ(4, reader.GetTrackCount());
    // Audio tracks come checked, the data track does not and refuses the check.
    EXPECT_EQ(3, reader.GetCheckedTrackCount());
    EXPECT_FALSE(reader.GetTrack(3)->SetChecked(true));
    EXPECT_TRUE(reader.GetTrack(1)->SetChecked(false));
    EXPECT_EQ(2, reader.GetCheckedTrackCount());
    // 13500 blocks at 75 a second.
    EXPECT_DOUBLE_EQ(180.0, reader.GetTrack(0)->GetDuration());
    // With four tracks the valid indexes are 0 to 3; the ones just outside give null.
    EXPECT_EQ(nullptr, reader.GetTrack(4));
    EXPECT_EQ(nullptr, reader.GetTrack(-1));

    // Removing gives the track back to the caller.
    CodeRecorder heard(reader.GetTracks());
    CAudioCdTrack2* second = reader.GetTrack(1);
    reader.RemoveTrack(second);
    EXPECT_EQ(-1, reader.GetTrackIndex(second));
    EXPECT_EQ(3, reader.GetTrackCount());
    CAudioCdTrack2* extra = new CAudioCdTrack2;
    reader.AddTrack(extra);
    // Three tracks are left after the removal, at 0 to 2, so the added one lands at 3.
    EXPECT_EQ(3, reader.GetTrackIndex(extra));
    EXPECT_EQ(std::vector<LONG>({'lisv', 'lisu'}), heard.codes);
    // A removed track is the caller's to delete; the added one stays with the reader.
    delete second;
}

// Loading replaces what the reader held: five tracks before, two after, with none of the old ones
// left.
TEST(CAudioCdReader2, LoadedReaderHoldsExactlyTheStoredTracks) {
    CAudioCdReader2 two;
    CFakeDrive({{1, true, 0, 7500}, {2, false, 7500, 150}}).Fill(two);
    CAudioCdReader2 five;
    CFakeDrive({{1, true, 0, 1}, {2, true, 1, 1}, {3, true, 2, 1}, {4, true, 3, 1}, {5, true, 4, 1}})
        .Fill(five);

    StreamRoundTrip(two, five);
    ASSERT_EQ(2, five.GetTrackCount());
    EXPECT_EQ(7500u, five.GetTrack(0)->GetBlockCount());
    EXPECT_FALSE(five.GetTrack(1)->GetIsAudioTrack());
    // The second stored track is a data track and comes back unchecked.
    EXPECT_EQ(1, five.GetCheckedTrackCount());

    KeyedTestStorage storage;
    two.Save("root", storage);
    EXPECT_NE(storage.values.end(), storage.values.find("root/tracks/count"));

    // Copies hold their own clones.
    CAudioCdReader2 copy(two);
    ASSERT_EQ(2, copy.GetTrackCount());
    EXPECT_NE(two.GetTrack(0), copy.GetTrack(0));
    // Changing the copy's track must leave the source at 7500 blocks, which would fail if both
    // shared one track.
    copy.GetTrack(0)->SetBlockCount(1);
    EXPECT_EQ(7500u, two.GetTrack(0)->GetBlockCount());
    std::unique_ptr<CPersistObject> clone(two.Clone());
    EXPECT_EQ(2, static_cast<CAudioCdReader2*>(clone.get())->GetTrackCount());

    // An entry of another kind from a damaged file is never taken for a track.
    CAudioCdReader2 damaged;
    // Goes through the list itself, since AddTrack is meant for tracks. The foreign item takes
    // index 0, and the reader must answer null there and leave it out of the count.
    damaged.GetTracks().Add(new CPersistFile2);
    damaged.AddTrack(new CAudioCdTrack2);
    damaged.GetTrack(1)->SetIsAudioTrack(true);
    EXPECT_EQ(nullptr, damaged.GetTrack(0));
    EXPECT_EQ(1, damaged.GetCheckedTrackCount());
    // Loaded, only the track is kept.
    CAudioCdReader2 reloaded;
    StreamRoundTrip(damaged, reloaded);
    // The foreign item is gone after loading, so the track moves from index 1 to 0.
    ASSERT_EQ(1, reloaded.GetTrackCount());
    EXPECT_TRUE(reloaded.GetTrack(0)->GetChecked());
}
