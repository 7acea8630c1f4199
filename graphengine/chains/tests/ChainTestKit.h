#pragma once

// What the chain tests share: COM with our filter modules registered, graph
// readings, and clips made with ffmpeg in the temp folder.
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "platform/gtest/WineGTest.h"

#include <windows.h>

#include <strmif.h>

#include <string>
#include <vector>

class CFilterPin;

namespace ChainTestKit {

// The names of the filters in the graph, in the order they were added.
std::vector<std::string> FilterNames(CDirectShowGraph& graph);
int FilterCount(CDirectShowGraph& graph);
// References held on the object beside the caller's own.
ULONG OtherReferences(IUnknown* object);

std::string TempFolder();
std::string UnixPath(const std::string& windowsPath);
bool FileExists(const std::string& windowsPath);
DWORD FileSize(const std::string& windowsPath);
void WriteFile(const std::string& windowsPath, const std::string& bytes);
// Runs ffmpeg with the arguments and the clip's path last; false when it fails.
bool MakeClip(const std::string& arguments, const std::string& windowsPath);
// One ffprobe entry ("codec_name") of one stream ("v:0").
std::string Probe(const std::string& windowsPath, const std::string& stream, const std::string& entry);

// A clip opened in the graph by Wine's asynchronous file source and its
// splitter, which decodes: the decoded streams stand at the splitter's pins.
class ClipInput {
public:
    ClipInput(CDirectShowGraph* graph, const std::string& clip);
    // The splitter goes before its input.
    ~ClipInput();
    bool Opened() const { return mOpened; }
    CFilterPin* Video(int index = 0) { return mSplitter.GetVideoPin(index); }
    CFilterPin* Audio(int index = 0) { return mSplitter.GetAudioPin(index); }

private:
    CSourceFilter mSource;
    CSplitterFilter mSplitter;
    bool mOpened = false;
};

// A graph that runs as fast as its filters go, and clips made for the test
// in the temp folder, each named after the prefix, that go with the test.
class ClipGraphTest : public ::testing::Test {
protected:
    explicit ClipGraphTest(const char* prefix) : mPrefix(prefix) {}
    ~ClipGraphTest() override;
    void SetUp() override;
    void TearDown() override;
    // The clip made by ffmpeg with the arguments, under the prefix and name.
    std::string Clip(const std::string& name, const std::string& arguments);

    CDirectShowGraph mGraph;
    std::string mFolder;
    std::vector<std::string> mFiles;

private:
    const std::string mPrefix;
};

// Runs the graph until it completes (true) or the time is up; stops it either way.
bool RunToEnd(CDirectShowGraph& graph, DWORD milliseconds);

} // namespace ChainTestKit
