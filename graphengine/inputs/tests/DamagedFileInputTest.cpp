// Damaged files through the default file-type registry: every chain the
// search tries fails, and each failed attempt must leave nothing behind (no
// filter in the graph, no file kept open) for the next one to meet.
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/registries/CFilterData.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ClipFolder() {
    const char* folder = getenv("QV_INPUT_CLIPS");
    return folder ? folder : "";
}

std::string TempFolder() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return path;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD read = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Whether no handle of the process still has the file open: an open that
// shares nothing fails while one does.
bool NobodyHasOpen(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

std::vector<std::string> FiltersIn(CDirectShowGraph& graph) {
    std::vector<std::string> names;
    IEnumFilters* filters = nullptr;
    if (FAILED(graph.GetGraph()->EnumFilters(&filters)))
        return names;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        FILTER_INFO info = {};
        filter->QueryFilterInfo(&info);
        if (info.pGraph)
            info.pGraph->Release();
        char name[MAX_FILTER_NAME * 2] = "";
        WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof name, nullptr, nullptr);
        names.push_back(name);
        filter->Release();
    }
    filters->Release();
    return names;
}

// The file input, looked at after each source the search tries.
class CWatchedInput : public CFileInputFilters2 {
public:
    CWatchedInput(CDirectShowGraph* graph, const std::string& path) : CFileInputFilters2(graph), mPath(path) {
        SetFilePath(path.c_str());
    }
    bool DynamicConnectFileSource(CFilterData* source) override {
        const bool connected = CFileInputFilters2::DynamicConnectFileSource(source);
        if (!connected) {
            ++mFailures;
            const std::string name = source ? (const char*)source->GetName() : "";
            EXPECT_EQ(std::vector<std::string>(), FiltersIn(*mGraph)) << "after " << name;
            EXPECT_TRUE(NobodyHasOpen(mPath)) << "after " << name;
        }
        return connected;
    }
    int mFailures = 0;

private:
    std::string mPath;
};

class DamagedFileInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        sFolders = new RedirectedAppData();
        sInfo = new CSplitterInfo();
        CSplitterInfo::sSplitterInfo = sInfo;
    }
    // COM stays initialised: its end would unload our filter module, which
    // the search loaded and which cannot be loaded a second time.
    static void TearDownTestSuite() {
        delete sInfo;
        delete sFolders;
    }
    static RedirectedAppData* sFolders;
    static CSplitterInfo* sInfo;
};
RedirectedAppData* DamagedFileInputTest::sFolders = nullptr;
CSplitterInfo* DamagedFileInputTest::sInfo = nullptr;

TEST_F(DamagedFileInputTest, EveryFailedAttemptLeavesNoFilterAndNoOpenFile) {
    ASSERT_FALSE(ClipFolder().empty()) << "QV_INPUT_CLIPS names the folder of the clips";
    const std::string whole = ReadBytes(ClipFolder() + "\\h264.mp4");
    ASSERT_FALSE(whole.empty());
    const struct {
        const char* name;
        std::string bytes;
        // Refused with this reason before any source is tried.
        const char* refusal;
    } files[] = {
        {"notes.avi", "These are the notes of the trip, not a movie.\r\n", nullptr},
        // Named as the ASF reader's own: the extension's first chain is that reader.
        {"notes.wmv", "These are the notes of the trip, not a movie.\r\n", nullptr},
        {"empty.mpg", "", CFileInputFilters2::kEmptyFileText},
        // Half a movie whose index comes last, as a broken download leaves it.
        {"broken.mp4", whole.substr(0, whole.size() / 2), nullptr},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = TempFolder() + "qv damaged " + f.name;
        WriteBytes(path, f.bytes);
        for (int round = 0; round < 4; ++round) {
            CDirectShowGraph graph;
            ASSERT_TRUE(graph.Create());
            {
                CWatchedInput input(&graph, path);
                EXPECT_FALSE(input.CreateAndConnect());
                EXPECT_FALSE(input.GetErrorText().IsEmpty());
                if (f.refusal) {
                    EXPECT_STREQ(f.refusal, input.GetErrorText());
                    EXPECT_EQ(0, input.mFailures);
                } else {
                    // Both passes of the search, over every source the registry lists.
                    EXPECT_GT(input.mFailures, 2 * sInfo->GetFilterData().GetFileSourceCount() - 1);
                }
                EXPECT_EQ(std::vector<std::string>(), FiltersIn(graph));
                input.Release();
            }
            graph.Release();
            EXPECT_TRUE(NobodyHasOpen(path)) << "round " << round;
        }
        EXPECT_TRUE(DeleteFileA(path.c_str()));
    }
}

TEST_F(DamagedFileInputTest, OnlyAnAsfFileIsOfferedToTheAsfReader) {
    ASSERT_FALSE(ClipFolder().empty());
    EXPECT_TRUE(CFileInputFilters2::IsAsfFile((ClipFolder() + "\\video.wmv").c_str()));
    for (const char* clip : {"h264.mp4", "raw.avi", "sound.wav", "system.mpg"})
        EXPECT_FALSE(CFileInputFilters2::IsAsfFile((ClipFolder() + "\\" + clip).c_str())) << clip;
    const std::string shortFile = TempFolder() + "qv damaged short.wmv";
    // The first bytes of the header object only.
    WriteBytes(shortFile, ReadBytes(ClipFolder() + "\\video.wmv").substr(0, 8));
    EXPECT_FALSE(CFileInputFilters2::IsAsfFile(shortFile.c_str()));
    EXPECT_FALSE(CFileInputFilters2::IsAsfFile((TempFolder() + "qv damaged missing.wmv").c_str()));
    DeleteFileA(shortFile.c_str());

    // A stored chain naming the reader does not hand it another file either.
    const GUID asfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
    for (const char* clip : {"video.wmv", "h264.mp4"}) {
        SCOPED_TRACE(clip);
        const std::string path = ClipFolder() + "\\" + clip;
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        {
            CFileInputFilters2 input(&graph);
            input.SetFilePath(path.c_str());
            input.SetInputId(asfReader);
            const bool asf = std::string(clip) == "video.wmv";
            EXPECT_EQ(asf, input.CreateAndConnect()) << (const char*)input.GetErrorText();
            if (asf)
                EXPECT_EQ(1, input.GetVideoPinCount(kOutputProcessing));
            else
                EXPECT_EQ(std::vector<std::string>(), FiltersIn(graph));
            input.Disconnect();
            input.Release();
        }
        graph.Release();
    }
}

} // namespace
