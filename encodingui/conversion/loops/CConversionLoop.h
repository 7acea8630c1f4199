#pragma once

#include "encodingui/conversion/loops/CConversionPlaybackLoop.h"
#include "encodingui/conversion/loops/CMovieResultCheck.h"
#include "mediadata/CSaveFile2.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"

#include <map>
#include <set>

class CMediaConversionAdministrator2;
class CSaveDir2;

// Converts every item of the list with its own output settings into the
// batch's folder: each item is marked converting, converted, canceled or
// failed, and the items that did not convert are reported at the end. The
// replace question is shared by all items of one run.
class CConversionLoop : public CConversionPlaybackLoop {
public:
    static constexpr const char* kConvertingFormat = "Converting %d out of %d file%s...";
    static constexpr const char* kReportHeader = "The following files are not converted:\n";
    // Each failed file's reason stands on the line under its name.
    static constexpr const char* kReasonIndent = "    ";
    static constexpr const char* kReportHints = "\nPlease make sure\n"
                                                "1. The input files exist;\n"
                                                "2. The output directory path is a valid complete path with "
                                                "drive letter; and\n"
                                                "3. Your codec settings are valid.\n";
    static constexpr const char* kNotStartedText = "Unable to start the task.";
    static constexpr const char* kNotWrittenText = CMovieResultCheck::kNotWrittenText;
    static constexpr const char* kNotPlainNameText = "The output file name \"%s\" is not a plain file name.";

    CConversionLoop();
    CConversionLoop(const CConversionLoop& other);
    CConversionLoop& operator=(const CConversionLoop& other);
    ~CConversionLoop() override;

    void Reset() override;
    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    bool Start() override;
    void Skip() override;
    void Cancel() override;
    void OnComplete() override;
    bool NextItem() override;
    bool ProcessItem() override;
    void FailItem() override;
    // Keeps the report of the failed items: it is shown once the run has
    // ended (ProcessNext), when the progress dialog is gone.
    void FinishLoop() override;
    // At the end of the run the report, modal over the window the user sees.
    bool ProcessNext() override;
    void SetBatch(CConversionBatch* batch) override;
    // The path the current item writes, or the reason it cannot start.
    virtual void PrepareSaveFile();
    // Where the item's movie lies once it is converted; empty when it has no place.
    virtual CString GetMoviePath(CMediaConversionData* item);
    // The current item converted: its files take their names. False, with
    // the item marked failed, when they cannot.
    virtual bool KeepOutput();
    // Every item is to be converted again except one whose movie from an
    // earlier run is still in its place: that one stays converted and the
    // run leaves it alone.
    virtual void ResetStatus();

    CSaveDir2* GetFolder() const { return mFolder; }
    CSaveFile2& GetSaveFile() { return mSaveFile; }
    CRepeatPrompter& GetFilePrompter() { return mFilePrompter; }
    int GetFailedCount() const { return mFailedItems.GetItemCount(); }
    CMediaConversionData* GetFailedItem(int index) const;
    // Why the item ended "Error" in this run; empty when it did not.
    CString GetErrorText(CMediaConversionData* item) const;
    // The text of the final report for the failed items listed now, each
    // file's reason under its name; empty without any.
    CString BuildReport() const;
    // While the report of the run that ended is up.
    bool IsReporting() const { return mReporting; }
    // A file name with no folder parts: no drive, no "\", "/" or "..".
    static bool IsPlainFileName(const char* name);
    // Whether a file of at least one byte is there.
    static bool HasContent(const char* path);

    const char* GetText() override;
    double GetProgress() override;
    CProgressAction* GetChildAction() override;

protected:
    bool IsLeftOut(CMediaConversionData* item) override;
    CMediaConversionAdministrator2* GetConversionAdministrator() const;
    // The current item failed: status "Error", the reason kept, listed for the report.
    void MarkFailed(const char* reason);
    // A failed item leaves no half movie or thumbnail: the files its job
    // created or rewrote go, a file it never touched stays.
    void RemoveUnfinished();

    CSaveDir2* mFolder;
    CPointerList mFailedItems;
    CSaveFile2 mSaveFile;
    CRepeatPrompter mFilePrompter;
    std::map<CMediaConversionData*, CString> mErrorTexts;
    // Why the current item could not start before its administrator was
    // asked; the administrator's error text otherwise.
    CString mStartError;
    // The report of the run, kept from FinishLoop until it is shown.
    CString mReport;
    bool mReporting = false;

private:
    // A file of the current item as it was before its job ran.
    struct SFileMark {
        CString path;
        bool existed = false;
        FILETIME written = {0, 0};
    };
    static SFileMark MarkFile(const char* path);
    static void RemoveIfTouched(const SFileMark& mark);
    // The item takes the length its file has now when that differs from the
    // one it was added with; true when it changed.
    static bool FollowFileLength(CMediaConversionData& item, double seconds);

    // The items converted before whose movies are still there.
    std::set<CMediaConversionData*> mLeftAlone;

    SFileMark mMovieMark;
    SFileMark mThumbnailMark;
};
