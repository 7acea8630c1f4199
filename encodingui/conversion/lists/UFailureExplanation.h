#pragma once

#include <afx.h>

class CMediaFile2;

// Why a file could not be added to a list that needs video, audio or both:
// from what the engine recognised in it and, failing that, its extension.
class UFailureExplanation {
public:
    // Before the engine's reason for a file it refused unread.
    static constexpr const char* kRefusedFormat = "%s cannot be added. ";

    // The text with the file's name in place of its one "%s".
    static CString GetFailureExplanation(CMediaFile2* file, bool addAudio, bool addVideo, bool requireAudio);

    // The unformatted texts of the tables, "" when no row matches.
    static const char* GetSourceText(CMediaFile2* file);
    static const char* GetVideoWithoutAudioText(CMediaFile2* file);
    // table 1: both wanted; 2: video wanted; 3: audio wanted.
    static const char* GetExtensionText(CMediaFile2* file, int table);
};
