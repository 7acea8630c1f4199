/*
 * Keeps one decoder entry and moves it between memory, the ini profile and persistent storage. The
 * setters and LoadIni pass values through the Validate hooks and UDataCommon::Change, whereas
 * LoadSelf writes the id and the DMO flag straight into the fields. ValidateSelf judges the
 * finished entry, so an incomplete one can exist until it is called.
 */
#include "graphengine/registries/CDecoderItem.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/UDataCommon.h"
#include "windowsutils/CRegistry.h"

CMetaClass CDecoderItem::sMetaClass;
// Defined after sMetaClass because statics of one source file are initialised in order: Initialize
// needs a constructed meta class.
bool CDecoderItem::sInitialized = CDecoderItem::Initialize();

bool CDecoderItem::Initialize() { return InitializeMetaClass<CDecoderItem>(sMetaClass, kDecoderItemType); }

CDecoderItem::CDecoderItem() : mId(), mIsDmo(false) {}

CDecoderItem::CDecoderItem(const CDecoderItem& other)
    : CNamedObject(other), mId(other.mId), mIsDmo(other.mIsDmo) {}

CDecoderItem& CDecoderItem::operator=(const CDecoderItem& other) {
    CNamedObject::operator=(other);
    mId = other.mId;
    mIsDmo = other.mIsDmo;
    return *this;
}

CDecoderItem::~CDecoderItem() {}

bool CDecoderItem::IsInstanceOf(LONG type) const {
    return type == kDecoderItemType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CDecoderItem::Clone() const { return ClonePersistObject(*this); }

// The first failed rule decides the message. The null GUID counts as "no id", which is also what a
// new item starts with.
const char* CDecoderItem::ValidateSelf() {
    if (GetName().IsEmpty())
        return "Please specify a name.";
    if (mId == GUID())
        return "Please enter the GUID for the decoder.";
    return CNamedObject::ValidateSelf();
}

bool CDecoderItem::SetId(const GUID& id) {
    return UDataCommon::Change(*this, mId, ValidateId(id), kDecoderItemIdChanged,
                               &CDecoderItem::SideEffectIdChanged);
}

bool CDecoderItem::SetIsDmo(bool isDmo) {
    return UDataCommon::Change(*this, mIsDmo, ValidateIsDmo(isDmo), kDecoderItemIsDmoChanged,
                               &CDecoderItem::SideEffectIsDmoChanged);
}

// The index is not remembered, so the caller must pass the item's present position. Any nonzero
// Dmo value means true: a stored 2 loads as true and SaveIni writes it back as 1.
void CDecoderItem::LoadIni(CIniProfile& profile, int index) {
    SetName(CRegistry(index, kIniNameKey, &profile).GetTextValue(""));
    SetId(UGuidUtils::GuidFromString(CRegistry(index, kIniIdKey, &profile).GetTextValue("")));
    SetIsDmo(CRegistry(index, kIniDmoKey, &profile).GetValue(0) != 0);
}

void CDecoderItem::SaveIni(CIniProfile& profile, int index) {
    CRegistry(index, kIniNameKey, &profile).SetTextValue(GetName());
    CRegistry(index, kIniIdKey, &profile).SetTextValue(UGuidUtils::GuidToString(mId));
    CRegistry(index, kIniDmoKey, &profile).SetValue(mIsDmo ? 1 : 0);
}

void CDecoderItem::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    storage.Save(kDecoderItemIdTag, mId);
    storage.Save(kDecoderItemIsDmoTag, mIsDmo);
}

void CDecoderItem::LoadSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::LoadSelf(key, storage);
    // Cleared first, so that the old id does not survive if the load leaves the variable
    // untouched.
    mId = GUID();
    storage.Load(kDecoderItemIdTag, mId);
    storage.Load(kDecoderItemIsDmoTag, mIsDmo);
}
