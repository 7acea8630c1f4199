/*
 * Supplies the tests with folders, the registry entry for the bridge, ffprobe's view of a written
 * file, and artificial pictures and tones. Picture and sound data depend only on the arguments, so
 * a given index or sample number yields the same bytes each time.
 */
#include "devicefilters/tests/MediaProbe.h"

#include "devicefilters/CffMpegBridgeLoader.h"
#include "windowsutils/CRegistry.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace MediaProbe {

// Ends in a backslash, as GetTempPath gives it, so a file name can be appended directly;
// ProgramFolder has none.
std::string TempFolder() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return folder;
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

bool FileExists(const std::string& windowsPath) {
    return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetBridgeLocation(const char* folder) {
    CRegistry location(CffMpegBridgeLoader::kLocationSection, CffMpegBridgeLoader::kLocationKey, nullptr);
    location.SetCompany(CffMpegBridgeLoader::kCompany);
    location.SetApplication(CffMpegBridgeLoader::kApplication);
    location.SetCurrentUser(false);
    location.SetTextValue(folder);
}

// Gives one entry a packet. Error output is dropped, so a failing ffprobe looks like a file
// without packets.
std::vector<std::string> PacketFlags(const std::string& windowsPath, const std::string& selector) {
    std::string command = "ffprobe -v error -select_streams " + selector +
                          " -show_entries packet=flags -of csv=print_section=0 " +
                          Quote(UnixPath(windowsPath)) + " 2>/dev/null";
    std::vector<std::string> flags;
    std::istringstream lines(Run(command));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            flags.push_back(line);
    return flags;
}

// At 320x240 the planes take 76800, 19200 and 19200 bytes; both sizes must be even. Luma stays
// within 16 to 235 and shifts by 4 a picture, so it repeats after 55 pictures.
void MakeI420Frame(int width, int height, int index, std::vector<BYTE>& frame) {
    frame.resize(width * height * 3 / 2);
    BYTE* y = frame.data();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            y[row * width + column] = static_cast<BYTE>(16 + (column + row + index * 4) % 220);
    BYTE* u = y + width * height;
    BYTE* v = u + width * height / 4;
    for (int i = 0; i < width * height / 4; ++i) {
        u[i] = static_cast<BYTE>(128 + 60 * std::sin(index * 0.1 + i * 0.001));
        v[i] = static_cast<BYTE>(128 - 60 * std::sin(index * 0.07));
    }
}

void MakeTone(int sampleRate, int channels, long long firstSample, int samples, std::vector<BYTE>& pcm) {
    pcm.resize(static_cast<size_t>(samples) * channels * 2);
    short* out = reinterpret_cast<short*>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        // Time counts from the start of the stream, not of this buffer, so consecutive buffers
        // join without a jump. Channel 0 gets 440 Hz and channel 1 gets 660 Hz.
        double t = double(firstSample + i) / sampleRate;
        for (int c = 0; c < channels; ++c)
            *out++ = static_cast<short>(8000 * std::sin(2 * M_PI * (440.0 + 220.0 * c) * t));
    }
}

} // namespace MediaProbe
