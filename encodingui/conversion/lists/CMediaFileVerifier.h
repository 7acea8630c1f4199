#pragma once

#include "basicutils/framework/CPersistList.h"
#include "encodingui/conversion/lists/CMediaFileCheckThread.h"
#include "mfcutils/dialogs/CProgressDialog.h"

#include <shellapi.h>

class CDropFileList;
class CFilePrompter;
class CPath;

// Checks files before they enter a list: each chosen or dropped file is
// opened once on a worker thread under a progress dialog with Cancel; files
// with the tracks the list needs wait in the media list for the list to take
// them during the broadcast that ends the check, the others are explained.
class CMediaFileVerifier : public CListener, public CBroadcaster {
public:
    // Broadcast (p the verifier) when a check has finished without Cancel.
    enum : LONG { kMediaFilesVerified = 5548341 };
    static constexpr const char* kProgressCaption = "Adding files...";
    static constexpr const char* kOpenSection = "Open";
    static constexpr const char* kFileTypeValue = "File Type";

    CMediaFileVerifier(bool addAudio, bool addVideo, bool requireAudio, bool multiple);
    CMediaFileVerifier(const CMediaFileVerifier&) = delete;
    CMediaFileVerifier& operator=(const CMediaFileVerifier&) = delete;
    ~CMediaFileVerifier() override;

    void SetAddAudio(bool add) { mAddAudio = add; }
    void SetAddVideo(bool add) { mAddVideo = add; }
    void SetRequireAudio(bool require) { mRequireAudio = require; }
    bool GetAddAudio() const { return mAddAudio; }
    bool GetAddVideo() const { return mAddVideo; }
    bool GetRequireAudio() const { return mRequireAudio; }

    // Both do nothing while a check is running or the open dialog of Add is
    // up: one check at a time, over one list of paths.
    void Add();
    void AddFiles(HDROP drop);
    void FillFilePrompter(CFilePrompter& prompter);
    // Flattens a dropped path into the list: a file is appended (true); a
    // folder's entries are unwound in name order and released from it as
    // they are taken (false for the folder itself). The drop's folder
    // listing has left out links to folders and bounded the depth.
    static bool Unwind(CPath* path, CPointerList& list);
    // Unwinds every dropped item, in the order of the drop, releasing what
    // the list took.
    static void UnwindDrop(CDropFileList& dropped, CPointerList& list);

    // Owned CMediaFile2*: the taker removes what it takes.
    CPointerList& GetMediaList() { return mMediaList; }
    CPersistList& GetFailList() { return mFailList; }
    CProgressDialog& GetProgressDialog() { return mProgress; }
    CMediaFileCheckThread& GetWorker() { return mWorker; }
    bool IsChecking() const { return mChecking; }

    // Whether a checked file has the tracks the list needs.
    bool Accepts(const CMediaFile2& file) const;
    void PopulateMediaList();
    void FinishAdd();
    void PromptFailedFiles();
    void Reset();

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    void StartCheck();

    CPointerList mMediaList;
    CPersistList mFailList;
    bool mAddAudio;
    bool mAddVideo;
    bool mRequireAudio;
    bool mMultiple;
    bool mChecking;
    CProgressDialog mProgress;
    CMediaFileCheckThread mWorker;
};
