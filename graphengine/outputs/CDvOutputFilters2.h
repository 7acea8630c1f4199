#pragma once

#include "contracts/ESplitterType.h"
#include "graphengine/outputs/COutputFilters2.h"
#include "mediadata/CSaveFile2.h"

class CMediaFileWriter;
class CMuxFilter;

// Records the raw DV stream of a capture input to a file: through the AVI
// multiplexer for AVI-DV, straight to the writer otherwise.
class CDvOutputFilters2 : public COutputFilters2 {
public:
    explicit CDvOutputFilters2(CDirectShowGraph* graph);
    // A copy carries the settings only.
    CDvOutputFilters2(const CDvOutputFilters2& other);
    CDvOutputFilters2& operator=(const CDvOutputFilters2& other);
    ~CDvOutputFilters2() override;

    bool Connect(CInputFilters2* input) override;
    void Disconnect() override;
    void Release() override;

    virtual bool PrepareOutput(CInputFilters2* input);
    // Whether the file path may be written, by the file option when a file
    // is there; a file that is replaced is removed, so the new one is
    // written whole.
    virtual bool CanCreateFile();
    virtual bool PromptReplaceFile();
    // "<name>_<n>.<extension>" beside the file, n from 2; false and an empty
    // path when every name is taken.
    virtual bool AutoRenameFilePath();
    virtual bool ConnectOutput(CInputFilters2* input);

    void SetSplitterType(ESplitterType type) { mSplitterType = type; }
    void SetFilePath(const char* path) { mFilePath = path ? path : ""; }
    const CString& GetFilePath() const { return mFilePath; }
    void SetFileOption(EFileReplace option) { mFileOption = option; }
    CMuxFilter* GetMultiplexer() const { return mMultiplexer; }
    CMediaFileWriter* GetWriter() const { return mWriter; }

private:
    bool ReplaceFile();

    CMuxFilter* mMultiplexer;
    CMediaFileWriter* mWriter;
    ESplitterType mSplitterType;
    CString mFilePath;
    EFileReplace mFileOption;
};
