/*
 * Shows the slides of a slide show as rows and lets the user add pictures to it or take them out.
 * Chosen or dropped files go to the verifier first; its broadcast comes back through
 * ListenToMessage, and AddFiles then moves the checked slides into the show. Ownership moves with
 * them: a slide belongs to the verifier until it is taken, then to the show, and Remove and Clear
 * delete what they take out. The show is the display's object and may be missing, so the methods
 * that change it look it up first.
 */
#include "encodingui/conversion/lists/CImageFileListControl.h"

#include "mediadata/CSlideShow2.h"

namespace {

CSlideInfo2* AsSlide(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CSlideInfo2::kSlideInfoType))
        return nullptr;
    return static_cast<CSlideInfo2*>(object);
}

} // namespace

BEGIN_MESSAGE_MAP(CImageFileListControl, CFastObjectListControl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CImageFileListControl::CImageFileListControl() { mVerifier.AddListener(this); }

CImageFileListControl::~CImageFileListControl() {
    mVerifier.RemoveListener(this);
    // Lets go of the show while this class's overrides are still in place; once this body ends,
    // virtual calls reach only the base.
    SetObject(nullptr);
}

int CImageFileListControl::OnCreate(LPCREATESTRUCTA create) {
    if (CFastObjectListControl::OnCreate(create) == -1)
        return -1;
    // Needs an existing window, so it follows the base's successful creation.
    DragAcceptFiles(TRUE);
    return 0;
}

void CImageFileListControl::OnDropFiles(HDROP drop) {
    mVerifier.AddFiles(drop);
    // The names are copied: the drop is ours to free, as for any drop target.
    ::DragFinish(drop);
}

CSlideShow2* CImageFileListControl::GetSlideShow() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CSlideShow2::kSlideShowType))
        return nullptr;
    return static_cast<CSlideShow2*>(object);
}

CPersistList* CImageFileListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CSlideShow2::kSlideShowType))
        return nullptr;
    return &static_cast<CSlideShow2*>(object)->GetSlides();
}

CObjectDisplay* CImageFileListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CImageFileListDisplay(this) : nullptr;
}

void CImageFileListControl::CreateListHeaders() {
    InsertColumn(kFileColumn, "File", LVCFMT_LEFT, 160);
    InsertColumn(kPathColumn, "Path", LVCFMT_LEFT, 360);
}

UINT CImageFileListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

CString CImageFileListControl::GetObjectText(CPersistObject* object, int column, bool) {
    if (column != kFileColumn && column != kPathColumn)
        return "Error";
    CSlideInfo2* slide = AsSlide(object);
    if (!slide)
        return "";
    return column == kFileColumn ? slide->GetImageFile().GetFileNameOnly()
                                 : slide->GetImageFile().GetPathOnly();
}

void CImageFileListControl::Add() { mVerifier.Add(); }

// The selection holds row displays, not slides. The slides are gathered before the first one is
// removed, so the deleting loop does not depend on rows that may vanish with their slides.
void CImageFileListControl::Remove() {
    CSlideShow2* show = GetSlideShow();
    if (!show)
        return;
    CPointerList selection;
    GetSelection(selection);
    CPointerList slides;
    for (int i = 0; i < selection.GetItemCount(); ++i) {
        CObjectDisplay* row = static_cast<CObjectDisplay*>(selection.GetAt(i));
        if (CSlideInfo2* slide = AsSlide(row ? row->GetObjectA() : nullptr))
            slides.Add(slide);
    }
    SelectAll(false);
    for (int i = 0; i < slides.GetItemCount(); ++i) {
        CSlideInfo2* slide = static_cast<CSlideInfo2*>(slides.GetAt(i));
        show->RemoveSlide(slide);
        delete slide;
    }
}

void CImageFileListControl::Clear() {
    SelectAll(false);
    CSlideShow2* show = GetSlideShow();
    if (!show)
        return;
    // Walks from the end so that a removal does not shift the entries still to be visited. Entries
    // that are not slides stay in the show.
    for (int i = show->GetSlides().GetItemCount() - 1; i >= 0; --i) {
        CSlideInfo2* slide = AsSlide(show->GetSlides().GetAt(i));
        if (!slide)
            continue;
        show->RemoveSlide(slide);
        delete slide;
    }
}

void CImageFileListControl::AddFiles() {
    CPointerList& images = mVerifier.GetImageList();
    CSlideShow2* show = GetSlideShow();
    // Without a show the loop does not run, and the slides stay with the verifier, whose Reset
    // deletes them after the broadcast.
    for (int i = 0; show && i < images.GetItemCount(); ++i) {
        if (CSlideInfo2* slide = static_cast<CSlideInfo2*>(images.GetAt(i)))
            show->AddSlide(slide);
        // The decrement cancels the loop's increment, so index 0 is read each time until the list
        // is empty. Taking the entry out also keeps the verifier from deleting a slide the show
        // now holds.
        images.RemoveAt(i--);
    }
}

bool CImageFileListControl::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CImageFileVerifier::kImageFilesVerified) {
        AddFiles();
        return true;
    }
    return CFastObjectListControl::ListenToMessage(message, p, q);
}
