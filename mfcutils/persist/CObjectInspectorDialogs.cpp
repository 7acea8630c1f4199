/*
 * Shows a persisted object by having it save itself into a storage built over a list or tree
 * control. ShowObject sets the object on a local dialog and runs it modally; OnInitDialog then
 * calls Save, which fills the control.
 */
#include "mfcutils/persist/CObjectInspectorDialogs.h"

#include "basicutils/framework/CPersistObject.h"

CObjectPropertyDialog::CObjectPropertyDialog(CWnd* parent)
    : CDialog(IDD, parent), mStorage("", mList), mObject(nullptr) {}

void CObjectPropertyDialog::ShowObject(CPersistObject* object) {
    if (!object)
        return;
    CObjectPropertyDialog dialog;
    dialog.SetObject(object);
    dialog.DoModal();
}

BOOL CObjectPropertyDialog::OnInitDialog() {
    BOOL result = CDialog::OnInitDialog();
    // The base OnInitDialog must run first: it calls DoDataExchange, where DDX_Control attaches
    // the control window that Save fills.
    if (mObject)
        mObject->Save(kObjectKey, mStorage);
    return result;
}

void CObjectPropertyDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, mList);
}

CObjectInspectorDialog::CObjectInspectorDialog(CWnd* parent)
    : CDialog(IDD, parent), mStorage("", mTree), mObject(nullptr) {}

void CObjectInspectorDialog::ShowObject(CPersistObject* object) {
    if (!object)
        return;
    CObjectInspectorDialog dialog;
    dialog.SetObject(object);
    dialog.DoModal();
}

BOOL CObjectInspectorDialog::OnInitDialog() {
    BOOL result = CDialog::OnInitDialog();
    // Without SetObject the dialog still opens, with an empty tree.
    if (mObject)
        mObject->Save(kObjectKey, mStorage);
    return result;
}

void CObjectInspectorDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTreeId, mTree);
}
