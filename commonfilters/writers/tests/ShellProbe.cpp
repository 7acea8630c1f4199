/*
 * Runs ffmpeg, ffprobe and mount for the tests through the host's shell. Windows paths pass
 * through UnixPath and Quote on their way into a command line, Run executes it, and the callers
 * read its output or its status. Arguments, selectors, entries and mount options go in as given,
 * so the shell splits them into words and a caller must quote what needs it.
 */
#include "commonfilters/writers/tests/ShellProbe.h"

#include <cstdio>
#include <sstream>

#include <windows.h>

namespace ShellProbe {

// Widens the path from the ANSI code page and lets Wine map it to a host path; an empty string
// means Wine found no mapping.
std::string UnixPath(const std::string& windowsPath) {
    WCHAR wide[MAX_PATH * 2];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 2);
    char* unixName = wine_get_unix_file_name(wide);
    if (!unixName)
        return std::string();
    std::string result(unixName);
    // Wine allocates the name on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

// A single quote can't be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The status is what pclose returns, a wait status where exit code 1 reads as 256, so compare it
// with 0 only. It is -1 if the pipe couldn't be opened.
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
    // Reads to the end before pclose, so the command isn't cut off while it still prints.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int result = pclose(pipe);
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
    // Error messages are dropped; a failed probe shows as an empty map.
    std::istringstream lines(Run(command + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first equals sign, so a value may contain more of them. A key printed
        // twice keeps its last value.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

bool MakeClip(const std::string& arguments, const std::string& windowsPath) {
    int status = -1;
    Run("ffmpeg -loglevel error -y " + arguments + " " + Quote(UnixPath(windowsPath)) + " 2>&1", &status);
    return status == 0;
}

bool MakeRepeatedClip(const std::string& pieceArguments, const std::string& pieceWindowsPath, int copies,
                      const std::string& windowsPath) {
    // The option -stream_loop counts the repeats after the first pass, so 5 copies need 4.
    return MakeClip(pieceArguments, pieceWindowsPath) &&
           MakeClip("-stream_loop " + std::to_string(copies - 1) + " -i " +
                        Quote(UnixPath(pieceWindowsPath)) + " -c copy",
                    windowsPath);
}

StMountedFolder::StMountedFolder(const std::string& windowsFolder, const std::string& options)
    : mPath(UnixPath(windowsFolder)), mMounted(false) {
    Run("mkdir -p " + Quote(mPath));
    int status = -1;
    Run("mount -t tmpfs -o " + options + " tmpfs " + Quote(mPath) + " 2>&1", &status);
    mMounted = status == 0;
}

StMountedFolder::~StMountedFolder() {
    // Unmounts only what this object mounted; the folder itself stays.
    if (mMounted)
        Run("umount " + Quote(mPath) + " 2>&1");
}

} // namespace ShellProbe
