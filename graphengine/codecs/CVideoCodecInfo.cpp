/*
 * Describes a video encoder as a persistent object: a block size, two dialog flags and a list of
 * frame sizes kept in width-then-height order. Setters pass through a Validate hook and
 * UDataCommon::Change, while loading writes the members directly. Callers fill the list through
 * AddSize or AddResolution and then ask for an exact size or the nearest one. The size pointers
 * returned belong to the list, so they must not be deleted by the caller.
 */
#include "graphengine/codecs/CVideoCodecInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstdlib>

CMetaClass CVideoCodecInfo::sMetaClass;
// Statics of one source file are initialised from top to bottom, so sMetaClass has to stay above
// this line, whose initialiser passes it to InitializeMetaClass.
bool CVideoCodecInfo::sInitialized = CVideoCodecInfo::Initialize();

bool CVideoCodecInfo::Initialize() {
    return InitializeMetaClass<CVideoCodecInfo>(sMetaClass, kVideoCodecInfoType);
}

CVideoCodecInfo::CVideoCodecInfo() : mBlockSize(0), mHasAbout(false), mHasSettings(false), mSizes(true) {
    SetEncoderControlDefault(kEncoderQuality);
}

CVideoCodecInfo::CVideoCodecInfo(const CVideoCodecInfo& other)
    : CCodecInfo(other), mBlockSize(other.mBlockSize), mHasAbout(other.mHasAbout),
      mHasSettings(other.mHasSettings), mSizes(other.mSizes) {}

CVideoCodecInfo& CVideoCodecInfo::operator=(const CVideoCodecInfo& other) {
    CCodecInfo::operator=(other);
    mBlockSize = other.mBlockSize;
    mHasAbout = other.mHasAbout;
    mHasSettings = other.mHasSettings;
    // The scalar members can be assigned to themselves without harm; the list is skipped when
    // source and target are the same object.
    if (this != &other)
        mSizes = other.mSizes;
    return *this;
}

CVideoCodecInfo::~CVideoCodecInfo() {}

bool CVideoCodecInfo::IsInstanceOf(LONG type) const {
    return type == kVideoCodecInfoType || CCodecInfo::IsInstanceOf(type);
}

CPersistObject* CVideoCodecInfo::Clone() const { return ClonePersistObject(*this); }

bool CVideoCodecInfo::SetBlockSize(unsigned short size) {
    return UDataCommon::Change(*this, mBlockSize, ValidateBlockSize(size), kVideoCodecInfoBlockSizeChanged,
                               &CVideoCodecInfo::SideEffectBlockSizeChanged);
}

bool CVideoCodecInfo::SetHasAbout(bool has) {
    return UDataCommon::Change(*this, mHasAbout, ValidateHasAbout(has), kVideoCodecInfoHasAboutChanged,
                               &CVideoCodecInfo::SideEffectHasAboutChanged);
}

bool CVideoCodecInfo::SetHasSettings(bool has) {
    return UDataCommon::Change(*this, mHasSettings, ValidateHasSettings(has),
                               kVideoCodecInfoHasSettingsChanged,
                               &CVideoCodecInfo::SideEffectHasSettingsChanged);
}

CVideoCodecSize* CVideoCodecInfo::GetSize(int index) const {
    return UCodecListUtils::ItemAt<CVideoCodecSize>(mSizes, index, CVideoCodecSize::kVideoCodecSizeType);
}

void CVideoCodecInfo::AddSize(CVideoCodecSize* size) {
    if (!size)
        return;
    // Height decides only between equal widths: 640x360 goes before 640x480, and both go before
    // 720x400.
    UCodecListUtils::AddSorted(mSizes, size, [](const CVideoCodecSize& a, const CVideoCodecSize& b) {
        return a.GetWidth() != b.GetWidth() ? a.GetWidth() < b.GetWidth() : a.GetHeight() < b.GetHeight();
    });
}

CVideoCodecSize* CVideoCodecInfo::FindResolution(unsigned short width, unsigned short height) const {
    for (int i = 0; i < mSizes.GetItemCount(); ++i) {
        CVideoCodecSize* size = GetSize(i);
        if (size && size->GetWidth() == width && size->GetHeight() == height)
            return size;
    }
    return nullptr;
}

// Returns the listed size if there is one, so repeated calls with the same numbers do not add
// duplicates.
CVideoCodecSize* CVideoCodecInfo::AddResolution(unsigned short width, unsigned short height) {
    CVideoCodecSize* size = FindResolution(width, height);
    if (size)
        return size;
    size = new CVideoCodecSize;
    // Both dimensions are set before AddSize because its comparison reads them; a size added first
    // would be sorted as 0x0.
    size->SetWidth(width);
    size->SetHeight(height);
    AddSize(size);
    return size;
}

CVideoCodecSize* CVideoCodecInfo::FindBestFit(unsigned short& width, unsigned short& height) const {
    CVideoCodecSize* pick = nullptr;
    int best = 0;
    for (int i = 0; i < mSizes.GetItemCount(); ++i) {
        CVideoCodecSize* size = GetSize(i);
        if (!size)
            continue;
        // The unsigned short operands are promoted to int, so a difference can be negative before
        // abs. For 600x400, 320x240 scores 280 + 160 = 440 and 640x480 scores 40 + 80 = 120, so
        // 640x480 wins.
        int distance = std::abs(size->GetWidth() - width) + std::abs(size->GetHeight() - height);
        // The null test accepts the first size whatever its distance. The strict comparison then
        // keeps the earlier entry on a tie: 480x360 is 280 away from both 320x240 and 640x480, and
        // gets 320x240.
        if (!pick || distance < best) {
            pick = size;
            best = distance;
        }
    }
    if (pick) {
        width = pick->GetWidth();
        height = pick->GetHeight();
    }
    return pick;
}

void CVideoCodecInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CCodecInfo::SaveSelf(key, storage);
    storage.Save(kVideoCodecInfoBlockTag, mBlockSize);
    storage.Save(kVideoCodecInfoAboutTag, mHasAbout);
    storage.Save(kVideoCodecInfoSettingsTag, mHasSettings);
    mSizes.Save(kVideoCodecInfoSizesTag, storage);
}

// Reads the tags that SaveSelf writes, after the base class has read its own part. The Validate
// and SideEffect hooks are not called from here.
void CVideoCodecInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CCodecInfo::LoadSelf(key, storage);
    storage.Load(kVideoCodecInfoBlockTag, mBlockSize);
    storage.Load(kVideoCodecInfoAboutTag, mHasAbout);
    storage.Load(kVideoCodecInfoSettingsTag, mHasSettings);
    mSizes.Load(kVideoCodecInfoSizesTag, storage);
}
