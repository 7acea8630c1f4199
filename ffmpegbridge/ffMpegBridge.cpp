#include "ffmpegbridge/ffMpegBridge.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define QV_FF_PASS_THROUGH(result, name, params, args, missing)                                              \
    extern "C" result CDECL ff_##name params { return name args; }
QV_FF_BRIDGE_FUNCTIONS(QV_FF_PASS_THROUGH)
#undef QV_FF_PASS_THROUGH

// FFmpeg runs on the Unix side: the caller's Windows path is mapped to the Unix
// file it names. A name that does not map is refused rather than handed to
// FFmpeg, where a text such as "http://..." would select another protocol.
extern "C" int CDECL ff_avio_open(AVIOContext** s, const char* url, int flags) {
    if (!s || !url || !*url)
        return AVERROR(EINVAL);
    int length = MultiByteToWideChar(CP_ACP, 0, url, -1, nullptr, 0);
    if (length <= 0)
        return AVERROR(EINVAL);
    std::basic_string<WCHAR> wide(length, 0);
    MultiByteToWideChar(CP_ACP, 0, url, -1, &wide[0], length);
    char* unixName = wine_get_unix_file_name(wide.c_str());
    if (!unixName)
        return AVERROR(ENOENT);
    std::string fileUrl = std::string("file:") + unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return avio_open(s, fileUrl.c_str(), flags);
}
