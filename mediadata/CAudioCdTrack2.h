#pragma once

#include "datacommon/CPersistFile2.h"
#include "mediadata/CMediaInfo2.h"

// One track of an audio CD: where it lies on the disc, whether it holds
// audio, whether the user picked it and the file it is converted to. Only
// audio tracks can be picked.
class CAudioCdTrack2 : public CMediaInfo2 {
public:
    enum : LONG {
        kAudioCdTrackType = 'act2',
        kAudioCdTrackNumberChanged = 'act3',
        kAudioCdTrackIsAudioChanged = 'act4',
        kAudioCdTrackStartChanged = 'act5',
        kAudioCdTrackBlockCountChanged = 'act6',
        kAudioCdTrackCheckedChanged = 'act7'
    };
    // Disc blocks a second of audio takes.
    enum : ULONG { kBlocksPerSecond = 75 };
    static constexpr const char* kAudioCdTrackNumberTag = "track";
    static constexpr const char* kAudioCdTrackIsAudioTag = "is audio";
    static constexpr const char* kAudioCdTrackStartTag = "start";
    static constexpr const char* kAudioCdTrackBlockCountTag = "blocks";
    static constexpr const char* kAudioCdTrackCheckedTag = "checked";
    static constexpr const char* kAudioCdTrackOutputTag = "output";

    CAudioCdTrack2();
    CAudioCdTrack2(const CAudioCdTrack2& other);
    CAudioCdTrack2& operator=(const CAudioCdTrack2& other);
    ~CAudioCdTrack2() override;

    LONG GetObjectType() const override { return kAudioCdTrackType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    // Only the track's own keys: the estimate and status are not stored for
    // a disc track, and a loaded one keeps those it had.
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;
    double GetConversionDuration() override { return GetDuration(); }

    virtual unsigned char ValidateTrackNumber(unsigned char number) { return number; }
    virtual void SideEffectTrackNumberChanged() {}
    virtual bool ValidateIsAudioTrack(bool audio) { return audio; }
    // An audio track is picked, any other one dropped.
    virtual void SideEffectIsAudioTrackChanged();
    virtual ULONG ValidateStartAddress(ULONG address) { return address; }
    virtual void SideEffectStartAddressChanged() {}
    virtual ULONG ValidateBlockCount(ULONG count) { return count; }
    virtual void SideEffectBlockCountChanged() {}
    virtual bool ValidateChecked(bool checked) { return checked && mIsAudioTrack; }
    virtual void SideEffectCheckedChanged() {}

    bool SetTrackNumber(unsigned char number);
    bool SetIsAudioTrack(bool audio);
    bool SetStartAddress(ULONG address);
    bool SetBlockCount(ULONG count);
    bool SetChecked(bool checked);
    unsigned char GetTrackNumber() const { return mTrackNumber; }
    bool GetIsAudioTrack() const { return mIsAudioTrack; }
    ULONG GetStartAddress() const { return mStartAddress; }
    ULONG GetBlockCount() const { return mBlockCount; }
    bool GetChecked() const { return mChecked; }
    // Seconds.
    double GetDuration() const { return static_cast<double>(mBlockCount) / kBlocksPerSecond; }
    CPersistFile2& GetOutputFile() { return mOutputFile; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned char mTrackNumber;
    bool mIsAudioTrack;
    ULONG mStartAddress;
    ULONG mBlockCount;
    bool mChecked;
    CPersistFile2 mOutputFile;
};
