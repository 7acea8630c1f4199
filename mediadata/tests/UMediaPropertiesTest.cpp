/*
 * Builds media files and a lone video track in memory, passes them to
 * UMediaProperties::FillProperties and compares the resulting name and value rows with literal
 * tables. Rows flattens a CPropertyList into string pairs, so a comparison covers the texts, the
 * number formatting and the order at once. Both tests start from FillAsChecked and then vary the
 * tracks or leave them out.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/CPropertyList.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/UMediaProperties.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// First is the property name, with two leading spaces for a row under a track heading, and second
// is its value.
typedef std::vector<std::pair<std::string, std::string>> TRows;

TRows Rows(const CPropertyList& list) {
    TRows rows;
    for (int i = 0; i < list.GetValueCount(); ++i)
        rows.emplace_back(static_cast<LPCSTR>(list.GetValue(i)->GetName()),
                          static_cast<LPCSTR>(list.GetValue(i)->GetValue()));
    return rows;
}

// The track is allocated here and handed straight to AddAudioTrack; the tests never delete it. The
// sample size is fixed at 16 bits.
CAudioTrack* Audio(const char* decoder, ULONG rate, unsigned short channels) {
    CAudioTrack* track = new CAudioTrack;
    track->SetDecoder(UGuidUtils::GuidFromString(decoder));
    track->GetAudioInfo().SetSampleRate(rate);
    track->GetAudioInfo().SetChannel(channels);
    track->GetAudioInfo().SetBitsPerSample(16);
    return track;
}

// A media file as the file check fills it for an AVI clip with MPEG-4 video
// and MP3 audio.
void FillAsChecked(CMediaFile2& file) {
    file.GetFilePath().SetFilePath("Z:\\clips\\holiday trip.avi");
    file.SetFileSourceId(UGuidUtils::GuidFromString("E436EBB5-524F-11CE-9F53-0020AF0BA770"));
    file.SetSplitterId(UGuidUtils::GuidFromString("1B544C20-FD0B-11CE-8C63-00AA0044B51E"), 0);
    // The splitter and the duration are filled in as well, yet the expected tables have no row for
    // either.
    file.SetDuration(12.5);
    CVideoTrack* video = new CVideoTrack;
    // The low byte comes first in memory, so the value is stored as 58 56 49 44, which are the
    // letters X, V, I, D of the Compression row.
    video->SetFourcc(0x44495658); // "XVID" in memory order
    video->SetDecoder(UGuidUtils::GuidFromString("64697678-0000-0010-8000-00AA00389B71"));
    video->GetVideoInfo().SetWidth(720);
    video->GetVideoInfo().SetHeight(480);
    video->GetVideoInfo().SetFrameRate(29.97);
    // 16 / 9 is 1.777..., which the list shows rounded to two decimals as 1.78.
    video->GetAspectRatio().SetOriginal(16.0 / 9.0);
    file.AddVideoTrack(video);
    file.AddAudioTrack(Audio("38BE3000-DBF4-11D0-860E-00A024CFEF6D", 44100, 2));
}

} // namespace

TEST(UMediaProperties, ACheckedFileListsItsTracksUnderTheirHeadings) {
    CMediaFile2 file;
    FillAsChecked(file);
    CPropertyList list;
    // A row put in beforehand must stay at the front, which shows that FillProperties appends and
    // does not clear the list.
    list.AddProperty("kept", "first");
    UMediaProperties::FillProperties(list, file);
    const TRows expected = {
        {"kept", "first"},
        {"File Name", "holiday trip.avi"},
        {"Path", "Z:\\clips"},
        {"Type", "AVI Video"},
        {"Video", ""},
        {"  Compression", "XVID"},
        {"  Decoder", "64697678-0000-0010-8000-00AA00389B71"},
        {"  Width", "720"},
        {"  Height", "480"},
        {"  Frame Rate", "29.97"},
        {"  Aspect Ratio", "1.78"},
        {"Audio", ""},
        {"  Decoder", "38BE3000-DBF4-11D0-860E-00A024CFEF6D"},
        {"  Sample Rate", "44100"},
        {"  Channel", "2"},
        {"  Bits/Sample", "16"},
        {"Subtitle", "0"},
    };
    EXPECT_EQ(expected, Rows(list));
}

TEST(UMediaProperties, SeveralTracksAreNumberedAndUndecodedOnesHaveNoDecoderRows) {
    CMediaFile2 file;
    FillAsChecked(file);
    file.AddAudioTrack(Audio("", 22050, 1));
    file.AddSubtitleTrack(new CSubtitleTrack);
    file.AddSubtitleTrack(new CSubtitleTrack);
    CPropertyList list;
    UMediaProperties::FillProperties(list, file);
    TRows rows = Rows(list);
    // With two audio tracks the headings become "Audio 1" and "Audio 2", while subtitle tracks
    // give just one row with their count.
    const TRows tail = {
        {"Audio 1", ""},
        {"  Decoder", "38BE3000-DBF4-11D0-860E-00A024CFEF6D"},
        {"  Sample Rate", "44100"},
        {"  Channel", "2"},
        {"  Bits/Sample", "16"},
        {"Audio 2", ""},
        {"  Sample Rate", "22050"},
        {"  Channel", "1"},
        {"  Bits/Sample", "16"},
        {"Subtitle", "2"},
    };
    // The size must be checked first: with fewer rows than the tail has, the iterator below would
    // point before the start of the vector.
    ASSERT_GE(rows.size(), tail.size());
    EXPECT_EQ(tail, TRows(rows.end() - tail.size(), rows.end()));
    EXPECT_EQ("Video", rows[3].first) << "a single video track has no number";

    CVideoTrack undecoded;
    undecoded.GetVideoInfo().SetWidth(320);
    CPropertyList track;
    // Index 2 gives the heading "Video 3", so the index counts from zero. The unset height, rate
    // and ratio still get rows with zeros, but compression and decoder get none.
    UMediaProperties::FillProperties(track, undecoded, 2, true);
    const TRows video = {{"Video 3", ""},
                         {"  Width", "320"},
                         {"  Height", "0"},
                         {"  Frame Rate", "0.00"},
                         {"  Aspect Ratio", "0.00"}};
    EXPECT_EQ(video, Rows(track));

    // A file without tracks has no Video or Audio heading, but keeps its three file rows and the
    // subtitle count.
    CMediaFile2 bare;
    CPropertyList empty;
    UMediaProperties::FillProperties(empty, bare);
    const TRows none = {{"File Name", ""}, {"Path", ""}, {"Type", ""}, {"Subtitle", "0"}};
    EXPECT_EQ(none, Rows(empty));
}
