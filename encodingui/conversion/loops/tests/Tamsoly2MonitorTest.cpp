// The Tamsoly document's sound file: WAV for an MPEG-1 system file, MP3 for
// anything else, next to the input and never over it.
#include "basicutils/framework/UGuidUtils.h"
#include "contracts/ESplitterType.h"
#include "encodingui/conversion/loops/CTamsoly2Monitor.h"
#include "mediadata/CTamsolyData.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

// An input splitter other than kMpeg1SplitterId, for the cases that must give MP3.
const char* const kAviSplitterId = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";

// Returns a std::string so that EXPECT_EQ compares the characters; two const char pointers would
// be compared by address.
std::string PathOf(CTamsolyData& data) { return static_cast<const char*>(data.GetFilePath().GetFilePath()); }

TEST(Tamsoly2MonitorTest, TheInputsSplitterChoosesWavOrMp3NextToIt) {
    struct {
        const char* input;
        const char* splitter;
        LONG type;
        const char* output;
    } cases[] = {
        {"Z:\\music\\concert.mpg", CTamsoly2Monitor::kMpeg1SplitterId, kSplitterWav,
         "Z:\\music\\concert.wav"},
        {"Z:\\music\\clip.avi", kAviSplitterId, kSplitterMp3, "Z:\\music\\clip.mp3"},
        {"Z:\\music\\no splitter.ogg", nullptr, kSplitterMp3, "Z:\\music\\no splitter.mp3"},
    };
    // Each row gets new data and a new monitor, so no type or path carries over from the row
    // before.
    for (const auto& c : cases) {
        CTamsolyData data;
        data.GetInput().GetFilePath().SetFilePath(c.input);
        // A null splitter leaves the input's id as it was created, and the result must still be
        // MP3.
        if (c.splitter)
            data.GetInput().SetSplitterId(UGuidUtils::GuidFromString(c.splitter), 0);
        CTamsoly2Monitor().Update(data);
        EXPECT_EQ(c.type, static_cast<LONG>(data.GetMediaOutput().GetSplitterType())) << c.input;
        EXPECT_EQ(c.output, PathOf(data)) << c.input;
    }
}

TEST(Tamsoly2MonitorTest, OnlyAChangedTypeForgetsTheAudioCodec) {
    CTamsolyData data;
    data.GetInput().GetFilePath().SetFilePath("Z:\\music\\clip.avi");
    data.GetInput().SetSplitterId(UGuidUtils::GuidFromString(kAviSplitterId), 0);
    CMediaOutput2& output = data.GetMediaOutput();
    // MP3 is already what this input leads to, so Update finds the type unchanged and the codec
    // name must survive.
    output.SetSplitterType(kSplitterMp3);
    output.GetAudioOutput().SetDisplayName("MPEG Layer-3");
    CTamsoly2Monitor monitor;
    monitor.Update(data);
    EXPECT_STREQ("MPEG Layer-3", output.GetAudioOutput().GetDisplayName());

    // The path stays and only the splitter changes: the type goes from MP3 to WAV, and the name
    // chosen for MP3 is emptied.
    data.GetInput().SetSplitterId(UGuidUtils::GuidFromString(CTamsoly2Monitor::kMpeg1SplitterId), 0);
    monitor.Update(data);
    EXPECT_EQ(kSplitterWav, output.GetSplitterType());
    EXPECT_STREQ("", output.GetAudioOutput().GetDisplayName());
}

TEST(Tamsoly2MonitorTest, AnInputIsNeverChosenAsItsOwnOutput) {
    CTamsolyData data;
    data.GetFilePath().SetFilePath("Z:\\music\\earlier.mp3");
    // The derived name would be Song.mp3, which differs from the input only in case. Windows
    // treats both as one file, so the earlier output path has to stay.
    data.GetInput().GetFilePath().SetFilePath("Z:\\music\\Song.MP3");
    data.GetInput().SetSplitterId(UGuidUtils::GuidFromString(kAviSplitterId), 0);
    CTamsoly2Monitor().Update(data);
    EXPECT_EQ(kSplitterMp3, data.GetMediaOutput().GetSplitterType());
    EXPECT_EQ("Z:\\music\\earlier.mp3", PathOf(data));
}

} // namespace
