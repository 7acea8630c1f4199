#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

#include <afxwin.h>

// The folder of a program's skin files: its "skin.ini" holds the positions
// and sizes of the skinned windows. The first one made is the process's own.
class CSkinFolder : public CBroadcaster {
public:
    enum : LONG {
        kSkinLoadAll = 3950045, // every location reads its values
        kSkinSaveAll = 3950046  // every location writes its values
    };
    static constexpr const char* kSkinFile = "skin.ini";

    // The folder text ends with a separator: the file name follows directly.
    explicit CSkinFolder(const char* folder);
    CSkinFolder(const CSkinFolder& other);
    CSkinFolder& operator=(const CSkinFolder& other);
    ~CSkinFolder() override;

    void SetFolder(const char* folder);
    CString& GetFolder() { return mFolder; }
    CIniProfile& GetIniFile() { return mIniFile; }

    static void LoadAll();
    static void SaveAll();

    static CSkinFolder* sSkinFolder;

private:
    CIniProfile mIniFile;
    CString mFolder;
};

// The position and size of one skinned window, in section <name> of the
// skin folder's "skin.ini".
class CSkinLocation : public CListener {
public:
    static constexpr const char* kLeftKey = "Left";
    static constexpr const char* kTopKey = "Top";
    static constexpr const char* kWidthKey = "Width";
    static constexpr const char* kHeightKey = "Height";

    // Bound to the skin folder that exists now; one made before any folder
    // follows none.
    explicit CSkinLocation(const char* name);
    CSkinLocation(const CSkinLocation& other);
    CSkinLocation& operator=(const CSkinLocation& other);
    ~CSkinLocation() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    // A missing key keeps the current value.
    virtual bool Load();
    virtual bool Save();

    void SetLeft(ULONG v) { mLeft = v; }
    void SetTop(ULONG v) { mTop = v; }
    void SetWidth(ULONG v) { mWidth = v; }
    void SetHeight(ULONG v) { mHeight = v; }
    ULONG GetLeft() const { return mLeft; }
    ULONG GetTop() const { return mTop; }
    ULONG GetWidth() const { return mWidth; }
    ULONG GetHeight() const { return mHeight; }

private:
    CRegistry mLeftValue;
    CRegistry mTopValue;
    CRegistry mWidthValue;
    CRegistry mHeightValue;
    ULONG mLeft;
    ULONG mTop;
    ULONG mWidth;
    ULONG mHeight;
    // The folder whose ini file the values are bound to; null once it is gone.
    CSkinFolder* mFolder;
};

// A location that moves its window when loaded; its holder calls
// GetWindowInfo before SaveAll.
class CSkinWindowLocation : public CSkinLocation {
public:
    CSkinWindowLocation(const char* name, CWnd* window);
    CSkinWindowLocation(const CSkinWindowLocation& other) = default;
    CSkinWindowLocation& operator=(const CSkinWindowLocation& other) = default;
    ~CSkinWindowLocation() override;

    void SetWindow(CWnd* window);
    CWnd* GetWindow() const { return mWindow; }
    // Takes the window's rectangle in its parent's client coordinates.
    void GetWindowInfo();
    bool Load() override;

private:
    CWnd* mWindow;
};
