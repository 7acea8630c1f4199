/*
 * Records what a capture device can deliver, for lookup, copying and saving. AddSetting takes one
 * combination of size, frame rate and colour down three levels: the device finds or creates the
 * size, the size finds or creates the rate, and the rate lists the colour. Sizes go in sorted
 * through AddSize, which Add also uses. The three flags are set apart from the sizes, each through
 * its own validator and side effect.
 */
#include "graphengine/codecs/CVideoCaptureDevice2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

CMetaClass CVideoCaptureDevice2::sMetaClass;
// Needs sMetaClass above it, since Initialize uses that object while statics are still being set
// up.
bool CVideoCaptureDevice2::sInitialized = CVideoCaptureDevice2::Initialize();

bool CVideoCaptureDevice2::Initialize() {
    return InitializeMetaClass<CVideoCaptureDevice2>(sMetaClass, kVideoCaptureDeviceType);
}

CVideoCaptureDevice2::CVideoCaptureDevice2()
    : mHasStream(false), mIsDv(false), mHasMore(false), mSizes(true) {}

CVideoCaptureDevice2::CVideoCaptureDevice2(const CVideoCaptureDevice2& other)
    : CCaptureDevice2(other), mHasStream(other.mHasStream), mIsDv(other.mIsDv), mHasMore(other.mHasMore),
      mSizes(other.mSizes) {}

CVideoCaptureDevice2& CVideoCaptureDevice2::operator=(const CVideoCaptureDevice2& other) {
    CCaptureDevice2::operator=(other);
    mHasStream = other.mHasStream;
    mIsDv = other.mIsDv;
    mHasMore = other.mHasMore;
    // Self-assignment skips the list; the flags can be copied onto themselves unchanged.
    if (this != &other)
        mSizes = other.mSizes;
    return *this;
}

CVideoCaptureDevice2::~CVideoCaptureDevice2() {}

bool CVideoCaptureDevice2::IsInstanceOf(LONG type) const {
    return type == kVideoCaptureDeviceType || CCaptureDevice2::IsInstanceOf(type);
}

CPersistObject* CVideoCaptureDevice2::Clone() const { return ClonePersistObject(*this); }

// The validated value, not the caller's, goes to Change; SetIsDv and SetHasMore work the same way
// with their own codes and hooks.
bool CVideoCaptureDevice2::SetHasStream(bool has) {
    return UDataCommon::Change(*this, mHasStream, ValidateHasStream(has), kVideoCaptureDeviceHasStreamChanged,
                               &CVideoCaptureDevice2::SideEffectHasStreamChanged);
}

bool CVideoCaptureDevice2::SetIsDv(bool dv) {
    return UDataCommon::Change(*this, mIsDv, ValidateIsDv(dv), kVideoCaptureDeviceIsDvChanged,
                               &CVideoCaptureDevice2::SideEffectIsDvChanged);
}

bool CVideoCaptureDevice2::SetHasMore(bool more) {
    return UDataCommon::Change(*this, mHasMore, ValidateHasMore(more), kVideoCaptureDeviceHasMoreChanged,
                               &CVideoCaptureDevice2::SideEffectHasMoreChanged);
}

CVideoCaptureSize2* CVideoCaptureDevice2::GetSize(int index) const {
    return UCodecListUtils::ItemAt<CVideoCaptureSize2>(mSizes, index,
                                                       CVideoCaptureSize2::kVideoCaptureSizeType);
}

// A null size is ignored.
void CVideoCaptureDevice2::AddSize(CVideoCaptureSize2* size) {
    if (size)
        UCodecListUtils::AddSorted(mSizes, size,
                                   [](const CVideoCaptureSize2& a, const CVideoCaptureSize2& b) {
                                       // Width decides and height only breaks ties: 640 by 480
                                       // comes before 720 by 480, which comes before 720 by 576.
                                       return a.GetWidth() != b.GetWidth() ? a.GetWidth() < b.GetWidth()
                                                                           : a.GetHeight() < b.GetHeight();
                                   });
}

CVideoCaptureSize2* CVideoCaptureDevice2::Find(unsigned short width, unsigned short height) const {
    for (int i = 0; i < GetSizeCount(); ++i) {
        CVideoCaptureSize2* size = GetSize(i);
        // GetSize can yield null, so the entry is tested before it is read.
        if (size && size->GetWidth() == width && size->GetHeight() == height)
            return size;
    }
    return nullptr;
}

CVideoCaptureSize2* CVideoCaptureDevice2::Add(unsigned short width, unsigned short height) {
    CVideoCaptureSize2* size = Find(width, height);
    if (size)
        return size;
    size = new CVideoCaptureSize2;
    size->SetWidth(width);
    size->SetHeight(height);
    // Added only now, with both dimensions set, since AddSize sorts by them; put in earlier, the
    // entry would be placed as 0 by 0.
    AddSize(size);
    return size;
}

// Repeating a call adds nothing: a second 640 by 480 at 30 with the same colour finds its size,
// its rate and its colour already there.
void CVideoCaptureDevice2::AddSetting(unsigned short width, unsigned short height, double rate, LONG color) {
    Add(width, height)->AddSetting(rate, color);
}

void CVideoCaptureDevice2::SaveSelf(const char* key, CPersistStorage& storage) {
    CCaptureDevice2::SaveSelf(key, storage);
    storage.Save(kVideoCaptureDeviceStreamTag, mHasStream);
    storage.Save(kVideoCaptureDeviceDvTag, mIsDv);
    storage.Save(kVideoCaptureDeviceMoreTag, mHasMore);
    mSizes.Save(kVideoCaptureDeviceSizesTag, storage);
}

void CVideoCaptureDevice2::LoadSelf(const char* key, CPersistStorage& storage) {
    CCaptureDevice2::LoadSelf(key, storage);
    storage.Load(kVideoCaptureDeviceStreamTag, mHasStream);
    storage.Load(kVideoCaptureDeviceDvTag, mIsDv);
    storage.Load(kVideoCaptureDeviceMoreTag, mHasMore);
    // AddSize is not called here, so the order is the one the list's own Load yields.
    mSizes.Load(kVideoCaptureDeviceSizesTag, storage);
}
