#pragma once

#include <afx.h>

// Runs the shell's folder chooser, starting at a default folder.
class CDirectoryPrompter {
public:
    static constexpr const char* kDefaultTitle = "Browse...";

    CDirectoryPrompter();
    virtual ~CDirectoryPrompter();

    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    void SetDefaultPath(const char* folder) { mDefault = folder ? folder : ""; }
    void EnableCreate(bool enable) { mCreate = enable; }
    CString& GetPath() { return mPath; }

    // True when the user chose a folder; Cancel leaves the chosen folder.
    bool Prompt();
    // A new folder may be made.
    bool PromptSaveAs();
    bool PromptOpen();

private:
    CString mTitle;
    CString mDefault;
    bool mCreate;
    CString mPath;
};
