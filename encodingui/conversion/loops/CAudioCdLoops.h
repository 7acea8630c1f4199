#pragma once

#include "encodingui/conversion/loops/CItemLoops.h"
#include "encodingui/conversion/loops/CMediaWriterAdministrator2.h"
#include "mediadata/CAudioCdTrack2.h"
#include "windowsutils/CWindowsProgressAction.h"

class CAudioCdReader2;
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
class CAudioCdPlaybackLoop : public CItemPlaybackLoop<CAudioCdTrack2> {
public:
    static constexpr const char* kPlayingFormat = "Playing %d out of %d file%s...";

    CAudioCdPlaybackLoop();
    ~CAudioCdPlaybackLoop() override;

    void Reset() override;
    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool ProcessItem() override;
    virtual void SetBatch(CTovrikData* batch);

    const char* GetText() override;

    void SetAdapterId(BYTE id) { mAdapterId = id; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    CAudioCdReader2* GetReader() const { return mReader; }
    CAudioCdTrack2* GetCurrentTrack() const { return mCurrentItem; }
    // The track after the given one, the first for none; null past the end.
    CAudioCdTrack2* NextTrack(CAudioCdTrack2* track) { return ItemAfter(track); }

protected:
    bool HasItemList() const override { return mReader != nullptr; }
    int GetItemCount() const override;
    CAudioCdTrack2* GetItemAt(int index) const override;
    int GetItemIndex(CAudioCdTrack2* track) const override;
    double GetItemLength(CAudioCdTrack2* track) override;

    CAudioCdReader2* mReader;
    BYTE mAdapterId;
    BYTE mScsiId;

private:
    CAudioCdPlaybackLoop(const CAudioCdPlaybackLoop&) = delete;
    CAudioCdPlaybackLoop& operator=(const CAudioCdPlaybackLoop&) = delete;
};

// Converts the checked tracks with the batch's output into its folder and
// reports the tracks that did not convert.
class CAudioCdConversionLoop : public CItemConversionLoop<CAudioCdPlaybackLoop> {
public:
    static constexpr const char* kConvertingFormat = "Converting %d out of %d track%s...";
    static constexpr const char* kReportHeader = "The following tracks are not converted:\n";
    static constexpr const char* kReportHints = "\nPlease make sure\n"
                                                "1. The output directory path is a valid complete path with "
                                                "drive letter; and\n"
                                                "2. Your codec settings are valid.\n";

    CAudioCdConversionLoop();
    ~CAudioCdConversionLoop() override;

    CDirectShowAdministrator2* CreateAdministrator() override;
    bool ProcessItem() override;
    void SetBatch(CTovrikData* batch) override;

    const char* GetText() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;

    void PrepareSaveFile() override;
    CString BuildReport() const override;

protected:
    // Only the checked tracks are converted.
    bool IsWalked(CAudioCdTrack2* track) const override;
    CProgressAction* GetConversionAction() override;
    CAudioCdConversionAdministrator2* GetConversionAdministrator() const;
};
