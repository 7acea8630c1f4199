#pragma once

#include "mfcutils/dialogs/CDrawComboBox.h"

// One installed font of one script, as the font enumeration reported it.
class CFontEntry {
public:
    CFontEntry(const ENUMLOGFONTEXA& record, DWORD fontType);
    CFontEntry(const CFontEntry& other) = default;
    CFontEntry& operator=(const CFontEntry& other) = default;
    virtual ~CFontEntry();

    // "Arial (Western)": the face and its script.
    CString GetFontName() const;
    LOGFONTA* GetLogFont() { return &mRecord.elfLogFont; }
    const ENUMLOGFONTEXA& GetRecord() const { return mRecord; }
    DWORD GetFontType() const { return mFontType; }

private:
    ENUMLOGFONTEXA mRecord;
    DWORD mFontType;
};

// A sorted list of every installed font in every script, each drawn in its
// own typeface. Every item owns its entry.
class CFontCombo : public CDrawComboBox {
public:
    enum : LONG { kListHeight = 90, kListWeight = FW_NORMAL };

    CFontCombo();
    ~CFontCombo() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

    void LoadFonts();
    void AddFont(const ENUMLOGFONTEXA* record, DWORD fontType);
    void ResetFonts();
    int GetFontIndex(const char* faceName, unsigned char charSet) const;
    LOGFONTA* GetFontInfo(int index) const;
    LOGFONTA* GetFontInfo(const char* faceName, unsigned char charSet) const;
    LOGFONTA* GetSelectedFontInfo() const;
    int SelectFont(const char* faceName, unsigned char charSet);
    CFontEntry* GetEntry(int index) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static int CALLBACK EnumFontProc(const LOGFONTA* font, const TEXTMETRICA* metric, DWORD fontType,
                                     LPARAM param);
};
