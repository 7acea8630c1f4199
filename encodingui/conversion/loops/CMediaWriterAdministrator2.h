#pragma once

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CSaveFile2.h"

class CRepeatPrompter;

// The administrator of every job that writes a file: it keeps the output
// settings, the file to write and the aspect-ratio fitting, and its
// processing output is always the engine's file output chain, filled from
// those settings before the chain connects.
class CMediaWriterAdministrator2 : public CDirectShowAdministrator2 {
public:
    static constexpr const char* kNotCreatedFormat = "The movie cannot be created in the folder %s: %s";
    static constexpr const char* kNotWrittenFormat = "Writing %s failed: %s";

    CMediaWriterAdministrator2();
    CMediaWriterAdministrator2(const CMediaWriterAdministrator2& other);
    CMediaWriterAdministrator2& operator=(const CMediaWriterAdministrator2& other);
    ~CMediaWriterAdministrator2() override;

    // Copies: a later edit of the caller's objects does not reach a running job.
    void SetMediaOutput(const CMediaOutput2& output) { mMediaOutput = output; }
    void SetSaveFile(const CSaveFile2& file) { mSaveFile = file; }
    void SetAspectRatio(const CAspectRatioInfo2& ratio) { mAspectRatio = ratio; }
    // Borrowed: the owner (a loop) outlives the administrator.
    void SetFilePrompter(CRepeatPrompter* prompter) { mFilePrompter = prompter; }

    CMediaOutput2& GetMediaOutput() { return mMediaOutput; }
    CSaveFile2& GetSaveFile() { return mSaveFile; }
    CAspectRatioInfo2& GetAspectRatio() { return mAspectRatio; }
    CRepeatPrompter* GetFilePrompter() const { return mFilePrompter; }

    // The processing chain's bit rate, 0 without one.
    ULONG GetBitrate();

    bool CreateProcessingOutputFilters() override;
    // A graph aborted by its writer ends with the writer's reason.
    bool ListenToMessage(LONG message, void* p, void* q) override;

    // Why the file could not be made or written, from the code a writer
    // aborted with; empty for a code that is not about the file.
    CString WriteFailureText(HRESULT code) const;

protected:
    CAspectRatioInfo2 mAspectRatio;
    CMediaOutput2 mMediaOutput;
    CSaveFile2 mSaveFile;
    CRepeatPrompter* mFilePrompter;
};
