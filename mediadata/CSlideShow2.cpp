/*
 * Manages a list of slides with a common display time, a rule for how times are chosen and an
 * optional audio file. The rule depends on the audio file: without one, only the same time for all
 * slides is accepted. A new common time is copied into the slides by the side effect hook. Loading
 * bypasses the setters, so the times stored with the single slides are kept.
 */
#include "mediadata/CSlideShow2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "mediadata/UMediaData.h"

#include <cstring>

CMetaClass CSlideShow2::sMetaClass;
bool CSlideShow2::sInitialized = CSlideShow2::Initialize();

bool CSlideShow2::Initialize() { return InitializeMetaClass<CSlideShow2>(sMetaClass, kSlideShowType); }

CSlideShow2::CSlideShow2()
    : mDurationType(kSlideDurationSame), mSlideDuration(kDefaultSlideDuration), mSlides(true) {}

CSlideShow2::CSlideShow2(const CSlideShow2& other)
    : CPersistObject(other), mDurationType(other.mDurationType), mSlideDuration(other.mSlideDuration),
      mSlides(other.mSlides), mAudioFile(other.mAudioFile) {}

CSlideShow2& CSlideShow2::operator=(const CSlideShow2& other) {
    CPersistObject::operator=(other);
    mDurationType = other.mDurationType;
    mSlideDuration = other.mSlideDuration;
    mSlides = other.mSlides;
    mAudioFile = other.mAudioFile;
    return *this;
}

CSlideShow2::~CSlideShow2() {}

bool CSlideShow2::IsInstanceOf(LONG type) const {
    return type == kSlideShowType || CPersistObject::IsInstanceOf(type);
}

bool CSlideShow2::GetEnumText(const char* property, CEnumMap& map) {
    if (property && std::strcmp(property, kSlideShowDurationTypeTag) == 0) {
        map.Add(kSlideDurationAuto, "Auto");
        map.Add(kSlideDurationSame, "Same");
        map.Add(kSlideDurationSpecifyEach, "Specify Each");
        return true;
    }
    return CPersistObject::GetEnumText(property, map);
}

CPersistObject* CSlideShow2::Clone() const { return ClonePersistObject(*this); }

// The outer call gives the path object of the audio file, the inner one its text; an empty text
// stands for no audio.
bool CSlideShow2::HasAudioFile() const { return !mAudioFile.GetFilePath().GetFilePath().IsEmpty(); }

ESlideDuration CSlideShow2::ValidateDurationType(ESlideDuration type) {
    // Without audio, a request for "Auto" or "Specify Each" turns into "Same". The audio file
    // therefore has to be set before the type.
    return HasAudioFile() ? type : kSlideDurationSame;
}

double CSlideShow2::ValidateSlideDuration(double seconds) {
    // The limit itself is refused: a value equal to kMinSlideDuration, or below it, leaves the
    // current time in place.
    return seconds > kMinSlideDuration ? seconds : mSlideDuration;
}

void CSlideShow2::SideEffectSlideDurationChanged() {
    // Reads the member, so it relies on the new time being stored before the hook runs. Times set
    // for single slides are overwritten, whatever the duration type is.
    for (int i = 0; i < GetSlideCount(); ++i)
        if (CSlideInfo2* slide = GetSlide(i))
            slide->SetDuration(mSlideDuration);
}

bool CSlideShow2::SetDurationType(ESlideDuration type) {
    return UDataCommon::Change(*this, mDurationType, ValidateDurationType(type),
                               kSlideShowDurationTypeChanged, &CSlideShow2::SideEffectDurationTypeChanged);
}

bool CSlideShow2::SetSlideDuration(double seconds) {
    return UDataCommon::Change(*this, mSlideDuration, ValidateSlideDuration(seconds),
                               kSlideShowSlideDurationChanged, &CSlideShow2::SideEffectSlideDurationChanged);
}

void CSlideShow2::AddSlide(CSlideInfo2* slide) { mSlides.Add(slide); }

void CSlideShow2::AddSlideAt(CSlideInfo2* slide, int index) {
    if (!slide)
        return;
    // The slide takes the common time before it enters the list: with 5.0 set for the show, a new
    // slide with its default of 3.0 goes in with 5.0.
    slide->SetDuration(mSlideDuration);
    mSlides.AddAt(slide, index);
}

void CSlideShow2::RemoveSlide(CSlideInfo2* slide) { mSlides.Remove(slide); }

CSlideInfo2* CSlideShow2::GetSlide(int index) const {
    CPersistObject* item = mSlides.GetAt(index);
    // The type test comes before the cast because the list holds general persistent objects. It
    // also accepts classes derived from the slide; for anything else callers get null and have to
    // check for it.
    return item && item->IsInstanceOf(CSlideInfo2::kSlideInfoType) ? static_cast<CSlideInfo2*>(item)
                                                                   : nullptr;
}

void CSlideShow2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kSlideShowDurationTypeTag, static_cast<LONG>(mDurationType));
    storage.Save(kSlideShowSlideDurationTag, mSlideDuration);
    mSlides.Save(kSlideShowSlidesTag, storage);
    mAudioFile.Save(kSlideShowAudioFileTag, storage);
}

void CSlideShow2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    LONG type = mDurationType;
    storage.Load(kSlideShowDurationTypeTag, type);
    // Assigned without ValidateDurationType, which would look at the audio file before it is
    // loaded further down and could force "Same".
    mDurationType = static_cast<ESlideDuration>(type);
    storage.Load(kSlideShowSlideDurationTag, mSlideDuration);
    mSlides.Load(kSlideShowSlidesTag, storage);
    // Has to follow the load of the list, whose items are created by their stored type and so need
    // not be slides.
    UMediaData::DropForeignItems(mSlides, CSlideInfo2::kSlideInfoType);
    mAudioFile.Load(kSlideShowAudioFileTag, storage);
}
