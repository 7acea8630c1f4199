/*
 * Drives a real filter graph and ffmpeg for the chain tests. A global environment starts COM and
 * registers the filter modules before the first test; a test then takes a new graph from
 * ClipGraphTest, makes its clips with Clip, opens them with ClipInput and plays them with
 * RunToEnd. TearDown releases the graph before the destructor deletes the clips, so the files go
 * after the graph that read them.
 */
#include "graphengine/chains/tests/ChainTestKit.h"

#include "devicefilters/tests/MediaProbe.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/StGraphStopGuard.h"
#include "platform/gtest/WineGTest.h"

#include <control.h>
#include <evcode.h>

#include <algorithm>
#include <map>

namespace {

const GUID kFileSource = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const GUID kWineSplitter = {0xF9D8D64E, 0xA144, 0x47DC, {0x8E, 0xE0, 0xF5, 0x34, 0x98, 0x37, 0x2C, 0x29}};

// Keeps the trailing backslash, "C:\t\a.exe" giving "C:\t\", so a module name can be appended
// directly.
std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

HRESULT RegisterModule(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    typedef HRESULT(STDAPICALLTYPE * Entry)();
    // A module that does not load or lacks the entry point becomes E_FAIL, so the assertion in
    // SetUp reports it.
    Entry entry =
        module ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
               : nullptr;
    return entry ? entry() : E_FAIL;
}

// COM on the test thread and our filter modules registered for the whole run.
class ChainEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CoInitialize(nullptr);
        std::string folder = ProgramFolder();
        // The export filter finds the FFmpeg bridge beside the program.
        MediaProbe::SetBridgeLocation(folder.substr(0, folder.size() - 1).c_str());
        ASSERT_EQ(S_OK, RegisterModule(folder + "commonfilters.dll"));
        ASSERT_EQ(S_OK, RegisterModule(folder + "devicefilters.dll"));
    }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const sEnvironment = ::testing::AddGlobalTestEnvironment(new ChainEnvironment);

} // namespace

namespace ChainTestKit {

std::vector<std::string> FilterNames(CDirectShowGraph& graph) {
    std::vector<std::string> names;
    IEnumFilters* filters = nullptr;
    if (!graph.GetGraph() || FAILED(graph.GetGraph()->EnumFilters(&filters)))
        return names;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        FILTER_INFO info;
        if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
            char text[256];
            WideCharToMultiByte(CP_ACP, 0, info.achName, -1, text, sizeof text, nullptr, nullptr);
            names.push_back(text);
            // QueryFilterInfo hands out a reference to the graph, which would keep the graph alive
            // past its release if it were not dropped here.
            if (info.pGraph)
                info.pGraph->Release();
        }
        filter->Release();
    }
    filters->Release();
    // The graph lists the newest first.
    std::reverse(names.begin(), names.end());
    return names;
}

int FilterCount(CDirectShowGraph& graph) { return int(FilterNames(graph).size()); }

ULONG OtherReferences(IUnknown* object) {
    if (!object)
        return 0;
    // Release returns the count that is left, so the pair reads it without changing it: with three
    // references AddRef makes 4, Release returns 3, and less the caller's own the answer is 2.
    object->AddRef();
    return object->Release() - 1;
}

std::string TempFolder() { return MediaProbe::TempFolder(); }

std::string UnixPath(const std::string& windowsPath) { return MediaProbe::UnixPath(windowsPath); }

bool FileExists(const std::string& windowsPath) {
    return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

DWORD FileSize(const std::string& windowsPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow;
}

// The qualified ::WriteFile below is the Windows call; unqualified, the name would find this
// function first.
void WriteFile(const std::string& windowsPath, const std::string& bytes) {
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// -nostdin keeps ffmpeg from waiting for input and -y lets it overwrite. A zero exit status is not
// enough: the file must exist too.
bool MakeClip(const std::string& arguments, const std::string& windowsPath) {
    int status = 0;
    MediaProbe::Run("ffmpeg -nostdin -y -v error " + arguments + " " +
                        MediaProbe::Quote(UnixPath(windowsPath)) + " 2>&1",
                    &status);
    return status == 0 && FileExists(windowsPath);
}

std::string Probe(const std::string& windowsPath, const std::string& stream, const std::string& entry) {
    std::map<std::string, std::string> values = MediaProbe::Probe(windowsPath, stream, "stream=" + entry);
    auto found = values.find(entry);
    return found == values.end() ? std::string() : found->second;
}

ClipInput::ClipInput(CDirectShowGraph* graph, const std::string& clip)
    : mSource(graph, "Source"), mSplitter(graph, "Splitter") {
    mSource.SetId(kFileSource, false, false, false);
    mSplitter.SetId(kWineSplitter, false, false, false);
    if (!mSource.Create())
        return;
    IFileSourceFilter* file = nullptr;
    mSource.GetFilter()->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file));
    std::vector<WCHAR> path(clip.size() + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, clip.c_str(), -1, path.data(), int(path.size()));
    bool loaded = file && SUCCEEDED(file->Load(path.data(), nullptr));
    if (file)
        file->Release();
    // The order matters: a file source has its output pin only after a file is loaded, so the load
    // result is checked before the pin is asked for. A failure at any step leaves mOpened false.
    mOpened = loaded && mSplitter.Create() && mSource.GetStreamPin(0) &&
              mSplitter.GetInputPin()->Connect(mSource.GetStreamPin(0), nullptr);
}

ClipInput::~ClipInput() {
    mSplitter.Release();
    mSource.Release();
}

bool RunToEnd(CDirectShowGraph& graph, DWORD milliseconds) {
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
    graph.GetGraph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph.GetGraph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    bool complete = false;
    if (control && events && SUCCEEDED(control->Run())) {
        LONG code = 0;
        // WaitForCompletion also returns S_OK when playback ends by an error or a user abort, so
        // the event code has to be EC_COMPLETE as well; a timeout does not give S_OK.
        complete = events->WaitForCompletion(LONG(milliseconds), &code) == S_OK && code == EC_COMPLETE;
        StGraphStopGuard guard(graph.GetGraph());
        control->Stop();
    }
    if (control)
        control->Release();
    if (events)
        events->Release();
    return complete;
}

ClipGraphTest::~ClipGraphTest() {
    for (const std::string& path : mFiles)
        DeleteFileA(path.c_str());
}

void ClipGraphTest::SetUp() {
    ASSERT_TRUE(mGraph.Create());
    IMediaFilter* timing = nullptr;
    mGraph.GetGraph()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&timing));
    // Without a clock the renderers do not hold samples back until their time stamps, so a clip
    // need not take its playing time.
    if (timing) {
        timing->SetSyncSource(nullptr);
        timing->Release();
    }
    mFolder = TempFolder();
}

void ClipGraphTest::TearDown() { mGraph.Release(); }

std::string ClipGraphTest::Clip(const std::string& name, const std::string& arguments) {
    std::string path = mFolder + mPrefix + name;
    // A clip left over from an earlier run must not pass for a new one when ffmpeg fails. The path
    // is recorded even then, so a partial file is deleted as well.
    DeleteFileA(path.c_str());
    EXPECT_TRUE(MakeClip(arguments, path)) << name;
    mFiles.push_back(path);
    return path;
}

} // namespace ChainTestKit
