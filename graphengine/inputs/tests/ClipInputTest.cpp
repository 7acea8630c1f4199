/*
 * Opens each sample clip through the filter registry on a real DirectShow graph and checks that
 * the expected number of video and audio pins comes out. Suite setup registers the filter module
 * and builds one shared CSplitterInfo, which the input under test and the name lookup for the
 * report both rely on. Each table row then becomes one test: it builds a graph, connects the
 * input, logs the source and splitters that were chosen, and compares pin counts and, for some
 * rows, the exact chain. The clips come from the folder named by QV_INPUT_CLIPS, without which
 * every row fails.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string ClipFolder() {
    const char* folder = getenv("QV_INPUT_CLIPS");
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // string, which the test asserts against.
    return folder ? folder : "";
}

// Our own filter module beside the test, for the registry's QuickTime Decoder rows.
void RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // Keeps the final backslash: C:\bin\test.exe gives C:\bin\commonfilters.dll. With no
    // backslash, npos + 1 wraps to 0 and the bare module name is left.
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    // A failed load and a missing export both leave this null, so one assertion covers the two
    // cases.
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    ASSERT_NE(nullptr, entry) << module;
    ASSERT_EQ(S_OK, entry());
}

// The registry's name of a filter id: a source, or a splitter behind one.
std::string NameOf(CFileFilterData& registry, const GUID& id) {
    // Searches depth first through sources, their followers and the followers of those, and the
    // first match wins.
    for (int i = 0; i < registry.GetFileSourceCount(); ++i) {
        CFilterData* source = registry.GetFileSource(i);
        if (source->GetId() == id)
            return (const char*)source->GetName();
        for (int j = 0; j < source->GetNextFilterCount(); ++j) {
            CFilterData* next = source->GetNextFilter(j);
            if (next->GetId() == id)
                return (const char*)next->GetName();
            for (int k = 0; k < next->GetNextFilterCount(); ++k)
                if (next->GetNextFilter(k)->GetId() == id)
                    return (const char*)next->GetNextFilter(k)->GetName();
        }
    }
    // An id not found in those three levels is still reported, as its GUID text.
    return (const char*)UGuidUtils::GuidToString(id);
}

struct SClipRow {
    const char* file;
    int video;
    int audio;
    // The source and splitters the search must settle on, or null where any
    // working chain will do. The platform's AVI splitter maps MPEG-4 and MJPEG
    // video to a pin with no media type: those files go on to a chain that
    // delivers their pictures, plain AVI stays with that splitter.
    const char* chain;
};

// One row per container and codec pair made by the fixture.
const SClipRow kClips[] = {
    {"h264.mp4", 1, 1, nullptr},
    {"h264.mov", 1, 1, nullptr},
    {"h264.3gp", 1, 1, nullptr},
    {"h264.mkv", 1, 1, nullptr},
    {"vp8.webm", 1, 1, nullptr},
    {"asp.avi", 1, 1, "QuickTime Decoder []"},
    {"xvid.avi", 1, 1, "QuickTime Decoder []"},
    {"mjpeg.avi", 1, 1, "QuickTime Decoder []"},
    {"raw.avi", 1, 1, "File Source [AVI Splitter]"},
    {"program.mpg", 1, 1, nullptr},
    {"system.mpg", 1, 1, nullptr},
    {"video.flv", 1, 1, nullptr},
    {"theora.ogg", 1, 1, nullptr},
    {"video.wmv", 1, 1, nullptr},
    {"sound.wav", 0, 1, nullptr},
    {"sound.mp3", 0, 1, nullptr},
};

class ClipInputTest : public ::testing::TestWithParam<SClipRow> {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        RegisterOwnFilters();
        // Created before the splitter info and deleted after it, so the redirection spans that
        // object's whole life.
        sFolders = new RedirectedAppData();
        sInfo = new CSplitterInfo();
        // The input receives only a graph and a path, so the shared registry is installed through
        // this static pointer. The test reads the same object through sInfo.
        CSplitterInfo::sSplitterInfo = sInfo;
    }
    static void TearDownTestSuite() {
        delete sInfo;
        delete sFolders;
        CoUninitialize();
    }
    static RedirectedAppData* sFolders;
    static CSplitterInfo* sInfo;
};
RedirectedAppData* ClipInputTest::sFolders = nullptr;
CSplitterInfo* ClipInputTest::sInfo = nullptr;

TEST_P(ClipInputTest, OpensThroughTheRegistryAndOffersItsStreams) {
    const SClipRow& row = GetParam();
    ASSERT_FALSE(ClipFolder().empty()) << "QV_INPUT_CLIPS names the folder of the clips";
    std::string path = ClipFolder() + "\\" + row.file;
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    {
        // The inner scope destroys the input before the graph it points to is released.
        CFileInputFilters2 input(&graph);
        input.SetFilePath(path.c_str());
        bool opened = input.CreateAndConnect();
        CFileFilterData& registry = sInfo->GetFilterData();
        std::string source = NameOf(registry, input.GetInputId());
        // Copied before the class id is appended to source, so the string compared with the row
        // holds only registry names.
        std::string chain = source;
        if (input.GetInputFilter() && input.GetInputFilter()->GetFilter()) {
            CLSID actual = GUID_NULL;
            input.GetInputFilter()->GetFilter()->GetClassID(&actual);
            source += std::string(" (") + (const char*)UGuidUtils::GuidToString(actual) + ")";
        }
        std::string splitters;
        // Unused slots hold GUID_NULL and are skipped. A source "File Source" with one splitter
        // "AVI Splitter" gives "File Source [AVI Splitter]"; with no splitter the brackets stay
        // empty.
        for (int i = 0; i < 4; ++i)
            if (input.GetSplitterId(i) != GUID_NULL)
                splitters += (splitters.empty() ? "" : ", ") + NameOf(registry, input.GetSplitterId(i));
        chain += " [" + splitters + "]";
        int video = input.GetVideoPinCount(kOutputProcessing);
        int audio = input.GetAudioPinCount(kOutputProcessing);
        // The count is tested first so that pin 0 is requested only when it exists. Both format
        // flags feed the log line and are not checked.
        bool rawVideo = video > 0 && HasUncompressedVideoType(input.GetVideoPin(kOutputProcessing, 0));
        bool pcm = audio > 0 && HasPcmAudioType(input.GetAudioPin(kOutputProcessing, 0));
        printf("[clip] %-12s %s source %s; splitters [%s]%s; %d video%s, %d audio%s\n", row.file,
               opened ? "opened" : "FAILED", source.c_str(), splitters.c_str(),
               input.GetChainSplitter() ? " chained" : "", video, rawVideo ? " (uncompressed)" : "", audio,
               pcm ? " (PCM)" : "");
        if (getenv("QV_DIAG") && input.GetSplitterFilter(0)) {
            CSplitterFilter* sp = input.GetSplitterFilter(0);
            printf("diag streams %d\n", sp->GetStreamPinCount());
            for (int i = 0; i < sp->GetStreamPinCount(); ++i) {
                IPin* p = sp->GetStreamPin(i)->GetPin();
                IEnumMediaTypes* e = nullptr;
                if (p && SUCCEEDED(p->EnumMediaTypes(&e))) {
                    AM_MEDIA_TYPE* t = nullptr;
                    while (e->Next(1, &t, nullptr) == S_OK) {
                        printf("diag type %s %s accept %lx\n", UGuidUtils::GuidToString(t->majortype),
                               UGuidUtils::GuidToString(t->subtype), (unsigned long)p->QueryAccept(t));
                    }
                    e->Release();
                }
            }
        }
        // These checks are EXPECT rather than ASSERT, so a failing clip still reaches the
        // disconnect and release below.
        EXPECT_TRUE(opened) << (const char*)input.GetErrorText();
        EXPECT_EQ(row.video, video);
        EXPECT_EQ(row.audio, audio);
        // Catches pins outside the processing output: h264.mp4 expects 1 + 1, so the totals must
        // add up to 2.
        EXPECT_EQ(row.video + row.audio, input.GetTotalVideoPinCount() + input.GetTotalAudioPinCount());
        if (row.chain) {
            EXPECT_EQ(row.chain, chain);
        }
        input.Disconnect();
        input.Release();
    }
    graph.Release();
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipInputTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<SClipRow>& info) {
                             std::string name = info.param.file;
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so h264.mp4 becomes h264_mp4. The results must also
                             // stay unique across the table.
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
