#include "devicefilters/tests/MediaProbe.h"

#include "devicefilters/CffMpegBridgeLoader.h"
#include "windowsutils/CRegistry.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace MediaProbe {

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

std::string UnixPath(const std::string& windowsPath) {
    WCHAR wide[MAX_PATH * 2];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 2);
    char* unixName = wine_get_unix_file_name(wide);
    if (!unixName)
        return std::string();
    std::string result(unixName);
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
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

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Run(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int result = pclose(pipe);
    if (status)
        *status = result;
    return output;
}

std::map<std::string, std::string> Probe(const std::string& windowsPath, const std::string& selector,
                                         const std::string& entries) {
    std::string command = "ffprobe -v error";
    if (!selector.empty())
        command += " -select_streams " + selector;
    command +=
        " -show_entries " + entries + " -of default=noprint_wrappers=1 " + Quote(UnixPath(windowsPath));
    std::map<std::string, std::string> values;
    std::istringstream lines(Run(command + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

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
        double t = double(firstSample + i) / sampleRate;
        for (int c = 0; c < channels; ++c)
            *out++ = static_cast<short>(8000 * std::sin(2 * M_PI * (440.0 + 220.0 * c) * t));
    }
}

} // namespace MediaProbe
