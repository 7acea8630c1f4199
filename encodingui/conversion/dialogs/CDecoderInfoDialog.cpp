/*
 * Shows decoder preferences in a dialog that reorders, removes and adds entries, with a second
 * dialog that collects one new entry. The list control turns a CDecoderInfo into rows, and the
 * object behind the selected row leads back to the CDecoderItem that a button acts on. Adding runs
 * the second dialog on an item of its own, copies that item into the preferences and saves them.
 * In the entry dialog text goes from field to item when it is committed, and the item's change
 * messages bring the stored value back to the field.
 */
#include "encodingui/conversion/dialogs/CDecoderInfoDialog.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/registries/CDecoderInfo.h"

namespace {

// The type test has to come before the static_cast, which checks nothing itself. Null and objects
// of another type both come back as null, so callers need a single test.
CDecoderItem* AsItem(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CDecoderItem::kDecoderItemType))
        return nullptr;
    return static_cast<CDecoderItem*>(object);
}

// A control that has no window yet gives an empty string, since MFC's GetWindowText needs a valid
// handle.
CString WindowText(CWnd& window) {
    CString text;
    if (window.GetSafeHwnd())
        window.GetWindowText(text);
    return text;
}

} // namespace

// Hands out the address of the decoders' own list, not a copy. Null or an object of another type
// gives null.
CPersistList* CDecoderInfoListControl::GetList(CPersistObject* object) {
    CDecoderInfo* decoders = dynamic_cast<CDecoderInfo*>(object);
    return decoders ? &decoders->GetCodecs() : nullptr;
}

CObjectDisplay* CDecoderInfoListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CDecoderInfoListDisplay(this) : nullptr;
}

void CDecoderInfoListControl::CreateListHeaders() {
    InsertColumn(kNameColumn, "Name", LVCFMT_LEFT, 160);
    InsertColumn(kIdColumn, "ID", LVCFMT_LEFT, 240);
    InsertColumn(kDmoColumn, "DMO", LVCFMT_RIGHT, 40);
}

UINT CDecoderInfoListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

// A foreign object or an unknown column shows "Error" instead of failing. A decoder that is not a
// DMO gets an empty cell, so only the "Yes" entries stand out.
CString CDecoderInfoListControl::GetObjectText(CPersistObject* object, int column, bool) {
    CDecoderItem* item = AsItem(object);
    if (!item)
        return "Error";
    switch (column) {
    case kNameColumn:
        return item->GetName();
    case kIdColumn:
        return UGuidUtils::GuidToString(item->GetId());
    case kDmoColumn:
        return item->GetIsDmo() ? "Yes" : "";
    default:
        return "Error";
    }
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDecoderInfoDialog, CDialog)
ON_BN_CLICKED(CDecoderInfoDialog::kMoveUpId, OnButtonMoveup)
ON_BN_CLICKED(CDecoderInfoDialog::kMoveDownId, OnButtonMovedown)
ON_BN_CLICKED(CDecoderInfoDialog::kRemoveId, OnButtonRemove)
ON_BN_CLICKED(CDecoderInfoDialog::kAddId, OnButtonAdd)
END_MESSAGE_MAP()

CDecoderInfoDialog::CDecoderInfoDialog(CWnd* parent)
    : CDialog(kTemplateId, parent), mDecoders(nullptr), mAudio(false) {}

CDecoderInfoDialog::~CDecoderInfoDialog() {}

// Keeps the pointer without taking ownership, so the decoders must outlive the dialog's use of
// them. The flag picks the window title here and is passed on to the add dialog.
void CDecoderInfoDialog::SetDecoders(CDecoderInfo* decoders, bool audio) {
    mDecoders = decoders;
    mAudio = audio;
}

void CDecoderInfoDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, mList);
}

BOOL CDecoderInfoDialog::OnInitDialog() {
    // The base call comes first because MFC runs DoDataExchange from it, which attaches mList to
    // its window. The list calls below need that window.
    CDialog::OnInitDialog();
    mList.SetupImageList();
    mList.SetExtendedStyle(mList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    mList.SetObject(mDecoders);
    SetWindowText(mAudio ? "Audio Decoders" : "Video Decoders");
    return TRUE;
}

// Null covers both no selection and a row whose object is not a decoder.
CDecoderItem* CDecoderInfoDialog::GetSelectedItem() {
    CObjectDisplay* row = mList.GetSelection();
    return row ? AsItem(row->GetObjectA()) : nullptr;
}

void CDecoderInfoDialog::SelectItem(CDecoderItem* item) {
    CObjectDisplay* row = mList.FindChildDisplay(item);
    if (row)
        row->Select(true);
}

// Shifts the selected decoder by step places, -1 for up and 1 for down. A move past either end is
// dropped, so the first entry stays put on -1 and the last one on 1.
void CDecoderInfoDialog::Move(int step) {
    CDecoderItem* item = GetSelectedItem();
    if (!item || !mDecoders)
        return;
    int index = mDecoders->GetCodecIndex(item);
    // The target is worked out on the full list but used after the removal. With A, B, C and B
    // moved by 1, index is 1 and target 2; taking B out leaves A, C, and putting it back at 2
    // gives A, C, B.
    int target = index + step;
    if (index < 0 || target < 0 || target >= mDecoders->GetCodecCount())
        return;
    mDecoders->RemoveCodec(item);
    mDecoders->AddCodec(item, target);
    // The entry was taken out and put back, so its row is looked up anew and selected. Repeated
    // clicks then keep moving the same decoder.
    SelectItem(item);
}

void CDecoderInfoDialog::OnButtonMoveup() { Move(-1); }

void CDecoderInfoDialog::OnButtonMovedown() { Move(1); }

void CDecoderInfoDialog::OnButtonRemove() {
    if (AfxMessageBox(kRemoveQuestion, MB_YESNO) != IDYES)
        return;
    CDecoderItem* item = GetSelectedItem();
    if (!item || !mDecoders)
        return;
    // RemoveCodec only unlinks the item, as Move relies on when it adds the same pointer again.
    // The delete must therefore follow here, and after the unlinking, so that the list never holds
    // a dead pointer.
    mDecoders->RemoveCodec(item);
    delete item;
}

void CDecoderInfoDialog::OnButtonAdd() {
    if (!mDecoders)
        return;
    CAddDecoderDialog add(this);
    add.SetAudio(mAudio);
    if (add.DoModal() != IDOK)
        return;
    // The add dialog's item dies with the dialog at the end of this method, so the list gets a
    // heap copy. OnButtonRemove later deletes such an item.
    CDecoderItem* item = new CDecoderItem;
    *item = add.GetDecoderItem();
    mDecoders->AddCodec(item);
    mDecoders->SaveIni();
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAddDecoderDialog, CDialog)
ON_BN_CLICKED(CAddDecoderDialog::kFilterId, OnFilter)
ON_BN_CLICKED(CAddDecoderDialog::kDmoId, OnDmo)
END_MESSAGE_MAP()

CAddDecoderDialog::CAddDecoderDialog(CWnd* parent) : CDialog(kTemplateId, parent), mAudio(false) {
    // Listening starts before the dialog has a window, so a change to the item can arrive while
    // the fields have no handles. The Reflect methods test for that.
    mItem.AddListener(this);
}

CAddDecoderDialog::~CAddDecoderDialog() {
    mItem.RemoveListener(this);
    mNameField.RemoveListener(this);
    mIdField.RemoveListener(this);
}

void CAddDecoderDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNameId, mNameField);
    DDX_Control(pDX, kIdId, mIdField);
    DDX_Control(pDX, kFilterId, mFilterRadio);
    DDX_Control(pDX, kDmoId, mDmoRadio);
}

BOOL CAddDecoderDialog::OnInitDialog() {
    // Attaches the fields through DoDataExchange, so it must precede the first fill below.
    CDialog::OnInitDialog();
    SetWindowText(mAudio ? "Add audio decoder" : "Add video decoder");
    mNameField.AddListener(this);
    mIdField.AddListener(this);
    ReflectName();
    ReflectId();
    ReflectKind();
    return TRUE;
}

void CAddDecoderDialog::ReflectName() {
    if (mNameField.GetSafeHwnd())
        mNameField.SetWindowText(mItem.GetName());
}

void CAddDecoderDialog::ReflectId() {
    if (mIdField.GetSafeHwnd())
        mIdField.SetWindowText(UGuidUtils::GuidToString(mItem.GetId()));
}

// Sets both buttons explicitly from the one flag, so exactly one is checked whatever they showed
// before.
void CAddDecoderDialog::ReflectKind() {
    if (mFilterRadio.GetSafeHwnd())
        mFilterRadio.SetCheck(mItem.GetIsDmo() ? BST_UNCHECKED : BST_CHECKED);
    if (mDmoRadio.GetSafeHwnd())
        mDmoRadio.SetCheck(mItem.GetIsDmo() ? BST_CHECKED : BST_UNCHECKED);
}

// When SetName returns false, the field is rewritten from the item, so it does not go on showing
// text the item did not take. After a true return the field is refreshed through the name change
// message in Respond.
void CAddDecoderDialog::EnterName() {
    if (!mItem.SetName(WindowText(mNameField)))
        ReflectName();
}

// Works as EnterName does, with the text parsed into a GUID first. On a false return the field
// goes back to the stored identifier in the spelling of GuidToString.
void CAddDecoderDialog::EnterId() {
    if (!mItem.SetId(UGuidUtils::GuidFromString(WindowText(mIdField))))
        ReflectId();
}

void CAddDecoderDialog::OnFilter() {
    if (!mItem.SetIsDmo(false))
        ReflectKind();
}

void CAddDecoderDialog::OnDmo() {
    if (!mItem.SetIsDmo(true))
        ReflectKind();
}

void CAddDecoderDialog::OnOK() {
    // A field still being typed in counts as committed.
    EnterName();
    // Both fields are entered before Validate, which looks at the item and not at the windows.
    EnterId();
    const char* text = mItem.Validate(false);
    // A non-empty text is the reason for refusal. Returning without the base OnOK keeps the dialog
    // open with the input still in place.
    if (text && *text) {
        AfxMessageBox(text, MB_OK);
        return;
    }
    CDialog::OnOK();
}

// The pointer arrives as void*, so it must be compared with the address of the same base class
// that was sent. In a class with several bases, the CEdit part may lie at another address than the
// object itself.
bool CAddDecoderDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        // The field sends itself as its edit control.
        if (p == static_cast<CEdit*>(&mNameField))
            EnterName();
        else if (p == static_cast<CEdit*>(&mIdField))
            EnterId();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

// Carries changes of the item to the controls, whoever made them. The code alone picks the
// control; the sender is not compared.
bool CAddDecoderDialog::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CDecoderItem::kDecoderItemIdChanged:
        ReflectId();
        return true;
    case CDecoderItem::kDecoderItemIsDmoChanged:
        ReflectKind();
        return true;
    case CNamedObject::kNamedObjectNameChanged:
        ReflectName();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}
