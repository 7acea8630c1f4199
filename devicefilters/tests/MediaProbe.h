#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "commonfilters/writers/tests/ShellProbe.h"

// Helpers of the writer's tests and benchmark: synthetic media, paths, the
// bridge's registry value, and the ffprobe/ffmpeg programs of the machine.
namespace MediaProbe {

// The Windows temp folder, with a trailing backslash.
std::string TempFolder();
// The folder of this program, where the build puts the bridge.
std::string ProgramFolder();
using ShellProbe::UnixPath;
bool FileExists(const std::string& windowsPath);

// The machine-wide value that names the bridge's folder.
void SetBridgeLocation(const char* folder);

// Shell commands and ffprobe's key=value view, shared with the filters' tests.
using ShellProbe::Probe;
using ShellProbe::Quote;
using ShellProbe::Run;
// The packet flags of one stream, one text per packet.
std::vector<std::string> PacketFlags(const std::string& windowsPath, const std::string& selector);

// A moving I420 test picture, and a stereo or mono 16-bit tone.
void MakeI420Frame(int width, int height, int index, std::vector<BYTE>& frame);
void MakeTone(int sampleRate, int channels, long long firstSample, int samples, std::vector<BYTE>& pcm);

} // namespace MediaProbe
