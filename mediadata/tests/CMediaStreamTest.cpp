/*
 * Checks the base information of a media item, its status and estimated size, and the stream built
 * on it, which holds video, audio and subtitle tracks with a selection for each kind. Setters
 * answer whether they took the value and announce real changes, which a recorder collects. The
 * stream tests then follow the selections through removal, storage and Close, and show what the
 * getters answer when there is nothing valid to return.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CMediaStream.h"

#include <map>
#include <memory>

namespace {

// Makes a stereo track that belongs to the caller until it is added to a stream. The rate is what
// tells tracks apart in the summaries.
CAudioTrack* Audio(ULONG rate) {
    CAudioTrack* track = new CAudioTrack;
    track->GetAudioInfo().SetSampleRate(rate);
    track->GetAudioInfo().SetChannel(2);
    return track;
}

// Sets only the size; the frame rate stays unset, hence the "0.00fps" in the expected summary.
CVideoTrack* Video(unsigned short width) {
    CVideoTrack* track = new CVideoTrack;
    track->GetVideoInfo().SetWidth(width);
    track->GetVideoInfo().SetHeight(240);
    return track;
}

} // namespace

TEST(CMediaInfo2, StatusChangesAreAnnouncedAndCloseResets) {
    CMediaInfo2 info;
    CodeRecorder recorder(info);
    EXPECT_TRUE(info.SetStatus(kStatusConverting));
    EXPECT_TRUE(info.SetStatus(kStatusConverted));
    // The same status again is no change: false, and no code.
    EXPECT_FALSE(info.SetStatus(kStatusConverted));
    EXPECT_TRUE(info.SetEstimatedSize(123456));
    // This class has no slices or length to measure, so the answer is zero.
    EXPECT_EQ(0.0, info.GetConversionDuration());
    CMediaInfo2 loaded;
    StreamRoundTrip(info, loaded);
    EXPECT_EQ(kStatusConverted, loaded.GetStatus());
    EXPECT_EQ(123456u, loaded.GetEstimatedSize());
    info.Close();
    EXPECT_EQ(kStatusReady, info.GetStatus());
    EXPECT_EQ(0u, info.GetEstimatedSize());
    // Two status changes and one size change, then Close resetting the size before the status. The
    // round trip adds nothing.
    EXPECT_EQ(std::vector<LONG>({'mif<', 'mif<', 'mif:', 'mif:', 'mif<'}), recorder.codes);
}

// An item stored while it was converting was never finished: it comes back
// ready; every other status comes back as it was.
TEST(CMediaInfo2, AStoredConvertingStatusLoadsAsReady) {
    const struct {
        EProcessStatus stored, loaded;
    } cases[] = {{kStatusReady, kStatusReady},
                 {kStatusConverting, kStatusReady},
                 {kStatusConverted, kStatusConverted},
                 {kStatusCanceled, kStatusCanceled},
                 {kStatusError, kStatusError}};
    for (const auto& c : cases) {
        CMediaInfo2 info, loaded;
        info.SetStatus(c.stored);
        // Starts from a different status, so the "ready" expected in the first two rows must come
        // from loading.
        loaded.SetStatus(kStatusError);
        StreamRoundTrip(info, loaded);
        EXPECT_EQ(c.loaded, loaded.GetStatus()) << c.stored;
    }
}

TEST(CMediaStream, SelectionsStayValidIndexes) {
    CMediaStream stream;
    CAudioTrack* first = Audio(44100);
    CAudioTrack* second = Audio(48000);
    stream.AddAudioTrack(first);
    stream.AddAudioTrack(second);
    // With two tracks only 0 and 1 are valid; a refused index leaves the selection where it was.
    EXPECT_FALSE(stream.SetSelectAudio(3));
    EXPECT_EQ(0, stream.GetSelectAudio());
    EXPECT_TRUE(stream.SetSelectAudio(1));
    EXPECT_EQ(second, stream.GetSelectedAudio());
    EXPECT_STREQ("48000hz, 2ch", stream.GetAudioSummary());

    // Attached only now, so the codes show what the removal alone announces.
    CodeRecorder recorder(stream);
    // Removes the selected track at index 1. The selection would then point past the one track
    // left, so it goes back to 0 and that change is announced.
    stream.RemoveAudioTrack(second);
    // Removing a track gives it back to the caller, who has to delete it.
    delete second;
    EXPECT_EQ(0, stream.GetSelectAudio());
    EXPECT_EQ(std::vector<LONG>({'mdsv'}), recorder.codes);
    EXPECT_EQ(first, stream.GetSelectedAudio());

    // A selection past the list falls back to the first track.
    stream.AddVideoTrack(Video(320));
    EXPECT_FALSE(stream.SetSelectVideo(2));
    EXPECT_EQ(stream.GetVideoTrack(0), stream.GetSelectedVideo());
    EXPECT_EQ(nullptr, stream.GetVideoTrack(1));
    EXPECT_EQ(nullptr, stream.GetVideoTrack(-1));

    // Subtitles only when shown.
    stream.AddSubtitleTrack(new CSubtitleTrack);
    EXPECT_TRUE(stream.HasSubtitle());
    // A subtitle track is there, but showing is still off, so none counts as selected.
    EXPECT_EQ(nullptr, stream.GetSelectedSubtitle());
    EXPECT_TRUE(stream.SetShowSubtitle(true));
    EXPECT_EQ(stream.GetSubtitleTrack(0), stream.GetSelectedSubtitle());

    CMediaStream empty;
    // The selection is 0 even with no tracks, so callers must expect null here; the summary gives
    // an empty text, not null.
    EXPECT_EQ(nullptr, empty.GetSelectedVideo());
    EXPECT_STREQ("", empty.GetVideoSummary());
    EXPECT_FALSE(empty.HasAudio());
}

TEST(CMediaStream, TracksRoundTripAndCloseEmptiesEverything) {
    CMediaStream stream;
    stream.AddVideoTrack(Video(320));
    stream.AddVideoTrack(Video(640));
    stream.AddAudioTrack(Audio(22050));
    stream.AddSubtitleTrack(new CSubtitleTrack);
    // Selects the second track, so a copy that lost the selection would summarize the 320 wide one
    // instead.
    stream.SetSelectVideo(1);
    stream.SetShowSubtitle(true);
    stream.SetStatus(kStatusError);

    TestTempFolder folder;
    for (int how = 0; how < 3; ++how) {
        CMediaStream loaded;
        if (how == 0)
            StreamRoundTrip(stream, loaded);
        else if (how == 1)
            XmlRoundTrip(stream, loaded, folder);
        else
            loaded = stream;
        SCOPED_TRACE(how);
        // Ends the test on a wrong count before the tracks are used.
        ASSERT_EQ(2, loaded.GetVideoTrackCount());
        EXPECT_EQ(1, loaded.GetAudioTrackCount());
        EXPECT_EQ(1, loaded.GetSubtitleTrackCount());
        EXPECT_EQ(1, loaded.GetSelectVideo());
        EXPECT_TRUE(loaded.GetShowSubtitle());
        EXPECT_EQ(kStatusError, loaded.GetStatus());
        EXPECT_STREQ("640x240, 0.00fps", loaded.GetVideoSummary());
        EXPECT_STREQ("22050hz, 2ch", loaded.GetAudioSummary());
        EXPECT_NE(stream.GetVideoTrack(0), loaded.GetVideoTrack(0)) << "copies hold their own tracks";
    }

    stream.Close();
    // Close empties all three lists and sets the selection back to 0, since an index kept from
    // before would point at nothing.
    EXPECT_FALSE(stream.HasVideo() || stream.HasAudio() || stream.HasSubtitle());
    EXPECT_EQ(0, stream.GetSelectVideo());
    EXPECT_EQ(kStatusReady, stream.GetStatus());
    EXPECT_TRUE(stream.GetShowSubtitle()) << "only the selections are reset";
}

TEST(CMediaStream, ATrackOfAnotherKindInALoadedListIsNotTakenForOne) {
    CMediaStream saved;
    saved.AddAudioTrack(Audio(44100));
    KeyedTestStorage storage;
    saved.Save("root", storage);
    // The document's video list holds what was saved as the audio list.
    const std::string from = "root/audio tracks/", to = "root/video tracks/";
    // Collected apart first, so that storage.values does not grow while it is being walked. The
    // audio entries stay where they are, which is why the audio summary still works at the end.
    std::map<std::string, std::string> moved;
    for (const auto& entry : storage.values)
        if (entry.first.compare(0, from.size(), from) == 0)
            moved[to + entry.first.substr(from.size())] = entry.second;
    for (const auto& entry : moved)
        storage.values[entry.first] = entry.second;
    CMediaStream stream;
    stream.Load("root", storage);
    // The wrong track keeps its place in the count, but the getter answers null for it. An index
    // below the count is therefore no promise of a track, and code walking the list must check
    // each pointer.
    ASSERT_EQ(1, stream.GetVideoTrackCount());
    EXPECT_EQ(nullptr, stream.GetVideoTrack(0));
    EXPECT_EQ(nullptr, stream.GetSelectedVideo());
    EXPECT_STREQ("", stream.GetVideoSummary());
    EXPECT_STREQ("44100hz, 2ch", stream.GetAudioSummary());
}
