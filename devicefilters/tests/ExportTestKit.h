#pragma once

#include "commonfilters/video/tests/TestGraph.h"

#include <map>
#include <string>
#include <vector>

// The device filter module beside the test program, registered for the run.
std::string DeviceModulePath();
// ffprobe's key=value answer as a number (0 when missing) or text.
double Number(const std::map<std::string, std::string>& values, const std::string& key);
std::string Text(const std::map<std::string, std::string>& values, const std::string& key);
// Connects an output pin to a named input pin of another filter.
HRESULT ConnectToPin(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const char* pinName,
                     const AM_MEDIA_TYPE* type = nullptr);
IPin* FindNamedPin(IBaseFilter* filter, const char* name);
// A text as a wide string with its terminator.
std::vector<WCHAR> Wide(const std::string& text);
