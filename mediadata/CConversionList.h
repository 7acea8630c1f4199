#pragma once

#include "mediadata/CFileList.h"
#include "mediadata/CMediaConversionData.h"

// The conversion items in display order, owned by the list. Views follow
// the files list's insertions and removals.
class CConversionList
    : public CFileList<CMediaConversionData, CMediaConversionData::kMediaConversionDataType> {
public:
    enum : LONG { kConversionListType = 'clst' };

    CConversionList();
    CConversionList(const CConversionList& other);
    CConversionList& operator=(const CConversionList& other);
    ~CConversionList() override;

    LONG GetObjectType() const override { return kConversionListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
