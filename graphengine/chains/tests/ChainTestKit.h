#pragma once

// What the chain tests share: COM with our filter modules registered, graph
// readings, and clips made with ffmpeg in the temp folder.
#include <windows.h>

#include <strmif.h>

#include <string>
#include <vector>

class CDirectShowGraph;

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

} // namespace ChainTestKit
