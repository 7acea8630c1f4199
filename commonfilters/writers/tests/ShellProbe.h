#pragma once

#include <map>
#include <string>

// The machine's ffmpeg programs, run from a test through the shell.
namespace ShellProbe {

std::string UnixPath(const std::string& windowsPath);
// The text in single quotes for the shell.
std::string Quote(const std::string& text);
// What the command printed; status gets its exit code.
std::string Run(const std::string& command, int* status = nullptr);
// key=value lines of ffprobe -show_entries for a stream ("a:0") or, with an
// empty selector, the container.
std::map<std::string, std::string> Probe(const std::string& windowsPath, const std::string& selector,
                                         const std::string& entries);
// Makes a clip with ffmpeg from its arguments (inputs and codecs) into the path; true on success.
bool MakeClip(const std::string& arguments, const std::string& windowsPath);
// Makes a long clip in about a second: a piece from the arguments into
// piecePath, then that piece copies times over by a stream copy into the path.
bool MakeRepeatedClip(const std::string& pieceArguments, const std::string& pieceWindowsPath, int copies,
                      const std::string& windowsPath);

// A small file system of its own over a folder (tmpfs options such as
// "size=2m" or "size=1m,ro"): a stick that fills up or refuses writes. It
// needs the right to mount; IsMounted tells whether it is there.
class StMountedFolder {
public:
    StMountedFolder(const std::string& windowsFolder, const std::string& options);
    ~StMountedFolder();
    StMountedFolder(const StMountedFolder&) = delete;
    StMountedFolder& operator=(const StMountedFolder&) = delete;
    bool IsMounted() const { return mMounted; }

private:
    std::string mPath;
    bool mMounted;
};

} // namespace ShellProbe
