/*
 * Builds a screen recording document on CMediaWriter2, with a recorder, three hot keys and an
 * application entry. The constructor applies the camera set, the voice audio mode and the default
 * keys; a load reads the stored parts and then applies the camera set once more. The hot keys sit
 * in an array indexed by EHotKey, and the default codes and the tag table follow the same order.
 */
#include "mediadata/CFerroltData.h"

#include "mediadata/UEditionSettings.h"

CMetaClass CFerroltData::sMetaClass;
bool CFerroltData::sInitialized = CFerroltData::Initialize();

bool CFerroltData::Initialize() { return InitializeMetaClass<CFerroltData>(sMetaClass, kFerroltDataType); }

CFerroltData::CFerroltData() {
    CMediaOutput2& out = GetMediaOutput();
    UEditionSettings::ApplyCameraSet(out);
    out.GetAudioOutput().SetAudioMode(CAudioOutput2::kAudioModeVoice);
    // The order must match EHotKey: codes[1], which is 35, goes to the pause key.
    const unsigned char codes[kHotKeyCount] = {kRecordKeyCode, kPauseKeyCode, kStopKeyCode};
    for (int i = 0; i < kHotKeyCount; ++i) {
        mHotKeys[i].SetCtl(true);
        mHotKeys[i].SetAlt(false);
        mHotKeys[i].SetShift(false);
        mHotKeys[i].SetKeyCode(codes[i]);
    }
}

CFerroltData::CFerroltData(const CFerroltData& other)
    : CMediaWriter2(other), mScreenSource(other.mScreenSource), mAppControl(other.mAppControl) {
    for (int i = 0; i < kHotKeyCount; ++i)
        mHotKeys[i] = other.mHotKeys[i];
}

CFerroltData& CFerroltData::operator=(const CFerroltData& other) {
    CMediaWriter2::operator=(other);
    mScreenSource = other.mScreenSource;
    for (int i = 0; i < kHotKeyCount; ++i)
        mHotKeys[i] = other.mHotKeys[i];
    mAppControl = other.mAppControl;
    return *this;
}

CFerroltData::~CFerroltData() {}

bool CFerroltData::IsInstanceOf(LONG type) const {
    return type == kFerroltDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CFerroltData::Clone() const { return ClonePersistObject(*this); }

const char* CFerroltData::Validate() {
    // Stops at the first text, so the screen source isn't asked while the writer has a problem.
    if (const char* text = CMediaWriter2::Validate())
        return text;
    return mScreenSource.Validate();
}

CHotKey2& CFerroltData::GetHotKey(int index) {
    // Clamps so that the returned reference stays within the array: -1 gives index 0, the record
    // key, and 7 gives index 2, the stop key.
    if (index < 0)
        index = 0;
    if (index >= kHotKeyCount)
        index = kHotKeyCount - 1;
    return mHotKeys[index];
}

const char* CFerroltData::HotKeyTag(int index) {
    static const char* const tags[kHotKeyCount] = {kFerroltRecordHotKeyTag, kFerroltPauseHotKeyTag,
                                                   kFerroltStopHotKeyTag};
    // Indexes without a check, unlike GetHotKey: callers must pass 0 to 2, as the save and load
    // loops do.
    return tags[index];
}

void CFerroltData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mScreenSource.Save(kFerroltScreenSourceTag, storage);
    for (int i = 0; i < kHotKeyCount; ++i)
        mHotKeys[i].Save(HotKeyTag(i), storage);
    mAppControl.Save(kFerroltAppControlTag, storage);
}

void CFerroltData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mScreenSource.Load(kFerroltScreenSourceTag, storage);
    for (int i = 0; i < kHotKeyCount; ++i)
        mHotKeys[i].Load(HotKeyTag(i), storage);
    mAppControl.Load(kFerroltAppControlTag, storage);
    // Has to follow the base load, which could otherwise put stored output settings over the
    // camera set.
    ApplyLoadedSettings();
}

void CFerroltData::ApplyLoadedSettings() { UEditionSettings::ApplyCameraSet(GetMediaOutput()); }
