#include "mediadata/CQuilloVideoData.h"

#include "basicutils/framework/CPersistStorage.h"
#include "mediadata/UMediaData.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

CMetaClass CQuilloVideoData::sMetaClass;
bool CQuilloVideoData::sInitialized = CQuilloVideoData::Initialize();

bool CQuilloVideoData::Initialize() {
    return InitializeMetaClass<CQuilloVideoData>(sMetaClass, kQuilloVideoDataType);
}

CQuilloVideoData::CQuilloVideoData() : mLoadRefused(false) {}

CQuilloVideoData::CQuilloVideoData(const CQuilloVideoData& other)
    : CConversionBatch(other), miPod(other.miPod), mPsp(other.mPsp), mLoadRefused(false) {}

CQuilloVideoData& CQuilloVideoData::operator=(const CQuilloVideoData& other) {
    CConversionBatch::operator=(other);
    miPod = other.miPod;
    mPsp = other.mPsp;
    return *this;
}

CQuilloVideoData::~CQuilloVideoData() {}

bool CQuilloVideoData::IsInstanceOf(LONG type) const {
    return type == kQuilloVideoDataType || CConversionBatch::IsInstanceOf(type);
}

CPersistObject* CQuilloVideoData::Clone() const { return ClonePersistObject(*this); }

// Every saved object writes its version, which is never 0: a conversion
// list element without one is not there.
bool CQuilloVideoData::HoldsConversionDocument(const char* key, CPersistStorage& storage) {
    ULONG version = 0;
    storage.EnterObject(key);
    storage.EnterObject(kConversionBatchConversionListTag);
    storage.Load(kPersistObjectVersionTag, version);
    storage.LeaveObject();
    storage.LeaveObject();
    return version != 0;
}

void CQuilloVideoData::Load(const char* key, CPersistStorage& storage) {
    // Items, tracks and slices are created by type: a program that only
    // loads documents must still link (and so register) every class.
    UMediaData::Initialize();
    // Files are opened through the XML reader, which finds values by name
    // and so can be looked into before the document is cleaned; the other
    // storages read in sequence and are loaded as they come.
    bool file = dynamic_cast<CXmlReaderPersistStorage*>(&storage) != nullptr;
    mLoadRefused = file && !HoldsConversionDocument(key, storage);
    mDevicesDamaged = false;
    if (mLoadRefused)
        storage.ReportLoadFailure();
    else
        CConversionBatch::Load(key, storage);
}

void CQuilloVideoData::SaveSelf(const char* key, CPersistStorage& storage) {
    CConversionBatch::SaveSelf(key, storage);
    miPod.Save(kQuilloVideoDataiPodTag, storage);
    mPsp.Save(kQuilloVideoDataPspTag, storage);
}

void CQuilloVideoData::LoadSelf(const char* key, CPersistStorage& storage) {
    CConversionBatch::LoadSelf(key, storage);
    ULONG failures = storage.GetLoadFailureCount();
    miPod.Load(kQuilloVideoDataiPodTag, storage);
    mPsp.Load(kQuilloVideoDataPspTag, storage);
    mDevicesDamaged = storage.GetLoadFailureCount() != failures;
}
