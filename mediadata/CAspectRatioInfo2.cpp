/*
 * Keeps three aspect ratios in step with each other and with the way the picture is fitted. A
 * setter passes its value through a Validate hook, then hands the result to UDataCommon::Change
 * with a change code and a side-effect hook. The side effects form a chain: a new original also
 * becomes the input, and a new input or output switches the scaling to stretch when the two are
 * equal. Set the original first and a cropped input after it, or the original overwrites the crop.
 */
#include "mediadata/CAspectRatioInfo2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

#include <cmath>
#include <cstring>

// Must stay above sInitialized: statics of one source file are initialized in the order of their
// definitions, and Initialize works on this object.
CMetaClass CAspectRatioInfo2::sMetaClass;
bool CAspectRatioInfo2::sInitialized = CAspectRatioInfo2::Initialize();

bool CAspectRatioInfo2::Initialize() {
    return InitializeMetaClass<CAspectRatioInfo2>(sMetaClass, kAspectRatioType);
}

CAspectRatioInfo2::CAspectRatioInfo2() : mOriginal(0.0), mInput(0.0), mOutput(0.0), mScaling(kLetterbox) {}

CAspectRatioInfo2::CAspectRatioInfo2(const CAspectRatioInfo2& other)
    : CPersistObject(other), mOriginal(other.mOriginal), mInput(other.mInput), mOutput(other.mOutput),
      mScaling(other.mScaling) {}

CAspectRatioInfo2& CAspectRatioInfo2::operator=(const CAspectRatioInfo2& other) {
    CPersistObject::operator=(other);
    mOriginal = other.mOriginal;
    mInput = other.mInput;
    mOutput = other.mOutput;
    mScaling = other.mScaling;
    return *this;
}

CAspectRatioInfo2::~CAspectRatioInfo2() {}

bool CAspectRatioInfo2::IsInstanceOf(LONG type) const {
    return type == kAspectRatioType || CPersistObject::IsInstanceOf(type);
}

// The property name is the storage tag of the scaling. The null test comes first because strcmp
// must not get a null pointer; null and unknown names go on to the base class.
bool CAspectRatioInfo2::GetEnumText(const char* property, CEnumMap& map) {
    if (property && std::strcmp(property, kAspectRatioScalingTag) == 0) {
        map.Add(kStretch, "Stretch");
        map.Add(kPanAndScan, "Pan & Scan / Tilt & Scan");
        map.Add(kLetterbox, "Letterbox / Pillarbox");
        return true;
    }
    return CPersistObject::GetEnumText(property, map);
}

CPersistObject* CAspectRatioInfo2::Clone() const { return ClonePersistObject(*this); }

// For example, 1.333333 lies about 0.0000003 from 4/3 and is returned as k4By3, while 1.85 is near
// neither ratio and comes back unchanged.
double CAspectRatioInfo2::ValidateAspectRatio(double ratio) {
    if (std::fabs(ratio - k4By3) < 0.0001)
        return k4By3;
    if (std::fabs(ratio - k16By9) < 0.0001)
        return k16By9;
    return ratio;
}

void CAspectRatioInfo2::SideEffectOriginalChanged() { SetInput(mOriginal); }

void CAspectRatioInfo2::SideEffectInputChanged() { StretchWhenEqual(); }

void CAspectRatioInfo2::SideEffectOutputChanged() { StretchWhenEqual(); }

// The exact comparison of doubles works for the two common ratios because the setters snap them:
// 1.777778 and 16.0 / 9.0 both end up as k16By9. The switch goes one way; when the ratios differ
// again, the scaling stays at stretch until it is set.
void CAspectRatioInfo2::StretchWhenEqual() {
    if (mInput == mOutput)
        SetScaling(kStretch);
}

bool CAspectRatioInfo2::SetOriginal(double ratio) {
    return UDataCommon::Change(*this, mOriginal, ValidateOriginal(ratio), kAspectRatioOriginalChanged,
                               &CAspectRatioInfo2::SideEffectOriginalChanged);
}

bool CAspectRatioInfo2::SetInput(double ratio) {
    return UDataCommon::Change(*this, mInput, ValidateInput(ratio), kAspectRatioInputChanged,
                               &CAspectRatioInfo2::SideEffectInputChanged);
}

bool CAspectRatioInfo2::SetOutput(double ratio) {
    return UDataCommon::Change(*this, mOutput, ValidateOutput(ratio), kAspectRatioOutputChanged,
                               &CAspectRatioInfo2::SideEffectOutputChanged);
}

bool CAspectRatioInfo2::SetScaling(TVideoScaling scaling) {
    return UDataCommon::Change(*this, mScaling, ValidateScaling(scaling), kAspectRatioScalingChanged,
                               &CAspectRatioInfo2::SideEffectScalingChanged);
}

void CAspectRatioInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kAspectRatioOriginalTag, mOriginal);
    storage.Save(kAspectRatioInputTag, mInput);
    storage.Save(kAspectRatioOutputTag, mOutput);
    storage.Save(kAspectRatioScalingTag, static_cast<LONG>(mScaling));
}

void CAspectRatioInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kAspectRatioOriginalTag, mOriginal);
    storage.Load(kAspectRatioInputTag, mInput);
    storage.Load(kAspectRatioOutputTag, mOutput);
    // Load gets a LONG, the type SaveSelf wrote, and not the enum. Starting from the current
    // scaling keeps that value if Load leaves the variable alone.
    LONG scaling = mScaling;
    storage.Load(kAspectRatioScalingTag, scaling);
    mScaling = static_cast<TVideoScaling>(scaling);
    // Ratios stored unsnapped (texts hold six decimals) are snapped now, with
    // the side effects of a change; the loaded input is kept over the one the
    // original's change sets, or every cropped ratio would be lost on loading.
    double input = mInput;
    // With a stored original of 1.777778 and input of 2.35, this snaps the original to 16/9 and
    // its side effect sets the input to 16/9 too; the next call puts 2.35 back.
    SetOriginal(mOriginal);
    SetInput(input);
    SetOutput(mOutput);
}
