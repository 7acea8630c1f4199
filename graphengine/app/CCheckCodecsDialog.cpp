/*
 * Shows the codecs of a test list as rows with check boxes and writes each change of a box
 * straight to the codec's skipped flag. The dialog hands its items to the list control, which
 * takes the inner list from them and supplies the text and box state of each row. Items, title and
 * message must be set before DoModal, since OnInitDialog reads them once.
 */
#include "graphengine/app/CCheckCodecsDialog.h"

#include "graphengine/app/CTestItemList.h"
#include "graphengine/codecs/CCodecInfo.h"

namespace {

// Returns null for a missing object or another type, so callers can answer with "Error" or false
// instead of using a wrong cast.
CCodecInfo* AsCodec(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CCodecInfo::kCodecInfoType))
        return nullptr;
    return static_cast<CCodecInfo*>(object);
}

} // namespace

CPersistList* CCodecListControl::GetList(CPersistObject* object) {
    CTestItemList* items = dynamic_cast<CTestItemList*>(object);
    return items ? &items->GetList() : nullptr;
}

CObjectDisplay* CCodecListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CCodecListDisplay(this) : nullptr;
}

void CCodecListControl::CreateListHeaders() { InsertColumn(0, "Codec", LVCFMT_LEFT, 400); }

UINT CCodecListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

CString CCodecListControl::GetObjectText(CPersistObject* object, int column, bool) {
    CCodecInfo* codec = AsCodec(object);
    if (!codec || column != 0)
        return "Error";
    return codec->GetDisplayName();
}

bool CCodecListControl::GetObjectChecked(CPersistObject* object) {
    CCodecInfo* codec = AsCodec(object);
    return codec && !codec->GetSkipped();
}

bool CCodecListControl::CheckObject(CPersistObject* object, bool checked) {
    CCodecInfo* codec = AsCodec(object);
    return codec && codec->SetSkipped(!checked);
}

CCheckCodecsDialog::CCheckCodecsDialog(CWnd* parent) : CDialog(kTemplateId, parent), mItems(nullptr) {}

CCheckCodecsDialog::~CCheckCodecsDialog() {}

void CCheckCodecsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, mList);
}

BOOL CCheckCodecsDialog::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches mList to its window; the calls on mList
    // below depend on that.
    CDialog::OnInitDialog();
    mList.SetupImageList();
    mList.SetExtendedStyle(mList.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    mList.SetObject(mItems);
    SetDlgItemText(kTextId, mMessage);
    SetWindowText(mTitle);
    return TRUE;
}
