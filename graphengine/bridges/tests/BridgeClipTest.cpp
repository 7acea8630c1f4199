/*
 * Opens real clips from a folder named by an environment variable and checks that a preview bridge
 * hands their streams on as render pins. Before a clip is opened, the filters of a DLL beside the
 * test program are registered, the splitter registry is installed in a static pointer, and a graph
 * is created. The file input then feeds the bridge, whose pins are compared with the input's own.
 * Teardown runs the other way: bridge, input, graph, registry pointer, COM.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <cstdlib>
#include <string>

namespace {

std::string ClipFolder() {
    // An unset variable becomes an empty string, because building a std::string from a null
    // pointer is undefined.
    const char* folder = getenv("QV_INPUT_CLIPS");
    return folder ? folder : "";
}

void RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // Adding 1 keeps the backslash: "C:\t\a.exe" gives "C:\t\commonfilters.dll". Without a
    // backslash npos + 1 wraps to 0, which leaves the bare DLL name.
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    ASSERT_NE(nullptr, entry) << module;
    ASSERT_EQ(S_OK, entry());
}

// A clip opened by the file input through the default registry, then bridged for playback.
TEST(BridgeClipTest, PreviewBridgeOffersAFilesStreamsAsRenderPins) {
    ASSERT_FALSE(ClipFolder().empty()) << "QV_INPUT_CLIPS names the folder of the clips";
    CoInitialize(nullptr);
    RegisterOwnFilters();
    {
        RedirectedAppData folders;
        CSplitterInfo info;
        // The static points at a local, so it has to be cleared before this block ends.
        CSplitterInfo::sSplitterInfo = &info;
        struct {
            const char* file;
            int video, audio;
        } clips[] = {{"h264.mp4", 1, 1}, {"sound.wav", 0, 1}};
        for (const auto& clip : clips) {
            SCOPED_TRACE(clip.file);
            CDirectShowGraph graph;
            ASSERT_TRUE(graph.Create());
            {
                // This inner block destroys the bridge and the input before the graph is released.
                CFileInputFilters2 input(&graph);
                input.SetFilePath((ClipFolder() + "\\" + clip.file).c_str());
                ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
                ASSERT_EQ(clip.video, input.GetVideoPinCount(kOutputProcessing));
                ASSERT_EQ(clip.audio, input.GetAudioPinCount(kOutputProcessing));

                CPreviewBridge bridge(&graph);
                ASSERT_TRUE(bridge.Connect(&input));
                EXPECT_EQ(clip.video, bridge.GetVideoPinCount(kOutputRender));
                EXPECT_EQ(clip.audio, bridge.GetAudioPinCount(kOutputRender));
                EXPECT_EQ(input.GetAudioPin(kOutputProcessing, 0), bridge.GetAudioPin(kOutputRender, 0));
                EXPECT_NE(nullptr, bridge.GetAudioPin(kOutputRender, 0)->GetPin());
                // The sound clip has no video pin to compare.
                if (clip.video) {
                    EXPECT_EQ(input.GetVideoPin(kOutputProcessing, 0), bridge.GetVideoPin(kOutputRender, 0));
                }
                EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputProcessing));
                EXPECT_EQ(0, bridge.GetAudioPinCount(kOutputProcessing));
                bridge.Disconnect();
                bridge.Release();
                input.Disconnect();
                input.Release();
            }
            graph.Release();
        }
        CSplitterInfo::sSplitterInfo = nullptr;
    }
    CoUninitialize();
}

} // namespace
