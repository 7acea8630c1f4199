#pragma once

#include <afx.h>

// The default file extension of an output type (the splitter types of the
// format registry) or of an image format; "err" for anything unknown.
class UMediaFileExtension {
public:
    static CString GetAudioFileExtension(LONG splitterType);
    static CString GetVideoFileExtension(LONG splitterType);
    // Case-sensitive: "BMP", "GIF", "JPG" and "JPEG".
    static CString GetImageFileExtension(const char* format);

    static const char* const kUnknownExtension;
};
