#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"
#include "contracts/ESplitterType.h"
#include "graphengine/codecs/CTvCodecOption.h"

#include <afx.h>

// The settings an output format takes, as bits.
enum EInterfaceType : LONG {
    kInterfaceVideo = 1,
    kInterfaceAudio = 2,
    kInterfaceWmProfile = 4,
    kInterfaceRealProfile = 8,
    kInterfaceRealVideo = 16,
    kInterfaceRealKeyFrames = 32,
    kInterfaceRealAudio = 64
};

// How a format is written: 1 through a QuickTime movie exporter, identified
// by its QuickTime file type.
enum ETypeConfigure : LONG { kConfigureNone = 0, kConfigureQuickTime = 1 };

// One output format of the registry.
class CFormatType {
public:
    CFormatType();
    CFormatType(const CFormatType& other);
    CFormatType& operator=(const CFormatType& other);
    virtual ~CFormatType();

    void SetSplitterType(ESplitterType type) { mSplitterType = type; }
    const ESplitterType& GetSplitterType() const { return mSplitterType; }
    void SetVideoTypeName(const char* name) { mVideoTypeName = name ? name : ""; }
    const CString& GetVideoTypeName() const { return mVideoTypeName; }
    void SetAudioTypeName(const char* name) { mAudioTypeName = name ? name : ""; }
    const CString& GetAudioTypeName() const { return mAudioTypeName; }
    void SetAlias(ESplitterType alias) { mAlias = alias; }
    const ESplitterType& GetAlias() const { return mAlias; }
    void SetAliasFilter(const char* filter) { mAliasFilter = filter ? filter : ""; }
    const CString& GetAliasFilter() const { return mAliasFilter; }
    void SetInterfaceType(LONG type) { mInterfaceType = type; }
    LONG GetInterfaceType() const { return mInterfaceType; }
    void SetAllowLoop(bool allow) { mAllowLoop = allow; }
    bool GetAllowLoop() const { return mAllowLoop; }
    void SetMuxId(GUID id) { mMuxId = id; }
    const GUID& GetMuxId() const { return mMuxId; }
    void SetMux2Id(GUID id) { mMux2Id = id; }
    const GUID& GetMux2Id() const { return mMux2Id; }
    void SetFileWriterId(GUID id) { mFileWriterId = id; }
    const GUID& GetFileWriterId() const { return mFileWriterId; }
    void SetMuxInstalled(bool installed) { mMuxInstalled = installed; }
    bool GetMuxInstalled() const { return mMuxInstalled; }
    void SetMux2Installed(bool installed) { mMux2Installed = installed; }
    bool GetMux2Installed() const { return mMux2Installed; }
    void SetFileWriterInstalled(bool installed) { mFileWriterInstalled = installed; }
    bool GetFileWriterInstalled() const { return mFileWriterInstalled; }
    void SetMinimumFrameRate(double rate) { mMinimumFrameRate = rate; }
    double GetMinimumFrameRate() const { return mMinimumFrameRate; }
    void SetConfigureFlag(ETypeConfigure flag) { mConfigureFlag = flag; }
    ETypeConfigure GetConfigureFlag() const { return mConfigureFlag; }
    // The QuickTime file type, a four-character code.
    void SetFlag1(DWORD type) { mQuickTimeType = type; }
    DWORD GetFlag1() const { return mQuickTimeType; }
    void SetTested(bool tested) { mTested = tested; }
    bool GetTested() const { return mTested; }
    void SetLoaded(bool loaded) { mLoaded = loaded; }
    bool GetLoaded() const { return mLoaded; }

    // "first,second": the part before the first comma, and the part after
    // it as the alternative; without a comma both are the whole text.
    void SetVideoExtension(const char* text);
    void SetAudioExtension(const char* text) { mAudioExtension = text ? text : ""; }
    void SetExtensions(const char* video, const char* audio);
    const CString& GetVideoExtension(bool alternative) const;
    const CString& GetAudioExtension() const { return mAudioExtension; }

    bool AllowInterface(LONG mask) const { return (mInterfaceType & mask) != 0; }
    bool MayHaveAudio() const { return AllowInterface(kInterfaceAudio | kInterfaceWmProfile); }

    int GetTvOptionCount() const { return mTvOptions.GetItemCount(); }
    CTvCodecOption* GetTvOption(int index) const;
    // The format owns an added option.
    void AddTvOption(CTvCodecOption* option) { mTvOptions.Add(option); }
    void RemoveTvOption(CTvCodecOption* option) { mTvOptions.Remove(option); }
    CTvCodecOption* Find(ETvType type) const;
    CTvCodecOption* Add(ETvType type);

    // Rates are kept in thousandths of a frame per second.
    void AddFrameRate(double rate);
    void RemoveFrameRate(double rate);
    int GetFrameRateCount() const { return mFrameRates.GetItemCount(); }
    double GetFrameRate(int index) const;
    // The listed rate nearest to rate (the earlier on a tie); without listed
    // rates, rate raised to the minimum frame rate.
    double FindBestFitFrameRate(double rate) const;

private:
    ESplitterType mSplitterType;
    CString mVideoTypeName;
    CString mAudioTypeName;
    ESplitterType mAlias;
    CString mAliasFilter;
    LONG mInterfaceType;
    bool mAllowLoop;
    CString mVideoExtension;
    CString mAlternativeVideoExtension;
    CString mAudioExtension;
    GUID mMuxId;
    GUID mMux2Id;
    GUID mFileWriterId;
    bool mMuxInstalled;
    bool mMux2Installed;
    bool mFileWriterInstalled;
    double mMinimumFrameRate;
    CPersistValueList mFrameRates;
    ETypeConfigure mConfigureFlag;
    DWORD mQuickTimeType;
    CPersistList mTvOptions;
    bool mTested;
    bool mLoaded;
};
