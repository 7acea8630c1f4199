#pragma once

#include "encodingui/CMediaWriterAdministrator2.h"
#include "graphengine/CDxLoop2.h"
#include "mediadata/CAudioCdTrack2.h"
#include "mediadata/CSaveFile2.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"
#include "windowsutils/CWindowsProgressAction.h"

#include <map>

class CAudioCdReader2;
class CMediaOutput2;
class CSaveDir2;
class CTovrikData;

// One audio CD track's conversion: the CD input chain into the file output.
class CAudioCdConversionAdministrator2 : public CMediaWriterAdministrator2, public CWindowsProgressAction {
public:
    static constexpr const char* kProgressFormat = "Converting track %d...";

    CAudioCdConversionAdministrator2();
    CAudioCdConversionAdministrator2(const CAudioCdConversionAdministrator2& other);
    CAudioCdConversionAdministrator2& operator=(const CAudioCdConversionAdministrator2& other);
    ~CAudioCdConversionAdministrator2() override;

    bool CreateInputFilters() override;
    bool Play() override;

    const char* GetText() override;
    double GetProgress() override;

    void SetMediaFile(const CAudioCdTrack2& track) { mTrack = track; }
    void SetAdapterId(BYTE id) { mAdapterId = id; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    CAudioCdTrack2& GetMediaFile() { return mTrack; }
    BYTE GetAdapterId() const { return mAdapterId; }
    BYTE GetScsiId() const { return mScsiId; }

private:
    CAudioCdTrack2 mTrack;
    BYTE mAdapterId;
    BYTE mScsiId;
};

// Plays the tracks of an audio CD one after the other, checked or not, and
// starts again at the first one after the last.
class CAudioCdPlaybackLoop : public CDxLoop2 {
public:
    // p: the loop, q: the new current track (null at the end).
    enum : LONG { kCurrentItemChanged = 592310 };
    static constexpr const char* kPlayingFormat = "Playing %d out of %d file%s...";

    CAudioCdPlaybackLoop();
    ~CAudioCdPlaybackLoop() override;

    void Reset() override;
    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool Start() override;
    bool NextItem() override;
    bool ProcessItem() override;
    virtual void SetBatch(CTovrikData* batch);
    virtual double CalculateTotalTime();

    const char* GetText() override;
    double GetEstimateTime() override;

    void SetAdapterId(BYTE id) { mAdapterId = id; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    CAudioCdReader2* GetReader() const { return mReader; }
    CAudioCdTrack2* GetCurrentTrack() const { return mCurrentTrack; }
    bool IsLastItem();
    // The track after the given one, the first for none; null past the end.
    CAudioCdTrack2* NextTrack(CAudioCdTrack2* track);

protected:
    CAudioCdReader2* mReader;
    CAudioCdTrack2* mCurrentTrack;
    BYTE mAdapterId;
    BYTE mScsiId;
    double mTotalTime;
    double mDoneTime;
    bool mAdvance;
    bool mWrap;

private:
    CAudioCdPlaybackLoop(const CAudioCdPlaybackLoop&) = delete;
    CAudioCdPlaybackLoop& operator=(const CAudioCdPlaybackLoop&) = delete;
};

// Converts the checked tracks with the batch's output into its folder and
// reports the tracks that did not convert.
class CAudioCdConversionLoop : public CAudioCdPlaybackLoop {
public:
    static constexpr const char* kConvertingFormat = "Converting %d out of %d track%s...";
    static constexpr const char* kReportHeader = "The following tracks are not converted:\n";
    static constexpr const char* kReportHints = "\nPlease make sure\n"
                                                "1. The output directory path is a valid complete path with "
                                                "drive letter; and\n"
                                                "2. Your codec settings are valid.\n";

    CAudioCdConversionLoop();
    ~CAudioCdConversionLoop() override;

    void Reset() override;
    CDirectShowAdministrator2* CreateAdministrator() override;
    bool Start() override;
    void Skip() override;
    void Cancel() override;
    void OnComplete() override;
    bool NextItem() override;
    bool ProcessItem() override;
    void FailItem() override;
    void FinishLoop() override;
    void SetBatch(CTovrikData* batch) override;
    double CalculateTotalTime() override;
    virtual void ResetStatus();

    const char* GetText() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;

    void SetOutput(CMediaOutput2* output) { mOutput = output; }
    void SetSaveDir(CSaveDir2* folder) { mFolder = folder; }
    CSaveFile2& GetSaveFile() { return mSaveFile; }
    CRepeatPrompter& GetFilePrompter() { return mFilePrompter; }
    int GetFailedCount() const { return mFailedTracks.GetItemCount(); }
    void PrepareSaveFile();
    // The final report for the failed tracks listed now; empty without any.
    CString BuildReport();

protected:
    CAudioCdConversionAdministrator2* GetConversionAdministrator() const;
    void MarkFailed(const char* reason);

    CMediaOutput2* mOutput;
    CSaveDir2* mFolder;
    CPointerList mFailedTracks;
    std::map<CAudioCdTrack2*, CString> mErrorTexts;
    CSaveFile2 mSaveFile;
    CRepeatPrompter mFilePrompter;
};
