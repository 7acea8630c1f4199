#pragma once

#include <windows.h>

#include <string>

// The handheld's conversion graph assembled by hand in Wine's filter graph
// manager: the clip's source with Wine's splitter and decoders (program
// streams through the movie decoder source, as the engine reads them), a Time
// Shifter on each stream (streams that start late start at 0), then the
// Color Converter (I420 320x240, letterbox), the Snap Shoot (120x90 at 2 s)
// and the Pulse Regulator (29.97) into "Video In"; the down-mixer and the
// resampler (24000 Hz stereo 16-bit) into "Audio In".
class CPspConversionGraph {
public:
    CPspConversionGraph(const std::string& clip, const std::string& output, const std::string& thumbnail);
    ~CPspConversionGraph();
    CPspConversionGraph(const CPspConversionGraph&) = delete;
    CPspConversionGraph& operator=(const CPspConversionGraph&) = delete;

    // Builds the graph; false with the reason in GetError.
    bool Build();
    // Runs to EC_COMPLETE, taken from a notify window's messages, then stops.
    bool Run(DWORD timeoutMilliseconds);
    const std::string& GetError() const { return mError; }
    // The subtype of the decoded sound the down-mixer takes; GUID_NULL before Build.
    GUID GetSoundSubtype() const;

    // Registers both filter modules beside the program (for programs without the test environments).
    static bool RegisterModules();

private:
    bool Fail(const std::string& what, HRESULT hr = S_OK);

    std::string mClip, mOutput, mThumbnail, mError;
    struct IGraphBuilder* mGraph;
};
