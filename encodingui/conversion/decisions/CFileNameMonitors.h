#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afx.h>

class CAudioCdTrack2;
class CMediaFile2;
class CMediaOutput2;
class COutputType2;
class CPersistList;
class CRealOutput;
class CSaveFile2;

// Names a conversion item's output after its input, with the extension of
// the output type, while the item has no output name yet.
class CMediaConversionFileNameMonitor : public CListener {
public:
    CMediaConversionFileNameMonitor();
    CMediaConversionFileNameMonitor(const CMediaConversionFileNameMonitor& other);
    CMediaConversionFileNameMonitor& operator=(const CMediaConversionFileNameMonitor& other);
    ~CMediaConversionFileNameMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual CString GetExtension();

    void SetInput(CMediaFile2* input);
    void SetOutput(CMediaOutput2* output);
    void SetRealOutput(CRealOutput* output);
    CMediaFile2* GetInput() const { return mInput; }
    CMediaOutput2* GetOutput() const { return mOutput; }
    CRealOutput* GetRealOutput() const { return mRealOutput; }

    void Update();

    // The output name for an input name: never the input's own name, which
    // would have the conversion write over the file it reads.
    static CString AvoidInputName(const char* name, const char* inputName);

private:
    CMediaFile2* mInput;
    CMediaOutput2* mOutput;
    CRealOutput* mRealOutput;
};

// Keeps the extension of a save file's path on its output type's.
class CMediaOutputFileNameMonitor : public CListener {
public:
    explicit CMediaOutputFileNameMonitor(bool audio);
    CMediaOutputFileNameMonitor(const CMediaOutputFileNameMonitor& other);
    CMediaOutputFileNameMonitor& operator=(const CMediaOutputFileNameMonitor& other);
    ~CMediaOutputFileNameMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual CString GetExtension();

    void SetOutputType(COutputType2* type);
    void SetRealOutput(CRealOutput* output);
    void SetFile(CSaveFile2* file) { mFile = file; }

    void Update();

private:
    bool mAudio;
    COutputType2* mOutputType;
    CRealOutput* mRealOutput;
    CSaveFile2* mFile;
};

// Names every file of a batch's list after itself with the output type's
// extension.
class CMediaBatchFileNameMonitor : public CListener {
public:
    explicit CMediaBatchFileNameMonitor(bool audio);
    CMediaBatchFileNameMonitor(const CMediaBatchFileNameMonitor& other);
    CMediaBatchFileNameMonitor& operator=(const CMediaBatchFileNameMonitor& other);
    ~CMediaBatchFileNameMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual CString GetExtension();

    void SetOutputType(COutputType2* type);
    void SetRealOutput(CRealOutput* output);
    void SetFiles(CPersistList* files);

    void Update();
    void UpdateFile(CMediaFile2* file);

private:
    bool mAudio;
    COutputType2* mOutputType;
    CRealOutput* mRealOutput;
    CPersistList* mFiles;
};

// Names the tracks of an audio CD "track01", "track02" ... with the output
// type's audio extension.
class CCdTracksFileNameMonitor : public CListener {
public:
    CCdTracksFileNameMonitor();
    CCdTracksFileNameMonitor(const CCdTracksFileNameMonitor& other);
    CCdTracksFileNameMonitor& operator=(const CCdTracksFileNameMonitor& other);
    ~CCdTracksFileNameMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual CString GetExtension();

    void SetOutputType(COutputType2* type);
    void SetFiles(CPersistList* files);

    void Update();
    void UpdateFile(CAudioCdTrack2* track);

private:
    COutputType2* mOutputType;
    CPersistList* mFiles;
};
