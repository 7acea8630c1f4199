#pragma once

#include <afx.h>

// The movie and thumbnail of one conversion item. They are written under
// temporary names in the folder they go to and take their own names only once
// the item is complete, so a cancelled, skipped, failed or killed item never
// leaves a movie that looks finished. A temporary name carries the process
// that writes it; one whose process is gone is a leftover of a killed run.
class CItemOutputFiles {
public:
    static constexpr const char* kTemporaryPrefix = "~qv";
    static constexpr const char* kTemporaryExtension = "tmp";
    static constexpr const char* kNotCreatedText = "The output file %s could not be created.";
    static constexpr const char* kNotRenamedText = "The output file %s could not be given its name.";

    enum ECommit { kCommitted, kNameTaken, kCommitFailed };

    // Files of the thumbnail's extension go with each movie (none without one).
    explicit CItemOutputFiles(const char* thumbnailExtension = nullptr);
    CItemOutputFiles(const CItemOutputFiles&) = delete;
    CItemOutputFiles& operator=(const CItemOutputFiles&) = delete;
    // Whatever was not committed goes.
    ~CItemOutputFiles();

    // Discards the files of the item before, then creates (never replaces) an
    // empty temporary movie in the folder, which is made if missing. False
    // with the error text when it cannot be created.
    bool Open(const char* folder);
    // The files to write while the item converts; empty before Open.
    const CString& GetTemporaryMovie() const { return mTemporaryMovie; }
    CString GetTemporaryThumbnail() const;
    const CString& GetErrorText() const { return mErrorText; }

    // The written files take the movie's name (and the thumbnail's beside
    // it), each by a rename that never replaces a file: kNameTaken, with
    // nothing renamed, when either name is in use.
    ECommit Commit(const char* moviePath);
    // Removes the temporaries of an item that did not complete.
    void Discard();

    // Removes the temporaries of processes that are no longer running from
    // the folder; those of running ones (another conversion writing there)
    // are left alone.
    static void RemoveLeftovers(const char* folder);
    // The process that writes a temporary of that name, 0 for any other name.
    static DWORD GetWriter(const char* name);

private:
    static bool IsLive(const char* path);

    CString mThumbnailExtension;
    CString mTemporaryMovie;
    CString mErrorText;
};
