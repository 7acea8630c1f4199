/*
 * Builds a fixed table of two FFmpeg formats, each with one audio and one video codec, and looks
 * them up by splitter type or format text. The constructor fills the table and the destructor
 * empties it. The first loader constructed is reachable through sLoader while it lives.
 */
#include "graphengine/codecs/StffMpegLoader.h"

StffMpegLoader* StffMpegLoader::sLoader = nullptr;

StffMpegLoader::StffMpegLoader() {
    if (!sLoader)
        sLoader = this;
    Load();
}

StffMpegLoader::~StffMpegLoader() {
    if (sLoader == this)
        sLoader = nullptr;
    Reset();
}

// Appends without clearing, so a further call needs Reset first or the formats would be listed
// twice.
void StffMpegLoader::Load() {
    CffMpegFormat* mpeg = new CffMpegFormat;
    mpeg->SetSplitterType(kSplitterffMpeg1);
    mpeg->SetFormatText("mpeg");
    mpeg->AddAudioCodec("MPEG Audio", "ffMpeg MPEG Audio", kffMpegAudioLayer2, 16);
    mpeg->AddVideoCodec("MPEG-1 Video", "ffMpeg MPEG-1 Video", kffMpeg1Video, 1,
                        kEncoderTargetBitrateQuality);
    mFormats.Add(mpeg);

    CffMpegFormat* psp = new CffMpegFormat;
    psp->SetSplitterType(kSplitterPspMpeg4);
    psp->SetFormatText("psp");
    psp->AddAudioCodec("AAC", "ffMpeg AAC Audio", kffAac, 16);
    psp->AddVideoCodec("MPEG-4", "ffMpeg MPEG-4 Video", kffMpeg4Video, 16, kEncoderTargetBitrateQuality);
    mFormats.Add(psp);
}

// The list holds raw pointers that this class deletes itself, so pointers obtained from the
// lookups are invalid afterwards.
void StffMpegLoader::Reset() {
    for (int i = GetFormatCount() - 1; i >= 0; --i)
        delete GetFormat(i);
    mFormats.RemoveAll();
}

CffMpegFormat* StffMpegLoader::GetSplitterCodecs(ESplitterType type) const {
    for (int i = 0; i < GetFormatCount(); ++i)
        if (GetFormat(i)->GetSplitterType() == type)
            return GetFormat(i);
    return nullptr;
}

// The comparison is case-sensitive: "psp" finds the second format, "PSP" gives null.
CffMpegFormat* StffMpegLoader::GetFormatTextCodecs(const char* text) const {
    if (!text)
        return nullptr;
    for (int i = 0; i < GetFormatCount(); ++i)
        if (GetFormat(i)->GetFormatText() == text)
            return GetFormat(i);
    return nullptr;
}
