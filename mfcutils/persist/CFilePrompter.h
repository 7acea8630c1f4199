#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afx.h>

#include <vector>

class CRegistry;

// Runs the system's open and save file dialogs with a list of filters, a
// default file name and multiple selection; the filter the user leaves the
// dialog at is remembered in a registry value when one is given.
class CFilePrompter {
public:
    enum : DWORD {
        kSaveNameBufferSize = 260,
        kOpenNameBufferSize = 66560 // room for many selected names
    };
    static constexpr const char* kSaveTitle = "Save File";
    static constexpr const char* kOpenTitle = "Open File";
    static constexpr const char* kAllFilesTitle = "All Files";
    static constexpr const char* kAllFilesPattern = "*.*";

    explicit CFilePrompter(CRegistry* filterIndex = nullptr);
    CFilePrompter(const CFilePrompter& other);
    CFilePrompter& operator=(const CFilePrompter& other);
    virtual ~CFilePrompter();

    void SetDefault(const char* fileName) { mDefault = fileName ? fileName : ""; }
    // The folder the dialogs open at; empty leaves it to the dialog.
    void SetInitialFolder(const char* folder) { mInitialFolder = folder ? folder : ""; }
    // A pattern that does not begin with "*" is an extension: "xml" gives "*.xml".
    void AddFilter(const char* pattern, const char* title);
    int GetFilterCount() const { return mFilters.GetItemCount(); }
    const CString& GetFilterPattern(int index) const;
    const CString& GetFilterTitle(int index) const;

    bool PromptSaveAs();
    bool PromptOpen(bool multiSelect);

    int GetSelectedCount() const { return mFiles.GetItemCount(); }
    CString GetFile(int index, CString& extension) const;
    void ResetFileList();

private:
    struct Pair;
    void CopyFilters(const CFilePrompter& other);
    void ClearFilters();
    void AddFile(const char* path);
    // The filters as the dialog takes them: title, pattern, ..., two zeros.
    std::vector<char> FilterText(bool withAllFiles) const;
    CString DefaultExtension() const;

    CRegistry* mFilterIndex;
    CPointerList mFilters;
    CPointerList mFiles;
    CString mDefault;
    CString mInitialFolder;
};
