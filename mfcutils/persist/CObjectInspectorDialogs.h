#pragma once

#include "mfcutils/persist/CControlPersistStorages.h"
#include "mfcutils/persist/ObjectInspectorResource.h"

#include <afxwin.h>

class CPersistObject;

// Shows any persisted object's values in a list, in the modal window "Object
// Inspector". The dialog template is in ObjectInspector.rc, which a program
// using the dialogs adds to its resources.
class CObjectPropertyDialog : public CDialog {
public:
    enum : UINT { IDD = IDD_OBJECT_PROPERTY, kListId = IDC_OBJECT_PROPERTY_LIST };
    static constexpr const char* kObjectKey = "Object";

    explicit CObjectPropertyDialog(CWnd* parent = nullptr);
    // Runs the dialog for the object; nothing for none.
    static void ShowObject(CPersistObject* object);
    void SetObject(CPersistObject* object) { mObject = object; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListCtrl mList;
    CListControlPersistStorage mStorage;
    CPersistObject* mObject;
};

// The same as a tree of objects and values.
class CObjectInspectorDialog : public CDialog {
public:
    enum : UINT { IDD = IDD_OBJECT_INSPECTOR, kTreeId = IDC_OBJECT_INSPECTOR_TREE };
    static constexpr const char* kObjectKey = "Object";

    explicit CObjectInspectorDialog(CWnd* parent = nullptr);
    static void ShowObject(CPersistObject* object);
    void SetObject(CPersistObject* object) { mObject = object; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CTreeCtrl mTree;
    CTreeControlPersistStorage mStorage;
    CPersistObject* mObject;
};
