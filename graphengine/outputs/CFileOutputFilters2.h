#pragma once

#include "graphengine/outputs/CMultiplexOutputFilters2.h"
#include "mediadata/CSaveFile2.h"

class CDornelMpegWriter;
class CFtpFileWriter;
class CQuickTime3gpExportWriter;
class CQuickTimeAifExportWriter;
class CQuickTimeDvExportWriter;
class CQuickTimeExportWriter;
class CQuickTimeFileWriter;
class CQuickTimeFlcExportWriter;
class CQuickTimeMp4ExportWriter;
class CRealFileWriter;
class CRepeatPrompter;
class CWmCodecFileWriter2;
class CWmProfileFileWriter2;
class CWmProfileResizingFileWriter2;
class CffWriter;

// The output stage of a conversion into a file: the multiplex chain completed
// by its target. It settles an existing file (ask, overwrite or rename),
// makes the folders, creates the multiplexers and the writer of the output
// format and hands the writer the settings it takes.
class CFileOutputFilters2 : public CMultiplexOutputFilters2 {
public:
    static constexpr const char* kReplaceQuestion = "%s already exists. Would you like to replace the file?";
    enum { kFirstRenameNumber = 2, kLastRenameNumber = 9998 };

    explicit CFileOutputFilters2(CDirectShowGraph* graph);
    // A copy carries the settings only.
    CFileOutputFilters2(const CFileOutputFilters2& other);
    CFileOutputFilters2& operator=(const CFileOutputFilters2& other);
    ~CFileOutputFilters2() override;

    // The file may be written (false leaves it untouched), its folders exist,
    // and the multiplexers are made.
    bool PrepareOutput(CInputFilters2* input) override;
    // The writer of the format, configured, given the path and created.
    bool CreateOutput() override;
    void ConfigureOutput() override;
    void ConfigureOutputBeforeConnect() override;

    virtual bool CanCreateFile();
    // Yes through the shared prompter removes the old file; without one the
    // answer of a question of its own is returned and the writer overwrites.
    virtual bool PromptReplaceFile();
    // "<name>_<n>.<extension>" in the same folder, n from 2; false and an
    // empty path when every name is taken.
    virtual bool AutoRenameFilePath();
    // That name for the first n whose file does not exist; empty when none is free.
    static CString FreeNumberedPath(const char* path);
    virtual bool CreateMux();
    virtual bool CreateMux2();

    void ConfigureAnimatedGifMux();
    void ConfigureOutput(CWmCodecFileWriter2* writer);
    void ConfigureOutput(CWmProfileFileWriter2* writer);
    void ConfigureOutput(CWmProfileResizingFileWriter2* writer);
    void ConfigureOutput(CDornelMpegWriter* writer);
    void ConfigureOutput(CQuickTimeFileWriter* writer);
    void ConfigureOutput(CQuickTimeExportWriter* writer);
    void ConfigureOutput(CQuickTimeDvExportWriter* writer);
    void ConfigureOutput(CQuickTimeFlcExportWriter* writer);
    void ConfigureOutput(CQuickTime3gpExportWriter* writer);
    void ConfigureOutput(CQuickTimeMp4ExportWriter* writer);
    void ConfigureOutput(CQuickTimeAifExportWriter* writer);
    void ConfigureOutput(CRealFileWriter* writer);
    void ConfigureOutput(CFtpFileWriter* writer);
    void ConfigureOutput(CffWriter* writer);

    // Shared by the items of a batch, so one answer can cover them all.
    void SetFilePrompter(CRepeatPrompter* prompter) { mFilePrompter = prompter; }
    void SetFileOption(EFileReplace option) { mFileOption = option; }
    void SetFilePath(const char* path) { mFilePath = path ? path : ""; }
    // After PrepareOutput: the name written, which a rename may have changed.
    const CString& GetFilePath() const { return mFilePath; }
    void SetFtpServer(const char* server) { mFtpServer = server ? server : ""; }
    void SetFtpPath(const char* path) { mFtpPath = path ? path : ""; }
    void SetFtpUserName(const char* name) { mFtpUserName = name ? name : ""; }
    void SetFtpPassword(const char* password) { mFtpPassword = password ? password : ""; }
    void SetFtpPort(ULONG port) { mFtpPort = port; }
    void SetFtpPassive(bool passive) { mFtpPassive = passive; }

private:
    void CopySettings(const CFileOutputFilters2& other);
    bool HasVideo();
    bool HasAudio();
    // The exact or the closest saved export preset of the format into the writer.
    void ConfigureExport(CQuickTimeExportWriter* writer, bool exact);

    CRepeatPrompter* mFilePrompter;
    EFileReplace mFileOption;
    CString mFilePath;
    CString mFtpServer;
    CString mFtpPath;
    CString mFtpUserName;
    CString mFtpPassword;
    ULONG mFtpPort;
    bool mFtpPassive;
};
