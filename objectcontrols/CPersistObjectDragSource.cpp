/*
 * Runs an OLE drag of one object by acting as both the data and the drop source. The constructor
 * packs the object's address into a global block, DoDrag hands both interfaces to OLE, and a
 * target then asks for the format and receives a block of its own. Reference counts play no part,
 * because the source lives until the modal drag returns.
 */
#include "objectcontrols/CPersistObjectDragSource.h"

#include <shlobj.h>

#include <cstring>

CPersistObjectDragSource::CPersistObjectDragSource(CPersistObject* object)
    : mBlock(CPersistObjectDropTarget::MakeObjectBlock(object)) {
    CPersistObjectDropTarget::Initialize();
}

CPersistObjectDragSource::~CPersistObjectDragSource() {
    if (mBlock)
        ::GlobalFree(mBlock);
}

void CPersistObjectDragSource::DoDrag(CPersistObject* object) {
    CPersistObjectDragSource source(object);
    DWORD effect = DROPEFFECT_NONE;
    ::DoDragDrop(static_cast<IDataObject*>(&source), static_cast<IDropSource*>(&source),
                 DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
}

HRESULT CPersistObjectDragSource::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    // Both bases derive from IUnknown, so the cast must name one; using the IDataObject side each
    // time keeps the identity pointer the same, as COM requires.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
        *object = static_cast<IDataObject*>(this);
    else if (IsEqualIID(riid, IID_IDropSource))
        *object = static_cast<IDropSource*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CPersistObjectDragSource::QueryGetData(FORMATETC* format) {
    if (!format)
        return E_INVALIDARG;
    if (format->cfFormat != CPersistObjectDropTarget::sPersistObjectFormat)
        return DV_E_FORMATETC;
    // The medium field is a set of bits, so a caller that accepts global memory among other media
    // is served too.
    return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
}

// Each reader gets its own copy of the block, so the source keeps ownership of its own.
HRESULT CPersistObjectDragSource::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!medium)
        return E_INVALIDARG;
    HRESULT result = QueryGetData(format);
    if (FAILED(result))
        return result;
    // The block is null when its allocation failed in the constructor.
    if (!mBlock)
        return E_OUTOFMEMORY;
    HGLOBAL copy =
        CPersistObjectDropTarget::MakeObjectBlock(CPersistObjectDropTarget::ReadObjectBlock(mBlock));
    if (!copy)
        return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    // With no release object set, the receiver frees the block through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CPersistObjectDragSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (out)
        out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT CPersistObjectDragSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (!formats)
        return E_INVALIDARG;
    *formats = nullptr;
    // Data can only be read from this source, as SetData is not implemented, so there are no
    // formats to list for the other direction.
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    FORMATETC format = {static_cast<CLIPFORMAT>(CPersistObjectDropTarget::sPersistObjectFormat), nullptr,
                        DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return ::SHCreateStdEnumFmtEtc(1, &format, formats);
}

HRESULT CPersistObjectDragSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    // Escape is tested first, so it cancels even if the button comes up at the same moment.
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    // The drop happens once both buttons are up; while either is held the drag goes on.
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return S_OK;
}
