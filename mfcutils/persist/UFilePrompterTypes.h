#pragma once

#include <windows.h>

class CFilePrompter;

// The system's filter lists of media files for the file prompters.
class UFilePrompterTypes {
public:
    // Media and family values of FillOpenPrompter and FillSavePrompter.
    enum : LONG {
        kMediaVideo = 1,
        kMediaAudio = 2,
        kMediaAll = 3,
        kFamilyVideo = 1,
        kFamilyMedia = 2,
        kFamilyImage = 8
    };

    // Family 1: the video list; family 2: media 1 the video list with VOB,
    // media 2 the audio list, any other media the full list; family 8: the
    // images. Nothing for any other family or a null prompter.
    static void FillOpenPrompter(CFilePrompter* prompter, LONG media, LONG family);
    // The one save filter of an output format (the output type numbers of
    // the format registry); nothing for a format or media without one.
    static void FillSavePrompter(CFilePrompter* prompter, LONG media, LONG format);
};
