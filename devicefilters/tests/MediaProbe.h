#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// Helpers of the writer's tests and benchmark: synthetic media, paths, the
// bridge's registry value, and the ffprobe/ffmpeg programs of the machine.
namespace MediaProbe {

// The Windows temp folder, with a trailing backslash.
std::string TempFolder();
// The folder of this program, where the build puts the bridge.
std::string ProgramFolder();
std::string UnixPath(const std::string& windowsPath);
bool FileExists(const std::string& windowsPath);

// The machine-wide value that names the bridge's folder.
void SetBridgeLocation(const char* folder);

// Runs a shell command and returns what it printed; status gets its exit code.
std::string Run(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& text);
// key=value lines of ffprobe -show_entries for one stream selector ("v:0",
// "a:0") or, with an empty selector, the container.
std::map<std::string, std::string> Probe(const std::string& windowsPath, const std::string& selector,
                                         const std::string& entries);
// The packet flags of one stream, one text per packet.
std::vector<std::string> PacketFlags(const std::string& windowsPath, const std::string& selector);

// A moving I420 test picture, and a stereo or mono 16-bit tone.
void MakeI420Frame(int width, int height, int index, std::vector<BYTE>& frame);
void MakeTone(int sampleRate, int channels, long long firstSample, int samples, std::vector<BYTE>& pcm);

} // namespace MediaProbe
