#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afxwin.h>

class CIniProfile;

// One link of a menu: its tag (the menu text and its key in section "Link")
// and the command id it was given when put into a menu (0 until then).
class CLinkEntry {
public:
    explicit CLinkEntry(const char* tag = nullptr);
    CLinkEntry(const CLinkEntry& other) = default;
    CLinkEntry& operator=(const CLinkEntry& other) = default;
    virtual ~CLinkEntry();

    const CString& GetTag() const { return mTag; }
    UINT GetCommandId() const { return mCommandId; }
    void SetCommandId(UINT id) { mCommandId = id; }
    // True when the tag occurs in the running application's short name: a
    // program offers no link to itself.
    bool IsOwnApplication() const;
    // Opens the tag's address when the id is this entry's.
    bool HandleCommand(UINT id);

private:
    CString mTag;
    UINT mCommandId;
};

// A titled list of owned link entries, read from one section of "links.ini".
class CLinkGroup {
public:
    explicit CLinkGroup(const char* title = nullptr);
    virtual ~CLinkGroup();

    const CString& GetTitle() const { return mTitle; }
    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    int GetEntryCount() const { return mEntries.GetItemCount(); }
    CLinkEntry* GetEntry(int index) const { return static_cast<CLinkEntry*>(mEntries.GetAt(index)); }
    void AddEntry(const char* tag);

    // Appends the entries that are not the application's own, numbering them
    // from nextId on; returns the next position.
    int AppendToMenu(CMenu* menu, UINT& nextId, int position);
    bool HandleCommand(UINT id);
    void Clear();
    // Keys 0, 1, 2, ... of the section, up to the first empty one.
    void LoadCategory(CIniProfile* profile, const char* section);

private:
    CLinkGroup(const CLinkGroup&) = delete;
    CLinkGroup& operator=(const CLinkGroup&) = delete;

    CString mTitle;
    CPointerList mEntries;
};

// Section "Download N": the entries that this application offers, by the
// tag's own key named after the short application name, else by its "default".
class CDownloadLinkGroup : public CLinkGroup {
public:
    explicit CDownloadLinkGroup(int number);

    int GetNumber() const { return mNumber; }
    // Nothing without an application identifier.
    void LoadDownloads(CIniProfile* profile);

private:
    int mNumber;
};
