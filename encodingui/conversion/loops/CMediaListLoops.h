#pragma once

#include "encodingui/conversion/loops/CItemLoops.h"
#include "mediadata/CMediaFile2.h"

#include <map>

class CFileBatch2;
class CMediaConversionAdministrator2;
class CMediaList2;
class CMediaOutput2;
class CSaveDir2;
class CSliceDuration2;

// Walks the files of a media list one after the other, adding up the
// lengths of their slices for the progress; at the end of the list it starts
// again at the first file. Subclasses make the administrator and start each
// file's job.
class CMediaPlaybackLoop : public CItemPlaybackLoop<CMediaFile2> {
public:
    static constexpr const char* kPlayingFormat = "Playing %d out of %d file%s...";

    CMediaPlaybackLoop();
    ~CMediaPlaybackLoop() override;

    void Reset() override;
    virtual void SetBatch(CFileBatch2* batch);

    const char* GetText() override;

    CMediaList2* GetList() const { return mList; }
    CMediaFile2* GetCurrentFile() const { return mCurrentItem; }

    // The length of the file's part to convert; 0 when it has none.
    static double SliceLength(CMediaFile2* file);

protected:
    bool HasItemList() const override { return mList != nullptr; }
    int GetItemCount() const override;
    CMediaFile2* GetItemAt(int index) const override;
    int GetItemIndex(CMediaFile2* file) const override;
    double GetItemLength(CMediaFile2* file) override { return SliceLength(file); }

    CMediaList2* mList;

private:
    CMediaPlaybackLoop(const CMediaPlaybackLoop&) = delete;
    CMediaPlaybackLoop& operator=(const CMediaPlaybackLoop&) = delete;
};

// Plays the sound of every file in turn.
class CAudioPlaybackLoop : public CMediaPlaybackLoop {
public:
    CAudioPlaybackLoop();
    ~CAudioPlaybackLoop() override;

    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool ProcessItem() override;
};

// Converts every file of a batch with the batch's one output into its one
// folder: each file is marked converting, converted, canceled or failed, and
// the files that did not convert are reported at the end with the reason.
class CMediaConversionLoop : public CItemConversionLoop<CMediaPlaybackLoop> {
public:
    static constexpr const char* kConvertingFormat = "Converting %d out of %d file%s...";
    static constexpr const char* kReportHeader = "The following files are not converted:\n";
    static constexpr const char* kReportHints = "\nPlease make sure\n"
                                                "1. The input files exist;\n"
                                                "2. The output directory path is a valid complete path with "
                                                "drive letter; and\n"
                                                "3. Your codec settings are valid.\n";

    CMediaConversionLoop();
    ~CMediaConversionLoop() override;

    bool Start() override;
    void SetBatch(CFileBatch2* batch) override;

    const char* GetText() override;

    CString BuildReport() const override;

protected:
    // The file's output path in the batch's folder, or next to the file.
    void PrepareSaveFile() override;
    // Shared by the audio and video loops: configure and start one file.
    bool ProcessFile();
    CProgressAction* GetConversionAction() override;
    CMediaConversionAdministrator2* GetConversionAdministrator() const;
};

// Converts the sound of each file with the batch's output.
class CAudioConversionLoop : public CMediaConversionLoop {
public:
    CAudioConversionLoop();
    ~CAudioConversionLoop() override;

    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool ProcessItem() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;
};

// Converts each file with the batch's output.
class CVideoConversionLoop : public CMediaConversionLoop {
public:
    CVideoConversionLoop();
    ~CVideoConversionLoop() override;

    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool ProcessItem() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;
};

// Converts the slices of one media file into one file each, named after the
// input with the slice's number.
class CMediaSliceLoop : public CDxLoop2 {
public:
    static constexpr const char* kConvertingFormat = "Converting %d out of %d slice%s...";
    // The report of the batch conversion, word for word.
    static constexpr const char* kReportHeader = CMediaConversionLoop::kReportHeader;
    static constexpr const char* kReportHints = CMediaConversionLoop::kReportHints;

    CMediaSliceLoop();
    ~CMediaSliceLoop() override;

    void Reset() override;
    bool Start() override;
    void Cancel() override;
    void OnComplete() override;
    bool NextItem() override;
    void FailItem() override;
    void FinishLoop() override;

    const char* GetText() override;

    void SetMediaFile(CMediaFile2* file) { mMediaFile = file; }
    void SetOutput(CMediaOutput2* output) { mOutput = output; }
    void SetSaveDir(CSaveDir2* folder) { mFolder = folder; }
    CMediaFile2* GetMediaFile() const { return mMediaFile; }
    CSliceDuration2* GetCurrentSlice() const { return mCurrentSlice; }
    CSaveFile2& GetSaveFile() { return mSaveFile; }
    int GetFailedCount() const { return mFailedSlices.GetItemCount(); }
    double CalculateTotalTime();
    // "<input name>_<index>.<extension>"; empty without a file or an output.
    CString GetEncodingFileName(int index);
    void PrepareSaveFile();
    bool IsLastItem();
    // The final report for the failed slices listed now; empty without any.
    CString BuildReport();

protected:
    bool mAudio;
    CMediaFile2* mMediaFile;
    CMediaOutput2* mOutput;
    CSliceDuration2* mCurrentSlice;
    double mTotalTime;
    double mDoneTime;
    CPointerList mFailedSlices;
    // The output name and the reason of each failed slice, for the report.
    std::map<CSliceDuration2*, CString> mFailedNames;
    CSaveFile2 mSaveFile;
    CSaveDir2* mFolder;

private:
    CMediaSliceLoop(const CMediaSliceLoop&) = delete;
    CMediaSliceLoop& operator=(const CMediaSliceLoop&) = delete;
};

// Converts each slice of the file with the output.
class CVideoConversionSliceLoop : public CMediaSliceLoop {
public:
    CVideoConversionSliceLoop();
    ~CVideoConversionSliceLoop() override;

    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool ProcessItem() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;
    double GetEstimateTime() override;
};
