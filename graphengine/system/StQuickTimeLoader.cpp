/*
 * Builds the nine codec tables as members and finds one by output format or file type, searching
 * in the order of the constructor's array.
 */
#include "graphengine/system/StQuickTimeLoader.h"

StQuickTimeLoader* StQuickTimeLoader::sLoader = nullptr;

StQuickTimeLoader::StQuickTimeLoader() {
    StQtCodecs* tables[] = {&mMovie, &mAvi, &mDv, &mDvPro, &mFlc, &m3gp, &m3g2, &mMpeg4, &mAiff};
    for (StQtCodecs* table : tables)
        mCodecs.Add(table);
    if (!sLoader)
        sLoader = this;
}

StQuickTimeLoader::~StQuickTimeLoader() {
    if (sLoader == this)
        sLoader = nullptr;
}

StQtCodecs* StQuickTimeLoader::GetSplitterCodecs(ESplitterType type) const {
    for (int i = 0; i < GetCodecsCount(); ++i)
        if (GetCodecs(i)->GetSplitterType() == type)
            return GetCodecs(i);
    return nullptr;
}

StQtCodecs* StQuickTimeLoader::GetFileTypeCodecs(DWORD fileType) const {
    // Two codes occur twice: 'dvc!' finds mDv and '3gpp' finds m3gp, so mDvPro and m3g2 are
    // reached through GetSplitterCodecs.
    for (int i = 0; i < GetCodecsCount(); ++i)
        if (GetCodecs(i)->GetFileType() == fileType)
            return GetCodecs(i);
    return nullptr;
}
