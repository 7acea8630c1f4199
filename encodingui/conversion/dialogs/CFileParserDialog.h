/*
 * Declares the file parser dialog, its two list controls and the dialog that enters a new filter
 * chain. In the parser dialog the first list selects the extension whose alternatives the second
 * list shows and the buttons change. The entry dialog keeps its input in a CFileExtensionChain,
 * which the parser dialog reads after OK.
 */
#pragma once

#include "graphengine/registries/CFileExtensionChain.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "objectcontrols/CObjectListControl.h"

#include <afxwin.h>

class CFilterData;

class CParserFileExtensionListDisplay : public CObjectListDisplay {
public:
    explicit CParserFileExtensionListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

class CParserFiltersListDisplay : public CObjectListDisplay {
public:
    explicit CParserFiltersListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

// The extensions the file-type registry knows, in upper case.
class CParserFileExtensionListControl : public CObjectListControl {
public:
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;
};

// The parsing alternatives of one extension, in the order they are tried.
class CParserFiltersListControl : public CObjectListControl {
public:
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;

    // "source + splitter", with " ( a or b ) " where a filter has several
    // followers.
    static CString GetFiltersName(CFilterData* filter);
};

// "File Parsers": orders, removes and adds the reader and splitter chains
// of the file extensions.
class CFileParserDialog : public CDialog, public CListener {
public:
    enum : UINT { kTemplateId = 7017 };
    enum : int {
        kExtensionsId = 7062,
        kAlternativesId = 7063,
        kMoveUpId = 7052,
        kMoveDownId = 7053,
        kRemoveId = 11146,
        kAddId = 11152
    };

    explicit CFileParserDialog(CWnd* parent);
    ~CFileParserDialog() override;

    BOOL OnInitDialog() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    // Called when a selection message arrives from the extension list.
    void UpdateSelection();
    afx_msg void OnButtonMoveup();
    afx_msg void OnButtonMovedown();
    afx_msg void OnButtonRemove();
    afx_msg void OnButtonAdd();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // The extension in the second list, which may differ from the selection in the first. Null
    // until one has been chosen.
    class CFileExtensionFilterData* GetShownExtension();
    CFilterData* GetSelectedFilter();
    void Move(int step);

    CParserFileExtensionListControl mExtensions;
    CParserFiltersListControl mAlternatives;
};

// "Establish file parsing components": one extension with its reader and
// up to two splitters.
class CFileExtensionChainDialog : public CDialog, public CListener {
public:
    enum : UINT { kTemplateId = 7018 };
    // Control ids need to be unique only within one dialog: 7062 and 7063 also occur in
    // CFileParserDialog for other controls. Their numeric order is not the field order, which
    // kFieldIds sets.
    enum : int {
        kExtensionId = 7057,
        kSourceNameId = 7061,
        kSourceId = 7058,
        kSplitter1NameId = 7063,
        kSplitter1Id = 7062,
        kSplitter2NameId = 7065,
        kSplitter2Id = 7064,
        // Not a control id but the size of the field arrays. A further field also needs an entry
        // in kFieldIds and kCodes and a case in Reflect and Enter.
        kFieldCount = 7
    };

    explicit CFileExtensionChainDialog(CWnd* parent);
    ~CFileExtensionChainDialog() override;

    // Refers to a member, so use it only while the dialog object exists.
    CFileExtensionChain& GetChain() { return mChain; }

    BOOL OnInitDialog() override;
    // A virtual method of CDialog, so the class needs no message map for it. Field commits arrive
    // through ListenToMessage instead.
    void OnOK() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Reflect goes from chain to field, Enter from field to chain. Both take a field number from 0
    // to 6 and do nothing while that field has no window.
    void Reflect(int field);
    void Enter(int field);

    // Holds the values to be returned; the fields only display and edit them.
    CFileExtensionChain mChain;
    CEntryField mFields[kFieldCount];
};
