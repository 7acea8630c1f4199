/*
 * Declares the list control and the two dialogs for editing decoder preferences. The caller gives
 * CDecoderInfoDialog a CDecoderInfo through SetDecoders, then runs it; its list control displays
 * those entries and its buttons change them directly. CAddDecoderDialog works on an item of its
 * own, which the first dialog copies out after OK.
 */
#pragma once

#include "graphengine/registries/CDecoderItem.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "objectcontrols/CObjectListControl.h"

#include <afxwin.h>

class CDecoderInfo;

// The row of one decoder preference.
class CDecoderInfoListDisplay : public CObjectListDisplay {
public:
    explicit CDecoderInfoListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

// The entries of a decoder preference list: name, class identifier, DMO.
class CDecoderInfoListControl : public CObjectListControl {
public:
    // These are list column positions, used both to insert the headers and to choose the text in
    // GetObjectText, so the two stay in step.
    enum : int { kNameColumn = 0, kIdColumn = 1, kDmoColumn = 2 };
    enum : UINT { kImagesId = 11067 };

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;
    // Index 0 for any object, so the rows share the first picture of the image list.
    LONG GetObjectImage(CPersistObject*) override { return 0; }
};

// Orders, removes and adds the entries of one decoder preference list.
class CDecoderInfoDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 11149 };
    enum : int { kListId = 7051, kMoveUpId = 7052, kMoveDownId = 7053, kRemoveId = 11146, kAddId = 11152 };
    static constexpr const char* kRemoveQuestion = "Are you sure you want to remove this decoder?";

    explicit CDecoderInfoDialog(CWnd* parent);
    ~CDecoderInfoDialog() override;

    // Call this before DoModal, since OnInitDialog fills the list and sets the title from these
    // values.
    void SetDecoders(CDecoderInfo* decoders, bool audio);
    CDecoderInfoListControl& GetListControl() { return mList; }

    BOOL OnInitDialog() override;
    afx_msg void OnButtonMoveup();
    afx_msg void OnButtonMovedown();
    afx_msg void OnButtonRemove();
    afx_msg void OnButtonAdd();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CDecoderItem* GetSelectedItem();
    // Expects -1 or 1 from the buttons and ignores a move that would leave the list.
    void Move(int step);
    void SelectItem(CDecoderItem* item);

    CDecoderInfoListControl mList;
    // Borrowed and null until SetDecoders is called. The buttons do nothing to the list while it
    // is null.
    CDecoderInfo* mDecoders;
    bool mAudio;
};

// Enters one new decoder: name, class identifier and kind.
class CAddDecoderDialog : public CDialog, public CListener {
public:
    enum : UINT { kTemplateId = 11148 };
    enum : int { kNameId = 7055, kIdId = 7056, kFilterId = 7058, kDmoId = 7059 };

    explicit CAddDecoderDialog(CWnd* parent);
    ~CAddDecoderDialog() override;

    void SetAudio(bool audio) { mAudio = audio; }
    // Refers to the dialog's own item, so copy it before the dialog is destroyed.
    CDecoderItem& GetDecoderItem() { return mItem; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    afx_msg void OnFilter();
    afx_msg void OnDmo();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // The Reflect methods copy from the item to the controls, the Enter methods from the fields to
    // the item. An Enter method calls its Reflect partner when the item reports no change.
    void ReflectName();
    void ReflectId();
    void ReflectKind();
    void EnterName();
    void EnterId();

    // Holds the entry being edited and is the source for what the controls show. The dialog
    // listens to it from constructor to destructor.
    CDecoderItem mItem;
    bool mAudio;
    CEntryField mNameField;
    CEntryField mIdField;
    CButton mFilterRadio;
    CButton mDmoRadio;
};
