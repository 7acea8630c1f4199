/*
 * Runs the transform chains and the file writers against real filter graphs, many of them built on
 * short generated clips. A chain starts at a source pin and appends filters behind it; the tests
 * compare the graph's filter names and pins with the order of the calls, and expect a released
 * chain to leave just what was there before. The longest test also connects a writer, runs the
 * graph to its end and probes the files it made. Chains and writers go before the source they hang
 * on.
 */
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/CRenderers.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/CSubtitleFilter.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/system/tests/TestSubtitleRenderer.h"
#include "platform/dshowbase/CMediaType.h"

#include <control.h>
#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace ChainTestKit;

namespace {

class ChainFixture : public ClipGraphTest {
protected:
    ChainFixture() : ClipGraphTest("qv chains ") {}
};

// Sets the three ids of the type here and leaves the numbers to MakeAudioInfo. Pcm(24000, 2, 16)
// describes 24 kHz stereo with 16 bits a sample, which is 24000 * 2 * 2 = 96000 bytes a second.
CMediaType Pcm(ULONG rate, WORD channels, WORD bits) {
    CMediaType pcm(&MEDIATYPE_Audio);
    pcm.subtype = MEDIASUBTYPE_PCM;
    pcm.formattype = FORMAT_WaveFormatEx;
    UDirectShowUtils::MakeAudioInfo(&pcm, rate, channels, bits);
    return pcm;
}

} // namespace

typedef ChainFixture TransformChain;

TEST_F(TransformChain, TheHandheldRoadThroughTheChainsAndTheExportWriterMakesTheMovie) {
    // The clip differs from the wanted movie in size, frame rate and sample rate (640x360 against
    // 320x240, 25 against 29.97, 48000 against 24000), so a stage that did nothing would fail a
    // check below.
    std::string clip =
        Clip("road.mp4", "-f lavfi -i testsrc=size=640x360:rate=25:duration=3 -f lavfi "
                         "-i sine=frequency=440:sample_rate=48000:duration=3 -ac 2 -c:v libx264 "
                         "-pix_fmt yuv420p -c:a aac");
    std::string movie = mFolder + "qv chains road.MP4.out.mp4";
    std::string thumbnail = mFolder + "qv chains road.THM";
    mFiles.push_back(movie);
    mFiles.push_back(thumbnail);
    // A picture left by an earlier run would otherwise satisfy the probe at the end.
    DeleteFileA(thumbnail.c_str());
    // An older, longer file of the same name is replaced whole.
    WriteFile(movie, std::string(4 << 20, 'x'));
    {
        ClipInput input(&mGraph, clip);
        ASSERT_TRUE(input.Opened());
        ASSERT_TRUE(input.Video() && input.Audio());
        CVideoTransformChain video(&mGraph, input.Video());
        CAudioTransformChain audio(&mGraph, input.Audio());
        ASSERT_TRUE(video.ConnectTimeShift(0.0));
        // 16:9 into a 4:3 frame: at 320 wide the picture takes 180 lines (320 / 16 * 9), and the
        // letter box fills the other 60 of the 240.
        ASSERT_TRUE(video.ConnectScaler(320, 240, 16.0 / 9.0, 4.0 / 3.0, kVideoScalingLetterBox, kColorI420,
                                        false, false));
        ASSERT_TRUE(video.ConnectSnapshot(CSnapshotOutput::kCaptureOneFrame, CSnapshotOutput::kImageJpeg, 2.0,
                                          true, 120, 90, thumbnail.c_str()));
        ASSERT_TRUE(video.ConnectPulseRegulator(30000.0 / 1001.0, false));
        ASSERT_TRUE(audio.ConnectTimeShift(0.0));
        ASSERT_TRUE(audio.ConnectRechanneler());
        ASSERT_TRUE(audio.ConnectResampler());

        CffPspWriter writer(&mGraph, "Writer");
        writer.SetFilePath(movie.c_str());
        ASSERT_TRUE(writer.Create());
        ASSERT_TRUE(writer.GetVideoInPin()->Connect(video.GetOutputPin(), nullptr));
        CMediaType pcm = Pcm(24000, 2, 16);
        // ConnectResampler was given no rate; 24000 enters the graph here, through the type asked
        // for on this connection, and the probe of the movie finds it again.
        ASSERT_TRUE(writer.GetAudioInPin()->Connect(audio.GetOutputPin(), &pcm));
        // The names come in the order of the calls, picture first. Both chains ask for a time
        // shifter, and since names in a filter graph are unique, the second one gets a number.
        EXPECT_EQ((std::vector<std::string>{"Source", "Splitter", "Time Shifter", "Scaler", "Snap Shot",
                                            "Pulse Regulator", "Time Shifter 0001", "Audio Rechanneler",
                                            "Audio Resampler", "Writer"}),
                  FilterNames(mGraph));
        EXPECT_FALSE(video.IsDecoderPin());
        unsigned short width = 0, height = 0;
        double rate = 0, aspect = 0;
        ASSERT_TRUE(video.GetVideoSetting(width, height, rate, aspect));
        EXPECT_EQ(320, width);
        EXPECT_EQ(240, height);
        EXPECT_NEAR(29.97, rate, 0.01);

        ASSERT_TRUE(RunToEnd(mGraph, 120000));
        // From the writer back towards the source. What remains belongs to input, which takes it
        // along at the end of the block.
        writer.Release();
        video.Release();
        audio.Release();
        EXPECT_EQ((std::vector<std::string>{"Source", "Splitter"}), FilterNames(mGraph));
    }
    EXPECT_EQ(0, FilterCount(mGraph));

    // Probed after the block, when the graph holds no filter that could still have the files open.
    EXPECT_EQ("mpeg4", Probe(movie, "v:0", "codec_name"));
    EXPECT_EQ("320", Probe(movie, "v:0", "width"));
    EXPECT_EQ("240", Probe(movie, "v:0", "height"));
    EXPECT_EQ("aac", Probe(movie, "a:0", "codec_name"));
    EXPECT_EQ("24000", Probe(movie, "a:0", "sample_rate"));
    EXPECT_EQ("2", Probe(movie, "a:0", "channels"));
    // 4 << 20 is 4194304 bytes, the size of the old file. A writer that overwrote its start
    // without cutting it off would leave that size.
    EXPECT_LT(FileSize(movie), DWORD(4 << 20));
    EXPECT_EQ("mjpeg", Probe(thumbnail, "v:0", "codec_name"));
    EXPECT_EQ("120", Probe(thumbnail, "v:0", "width"));
}

TEST_F(TransformChain, FiltersAreAppendedInTheOrderAskedReusedAndAllReleased) {
    std::string clip = Clip("tone.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -ac 2");
    ClipInput input(&mGraph, clip);
    ASSERT_TRUE(input.Opened());
    ASSERT_TRUE(input.Audio());
    // On the heap so that the chain can be destroyed further down while input is still there to be
    // examined.
    auto chain = std::make_unique<CAudioTransformChain>(&mGraph, input.Audio());
    EXPECT_EQ(input.Audio(), chain->GetOutputPin());
    ASSERT_TRUE(chain->ConnectResampler());
    ASSERT_TRUE(chain->ConnectTimeDropper());
    ASSERT_TRUE(chain->ConnectRechanneler());
    ASSERT_TRUE(chain->ConnectTimeCleaner());
    EXPECT_EQ((std::vector<std::string>{"Source", "Splitter", "Audio Resampler", "Time Dropper",
                                        "Audio Rechanneler", "Time Cleaner"}),
              FilterNames(mGraph));
    // The walk from the source pin follows the order of the calls.
    std::vector<std::string> walk;
    // Each step goes from one output pin to the output pin of the next filter. The loop ends at a
    // pin with no connection; the check for an unchanged pin keeps it from running forever if
    // GetNextPin gets no further.
    for (CFilterPin* pin = input.Audio(); pin->GetConnectedPin();) {
        CFilterPin* next = chain->GetNextPin(pin);
        if (next == pin)
            break;
        walk.push_back(std::string(next->GetFilter()->GetName()));
        pin = next;
    }
    EXPECT_EQ(
        (std::vector<std::string>{"Audio Resampler", "Time Dropper", "Audio Rechanneler", "Time Cleaner"}),
        walk);
    EXPECT_EQ(chain->GetOutputPin()->GetFilter()->GetName(), CString("Time Cleaner"));
    // Four filters make four steps back to the source pin; one more step from there stays on it.
    CFilterPin* pin = chain->GetOutputPin();
    for (int step = 0; step < 4; ++step)
        pin = chain->GetPreviousPin(pin);
    EXPECT_EQ(input.Audio(), pin);
    EXPECT_EQ(input.Audio(), chain->GetPreviousPin(input.Audio()));

    // A kind already in the chain stays where it is: one down-mixer.
    EXPECT_TRUE(chain->ConnectRechanneler());
    // Source, splitter and the four transforms: the second request for a rechanneler succeeds
    // without adding a seventh filter.
    EXPECT_EQ(6, FilterCount(mGraph));
    EXPECT_STREQ("Time Cleaner", chain->GetOutputPin()->GetFilter()->GetName());

    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    EXPECT_TRUE(chain->GetAudioSettings(rate, channels, bits));
    EXPECT_EQ(2, channels);

    // The platform pin is asked as well, because the wrappers could forget a connection that the
    // filters still have. It answers that it is not connected, so there is no peer to release.
    IPin* source = input.Audio()->GetPin();
    chain.reset();
    EXPECT_EQ((std::vector<std::string>{"Source", "Splitter"}), FilterNames(mGraph));
    IPin* peer = nullptr;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, source->ConnectedTo(&peer));
}

TEST_F(TransformChain, AFailedAppendLeavesTheChainAsItWas) {
    std::string clip = Clip("fail.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -ac 2");
    ClipInput input(&mGraph, clip);
    ASSERT_TRUE(input.Opened());
    CAudioTransformChain chain(&mGraph, input.Audio());
    ASSERT_TRUE(chain.ConnectTimeShift(0.5));
    // No compressor of that name is installed.
    EXPECT_FALSE(chain.ConnectEncoder("No Such Audio Codec", "", 44100, 2, 16));
    // Source, splitter and the time shifter; the failed encoder has left nothing behind.
    EXPECT_EQ(3, FilterCount(mGraph));
    EXPECT_STREQ("Time Shifter", chain.GetOutputPin()->GetFilter()->GetName());
    // No subtitle pin was set on this chain, and the call then succeeds without adding a filter.
    CVideoTransformChain wrong(&mGraph, input.Audio());
    EXPECT_TRUE(wrong.ConnectSubtitleMixer());
    EXPECT_EQ(3, FilterCount(mGraph));
}

// A picture with a subtitle stream: the mixer takes the picture between the
// source and the scaler, the subtitles on its own input, and goes with the chain.
TEST_F(TransformChain, TheSubtitleMixerBurnsTheSubtitlePinIntoThePictureBeforeTheScaler) {
    const GUID sourceId = TestClassId(51);
    CTestClassRegistration sourceClass(sourceId, [sourceId] { return MakeTestSubtitleSource(sourceId); });
    CDirectShowFilter source(&mGraph, "Source");
    source.SetId(sourceId, false, false, false);
    ASSERT_TRUE(source.Create());
    CFilterPin video(&source, "Video", false);
    video.SearchTag("Video", true);
    CFilterPin subtitle(&source, "Subtitle", false);
    subtitle.SearchTag("Subtitle", true);
    IPin* subtitleSide = subtitle.GetPin();
    ASSERT_NE(nullptr, subtitleSide);

    {
        // No renderer on this platform: the picture goes on without it.
        CVideoTransformChain chain(&mGraph, &video);
        // With a subtitle pin set but no renderer to be had, the mixer fails, yet the output pin
        // stays the source's own, so more filters can still be appended.
        chain.SetSubtitlePin(&subtitle);
        EXPECT_FALSE(chain.ConnectSubtitleMixer());
        EXPECT_EQ(nullptr, chain.GetSubtitleMixer());
        EXPECT_EQ((std::vector<std::string>{"Source"}), FilterNames(mGraph));
        EXPECT_EQ(&video, chain.GetOutputPin());
    }

    // Either make of renderer, each naming its pins its own way.
    for (const GUID& id : {kSubtitleRendererId, kSubtitleRendererId2}) {
        CTestSubtitleRenderer renderer(id);
        {
            CVideoTransformChain chain(&mGraph, &video);
            chain.SetSubtitlePin(&subtitle);
            ASSERT_TRUE(chain.ConnectSubtitleMixer());
            ASSERT_TRUE(chain.ConnectScaler(160, 120, 0, 0, 0, 0, 4.0 / 3.0, kColorI420, false, false));
            EXPECT_EQ((std::vector<std::string>{"Source", "Subtitle", "Scaler"}), FilterNames(mGraph));
            CSubtitleFilter* mixer = chain.GetSubtitleMixer();
            ASSERT_NE(nullptr, mixer);
            // The mixer has two inputs: the picture goes in at GetVideoPin and the subtitles at
            // GetInputPin.
            EXPECT_EQ(mixer->GetVideoPin(), video.GetConnectedPin());
            EXPECT_EQ(mixer->GetInputPin(), subtitle.GetConnectedPin());
            IPin* peer = nullptr;
            ASSERT_EQ(S_OK, subtitleSide->ConnectedTo(&peer));
            EXPECT_EQ(mixer->GetInputPin()->GetPin(), peer);
            // ConnectedTo hands out a reference, which has to be given back.
            peer->Release();
            EXPECT_STREQ("Scaler", chain.GetOutputPin()->GetFilter()->GetName());
            EXPECT_EQ(mixer->GetOutputPin(), chain.GetPreviousPin(chain.GetOutputPin()));
            // From the mixer the way back follows the picture, not the subtitles, so it ends at
            // the video pin.
            EXPECT_EQ(&video, chain.GetPreviousPin(mixer->GetOutputPin()));
            unsigned short width = 0, height = 0;
            double aspect = 0;
            ASSERT_TRUE(chain.GetVideoSize(width, height, aspect));
            EXPECT_EQ(160, width);
            EXPECT_EQ(120, height);

            // Once per chain.
            EXPECT_TRUE(chain.ConnectSubtitleMixer());
            EXPECT_EQ(mixer, chain.GetSubtitleMixer());
            EXPECT_EQ(3, FilterCount(mGraph));
            EXPECT_EQ(1, renderer.Created());
        }
        EXPECT_EQ((std::vector<std::string>{"Source"}), FilterNames(mGraph));
        IPin* peer = nullptr;
        // Both source pins must be free again, because the next renderer connects to the same
        // ones.
        EXPECT_EQ(VFW_E_NOT_CONNECTED, subtitleSide->ConnectedTo(&peer));
        EXPECT_EQ(nullptr, subtitle.GetConnectedPin());
        EXPECT_EQ(nullptr, video.GetConnectedPin());
    }
    source.Release();
}

typedef ChainFixture FileWriters;

TEST_F(FileWriters, TheStandardWriterDeletesAnOldFileAndTheMediaWriterLeavesItToItsFilter) {
    std::string standardOut = mFolder + "qv chains standard.bin";
    std::string mediaOut = mFolder + "qv chains media.bin";
    mFiles.push_back(standardOut);
    mFiles.push_back(mediaOut);
    for (bool standard : {true, false}) {
        const std::string& out = standard ? standardOut : mediaOut;
        WriteFile(out, std::string(1 << 20, 'x'));
        std::unique_ptr<CMediaFileWriter> writer(standard ? new CStandardFileWriter(&mGraph, "Writer")
                                                          : new CMediaFileWriter(&mGraph, "Writer"));
        writer->SetFilePath(out.c_str());
        ASSERT_TRUE(writer->Create()) << standard;
        // Nothing has been written yet, so the standard writer must have deleted the file in
        // Create.
        EXPECT_EQ(!standard, FileExists(out));
        EXPECT_EQ(nullptr, writer->GetVideoInPin());
        EXPECT_EQ(1, FilterCount(mGraph));
        writer->Release();
        EXPECT_EQ(0, FilterCount(mGraph));
    }
}

TEST_F(FileWriters, WithoutAFileSinkOrWithoutAFilterTheWritersFail) {
    std::string folder = mFolder + "qv chains images\\deep";
    CImageFileWriter images(&mGraph, "Images");
    images.SetFilePath(folder.c_str());
    // The image-sequence filter is not part of this system.
    EXPECT_FALSE(images.Create());
    // A failed creation must not leave the folders of the path behind.
    EXPECT_FALSE(FileExists(folder));
    CUntimedRenderer renderer(&mGraph, "Renderer");
    EXPECT_TRUE(renderer.Create());
    EXPECT_TRUE(renderer.GetRenderedInput() != nullptr);
    CAudioRendererFilter sound(&mGraph, "Audio Renderer");
    EXPECT_EQ(nullptr, sound.GetVideoInPin());
    // Only the untimed renderer counts: the sound renderer was built but not created, which is
    // enough to ask it for its pins.
    EXPECT_EQ(1, FilterCount(mGraph));
}

TEST(VideoRendererWrapper, IsTheGraphsRendererWhileItLives) {
    // Neither the graph nor the renderer is created: the constructor alone announces the renderer
    // to the graph, and the destructor takes it back, so the graph does not keep a dangling
    // pointer.
    CDirectShowGraph graph;
    {
        CVideoRenderer renderer(&graph, "Video Renderer");
        EXPECT_EQ(&renderer, graph.GetVideoRenderer());
    }
    EXPECT_EQ(nullptr, graph.GetVideoRenderer());
}

TEST_F(TransformChain, DecodersAreTriedInPreferenceOrderAndTheirUseIsRecorded) {
    std::string clip =
        Clip("decoders.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -ac 2");
    std::string ini = mFolder + "qv chains decoders.ini";
    // Decisions kept from an earlier run could change which decoders are tried.
    DeleteFileA(ini.c_str());
    mFiles.push_back(ini);
    ClipInput input(&mGraph, clip);
    ASSERT_TRUE(input.Opened());
    // Our own filters stand in for decoders: the colour converter takes no sound,
    // the cleaner is recorded as refused, the down-mixer takes it.
    CDecoderInfo info;
    info.GetIniProfile().SetIniFile(ini.c_str());
    // The order of these calls is the order of preference. The cleaner comes first but is passed
    // over for the refusal recorded below; the converter is tried and fails, which leaves the
    // down-mixer.
    info.AddDefaultCodec(CLSID_SelvaneTimeCleaner, "Refused", false);
    info.AddDefaultCodec(CLSID_SelvaneColorConverter, "Video only", false);
    info.AddDefaultCodec(CLSID_SelvaneAudioChannelDownSampler, "Taker", false);
    const GUID pcm = MEDIASUBTYPE_PCM;
    info.SetUseDecoder(CLSID_SelvaneTimeCleaner, pcm, false);

    CAudioTransformChain chain(&mGraph, input.Audio());
    ASSERT_TRUE(chain.DynamicConnectDecoderList(&info));
    EXPECT_TRUE(chain.GetDecoderId() == CLSID_SelvaneAudioChannelDownSampler);
    // One decoder filter: the failed try with the converter has left none in the graph.
    EXPECT_EQ((std::vector<std::string>{"Source", "Splitter", "Decoder"}), FilterNames(mGraph));
    struct Row {
        const GUID* id;
        bool allowed, decided;
    } rows[] = {
        {&CLSID_SelvaneTimeCleaner, false, true},
        // A decoder that merely failed to connect stays allowed.
        {&CLSID_SelvaneColorConverter, true, true},
        {&CLSID_SelvaneAudioChannelDownSampler, true, true},
    };
    for (const Row& row : rows) {
        // Both start at the opposite of what is expected, so a value that UseDecoder did not write
        // would be noticed.
        bool dmo = true, decided = false;
        EXPECT_EQ(row.allowed, info.UseDecoder(*row.id, pcm, dmo, decided));
        EXPECT_EQ(row.decided, decided);
        EXPECT_FALSE(dmo);
    }
    GUID subtype = GUID_NULL, decoder = GUID_NULL, decoder2 = GUID_NULL;
    ULONG code = 0;
    bool uncompressed = false;
    ASSERT_TRUE(chain.GetStreamType(subtype, code, uncompressed, decoder, decoder2));
    EXPECT_TRUE(subtype == pcm);
    // 1 is the format tag of PCM in a WAVEFORMATEX.
    EXPECT_EQ(1u, code);
    EXPECT_TRUE(uncompressed);
    EXPECT_TRUE(decoder == CLSID_SelvaneAudioChannelDownSampler);
    EXPECT_TRUE(decoder2 == GUID_NULL);
    chain.Release();
    EXPECT_EQ(2, FilterCount(mGraph));
}
