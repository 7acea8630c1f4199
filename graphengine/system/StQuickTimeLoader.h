#pragma once

#include "basicutils/framework/CPointerList.h"
#include "graphengine/system/StQtCodecs.h"

// The codec tables of the file types the engine writes through the movie
// services. The first loader constructed is sLoader until it is destroyed.
class StQuickTimeLoader {
public:
    StQuickTimeLoader();
    StQuickTimeLoader(const StQuickTimeLoader&) = delete;
    StQuickTimeLoader& operator=(const StQuickTimeLoader&) = delete;
    virtual ~StQuickTimeLoader();

    int GetCodecsCount() const { return mCodecs.GetItemCount(); }
    StQtCodecs* GetCodecs(int index) const { return static_cast<StQtCodecs*>(mCodecs.GetAt(index)); }
    // The first table of that output format, or null.
    StQtCodecs* GetSplitterCodecs(ESplitterType type) const;
    // The first table of that file type, or null.
    StQtCodecs* GetFileTypeCodecs(DWORD fileType) const;

    static StQuickTimeLoader* sLoader;

private:
    StQtMovieCodecs mMovie;
    StQtAviCodecs mAvi;
    StQtDvCodecs mDv;
    StQtDvProCodecs mDvPro;
    StQtFlcCodecs mFlc;
    StQt3gpCodecs m3gp;
    StQt3g2Codecs m3g2;
    StQtMpeg4Codecs mMpeg4;
    StQtAiffCodecs mAiff;
    CPointerList mCodecs; // not owning
};
