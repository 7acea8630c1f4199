/*
 * Describes one output format: its names, extensions, filters, TV options and frame rates. Frame
 * rates are converted to whole thousandths on the way in and back to frames per second on the way
 * out, so adding and removing compare integers. TV options are looked up by standard, and Add
 * reuses an existing one. The copy constructor relies on assignment, which therefore has to cover
 * every field.
 */
#include "graphengine/codecs/CFormatType.h"

#include "graphengine/codecs/UCodecListUtils.h"

#include <cmath>

namespace {

// Adding 0.5 before the cast rounds instead of truncating, so 29.97 gives 29970 even if the
// product falls just below it. 30000/1001 also gives 29970, so both spellings mean the same entry.
LONG Thousandths(double rate) { return static_cast<LONG>(rate * 1000 + 0.5); }

} // namespace

CFormatType::CFormatType()
    : mSplitterType(kSplitterNone), mAlias(kSplitterNone), mInterfaceType(0), mAllowLoop(false),
      mMuxId(GUID_NULL), mMux2Id(GUID_NULL), mFileWriterId(GUID_NULL), mMuxInstalled(false),
      mMux2Installed(false), mFileWriterInstalled(false), mMinimumFrameRate(0.0),
      mConfigureFlag(kConfigureNone), mQuickTimeType(0), mTvOptions(true), mTested(false), mLoaded(false) {}

// Only the option list is initialised here; the plain members have no value until the assignment
// sets them. A field added to the class must be added to operator= too, or copies will hold an
// indeterminate value.
CFormatType::CFormatType(const CFormatType& other) : mTvOptions(true) { *this = other; }

CFormatType& CFormatType::operator=(const CFormatType& other) {
    if (this == &other)
        return *this;
    mSplitterType = other.mSplitterType;
    mVideoTypeName = other.mVideoTypeName;
    mAudioTypeName = other.mAudioTypeName;
    mAlias = other.mAlias;
    mAliasFilter = other.mAliasFilter;
    mInterfaceType = other.mInterfaceType;
    mAllowLoop = other.mAllowLoop;
    mVideoExtension = other.mVideoExtension;
    mAlternativeVideoExtension = other.mAlternativeVideoExtension;
    mAudioExtension = other.mAudioExtension;
    mMuxId = other.mMuxId;
    mMux2Id = other.mMux2Id;
    mFileWriterId = other.mFileWriterId;
    mMuxInstalled = other.mMuxInstalled;
    mMux2Installed = other.mMux2Installed;
    mFileWriterInstalled = other.mFileWriterInstalled;
    mMinimumFrameRate = other.mMinimumFrameRate;
    mFrameRates = other.mFrameRates;
    mConfigureFlag = other.mConfigureFlag;
    mQuickTimeType = other.mQuickTimeType;
    mTvOptions = other.mTvOptions;
    mTested = other.mTested;
    mLoaded = other.mLoaded;
    return *this;
}

CFormatType::~CFormatType() {}

void CFormatType::SetVideoExtension(const char* text) {
    CString all = text ? text : "";
    // Only the first comma splits. For "rm,rmvb" comma is 2, so Left(2) gives "rm" and Mid(3)
    // gives "rmvb". Null text leaves both extensions empty.
    int comma = all.Find(',');
    if (comma < 0) {
        mVideoExtension = all;
        mAlternativeVideoExtension = all;
    } else {
        mVideoExtension = all.Left(comma);
        mAlternativeVideoExtension = all.Mid(comma + 1);
    }
}

void CFormatType::SetExtensions(const char* video, const char* audio) {
    SetVideoExtension(video);
    SetAudioExtension(audio);
}

const CString& CFormatType::GetVideoExtension(bool alternative) const {
    return alternative ? mAlternativeVideoExtension : mVideoExtension;
}

CTvCodecOption* CFormatType::GetTvOption(int index) const {
    return UCodecListUtils::ItemAt<CTvCodecOption>(mTvOptions, index, CTvCodecOption::kTvCodecOptionType);
}

CTvCodecOption* CFormatType::Find(ETvType type) const {
    for (int i = 0; i < GetTvOptionCount(); ++i) {
        CTvCodecOption* option = GetTvOption(i);
        if (option && option->GetTvType() == type)
            return option;
    }
    return nullptr;
}

// Keeps one option per standard: a second call returns the existing option with the settings it
// already has.
CTvCodecOption* CFormatType::Add(ETvType type) {
    CTvCodecOption* option = Find(type);
    if (option)
        return option;
    option = new CTvCodecOption;
    option->SetTvType(type);
    mTvOptions.Add(option);
    return option;
}

void CFormatType::AddFrameRate(double rate) { mFrameRates.Add(Thousandths(rate)); }

void CFormatType::RemoveFrameRate(double rate) { mFrameRates.Remove(Thousandths(rate)); }

double CFormatType::GetFrameRate(int index) const {
    // An index out of range gives 0 rather than an error.
    if (index < 0 || index >= GetFrameRateCount())
        return 0;
    return mFrameRates.GetAt(index) * 0.001;
}

double CFormatType::FindBestFitFrameRate(double rate) const {
    int count = GetFrameRateCount();
    // The minimum counts only while no rates are listed: with a minimum of 2.5, a request for 1
    // gives 2.5 and one for 25 stays 25.
    if (count == 0)
        return rate < mMinimumFrameRate ? mMinimumFrameRate : rate;
    double pick = GetFrameRate(0);
    for (int i = 1; i < count; ++i)
        if (std::fabs(GetFrameRate(i) - rate) < std::fabs(pick - rate))
            pick = GetFrameRate(i);
    return pick;
}
