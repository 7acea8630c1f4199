#pragma once

#include "graphengine/codecs/CThirdPartyFormat.h"

// The codecs one movie-services file type can be written with. Codes are
// four-character codes, the first character in the most significant byte.
class StQtCodecs : public CThirdPartyFormat {
public:
    static constexpr const char* kDvNtscText = "DV - NTSC";
    static constexpr const char* kDvPalText = "DV - PAL";
    static constexpr const char* kDvVideoText = "DV Video";
    static constexpr const char* kDvAudioText = "DV Audio";

    StQtCodecs(ESplitterType type, DWORD fileType);
    ~StQtCodecs() override;

    DWORD GetFileType() const { return mFileType; }

    // "AAC-LC" with the standard rate and bit-rate table.
    CAudioCodecInfo* AddAAC();
    CAudioCodecInfo* AddQcelp();

protected:
    // The seven sound codecs of movies and AIFF files.
    void AddMovieAudioCodecs();
    void AddH264();

private:
    DWORD mFileType;
};

// One class per file type; each keeps its first instance in sCodecs while it
// lives.
#define QV_QT_CODECS_CLASS(Name)                                                                             \
    class Name : public StQtCodecs {                                                                         \
    public:                                                                                                  \
        Name();                                                                                              \
        Name(const Name&) = delete;                                                                          \
        Name& operator=(const Name&) = delete;                                                               \
        ~Name() override;                                                                                    \
        static Name* sCodecs;                                                                                \
    };

QV_QT_CODECS_CLASS(StQtMovieCodecs) // 600, 'MooV'
QV_QT_CODECS_CLASS(StQtAviCodecs)   // 100, 'VfW '
QV_QT_CODECS_CLASS(StQtDvCodecs)    // 610, 'dvc!'
QV_QT_CODECS_CLASS(StQtDvProCodecs) // 611, 'dvc!'
QV_QT_CODECS_CLASS(StQtFlcCodecs)   // 620, 'FLC '
QV_QT_CODECS_CLASS(StQt3gpCodecs)   // 630, '3gpp'
QV_QT_CODECS_CLASS(StQt3g2Codecs)   // 631, '3gpp'
QV_QT_CODECS_CLASS(StQtMpeg4Codecs) // 640, 'mpg4'
QV_QT_CODECS_CLASS(StQtAiffCodecs)  // 650, 'AIFF'

#undef QV_QT_CODECS_CLASS
