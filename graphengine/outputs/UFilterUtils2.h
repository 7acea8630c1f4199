#pragma once

#include <afx.h>

#include <windows.h>

#include "contracts/ESplitterType.h"

class CDirectShowGraph;
class CMuxFilter;
class COutputFilter;
class CHandle;

// The filters that write each output format, whether a format can be written
// on this machine, and the video codecs' own dialogs.
class UFilterUtils2 {
public:
    // Null when the format has no (second) multiplexer. The caller owns the result.
    static CMuxFilter* CreateMultiplexer(CDirectShowGraph* graph, ESplitterType id);
    static CMuxFilter* CreateMultiplexer2(CDirectShowGraph* graph, ESplitterType id);
    // The format's writer, or null for a format written by none. The caller owns it.
    static COutputFilter* CreateOutput(CDirectShowGraph* graph, ESplitterType id);

    // Whether the format's multiplexers and writer can be created; tested
    // once per process in a scratch graph.
    static bool NoneAliasFormatInstalled(ESplitterType id);
    // As above, and an alias format also needs a matching video codec.
    static bool FormatInstalled(ESplitterType id);
    static bool AliasSupported(ESplitterType id, const char* filter);

    static void PromptVideoAbout(const char* codecName);
    // The codec's state after the dialog goes back into state.
    static void PromptVideoSetting(const char* codecName, CHandle& state);

    // A path in folder, "test_<n>.<extension>", at which no file exists.
    static CString GetUniqueTestPath(const char* folder, const char* extension);
};
