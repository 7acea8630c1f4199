#pragma once

#include "basicutils/framework/CPointerList.h"
#include "graphengine/codecs/CffMpegFormat.h"

// The FFmpeg formats of the engine: MPEG-1 (2000, "mpeg") and the PSP's
// MPEG-4 (2022, "psp") with the encoders each offers. The first loader
// constructed is StffMpegLoader::sLoader until it is destroyed.
class StffMpegLoader {
public:
    // FFmpeg's codec identifiers, as the export filters expect them.
    enum : ULONG { kffMpeg1Video = 1, kffMpeg4Video = 12, kffMpegAudioLayer2 = 0x15000, kffAac = 0x15002 };

    StffMpegLoader();
    StffMpegLoader(const StffMpegLoader&) = delete;
    StffMpegLoader& operator=(const StffMpegLoader&) = delete;
    virtual ~StffMpegLoader();

    void Load();
    void Reset();
    int GetFormatCount() const { return mFormats.GetItemCount(); }
    CffMpegFormat* GetFormat(int index) const { return static_cast<CffMpegFormat*>(mFormats.GetAt(index)); }
    CffMpegFormat* GetSplitterCodecs(ESplitterType type) const;
    CffMpegFormat* GetFormatTextCodecs(const char* text) const;

    static StffMpegLoader* sLoader;

private:
    CPointerList mFormats;
};
