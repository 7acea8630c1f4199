#pragma once

#include "objectcontrols/CObjectListControl.h"

#include <afxwin.h>

class CTestItemList;

// The row of one codec.
class CCodecListDisplay : public CObjectListDisplay {
public:
    explicit CCodecListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

// The codecs offered for a test, each with a box that is checked while the
// codec is not skipped.
class CCodecListControl : public CObjectListControl {
public:
    enum : UINT { kImagesId = 11035 };

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;
    LONG GetObjectImage(CPersistObject*) override { return 0; }
    bool GetObjectChecked(CPersistObject* object) override;
    // Clearing a box skips the codec.
    bool CheckObject(CPersistObject* object, bool checked) override;
};

// "Load untested codecs": the codecs a tester is about to try; OK tests the
// checked ones, Cancel skips them all.
class CCheckCodecsDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 6000 };
    enum : int { kTextId = 6000, kListId = 6001 };

    CCheckCodecsDialog(CWnd* parent = nullptr);
    ~CCheckCodecsDialog() override;

    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    void SetMessage(const char* message) { mMessage = message ? message : ""; }
    void SetItems(CTestItemList* items) { mItems = items; }
    const CString& GetTitle() const { return mTitle; }
    const CString& GetMessage() const { return mMessage; }
    CCodecListControl& GetListControl() { return mList; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCodecListControl mList;
    CString mTitle;
    CString mMessage;
    CTestItemList* mItems;
};
