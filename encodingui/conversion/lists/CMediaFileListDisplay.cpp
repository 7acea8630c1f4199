/*
 * Keeps a list row current by redrawing it on certain notifications. The row follows its object
 * through the base class and, through SetFile, also listens to that object's output file. Respond
 * turns the codes that RedrawsOn accepts into a redraw and passes the rest on.
 */
#include "encodingui/conversion/lists/CMediaFileListDisplay.h"

#include "mediadata/CMediaFile2.h"

CMediaFileListDisplay::CMediaFileListDisplay(CObjectDisplay* parent)
    : CObjectListDisplay(parent), mFile(nullptr) {}

// Unregisters from the output file, which may outlive the row and would otherwise broadcast to a
// dead listener.
CMediaFileListDisplay::~CMediaFileListDisplay() { SetFile(nullptr); }

bool CMediaFileListDisplay::SetObject(CPersistObject* object) {
    if (!CObjectListDisplay::SetObject(object))
        return false;
    SetFile(GetOutputFileOf(object));
    return true;
}

CPersistFile2* CMediaFileListDisplay::GetOutputFileOf(CPersistObject* object) {
    bool isFile = object && object->IsInstanceOf(CMediaFile2::kMediaFileType);
    return isFile ? &static_cast<CMediaFile2*>(object)->GetOutputFile() : nullptr;
}

// An unchanged file returns early, so the row is not registered twice with the same one.
void CMediaFileListDisplay::SetFile(CPersistFile2* file) {
    if (file == mFile)
        return;
    if (mFile)
        mFile->RemoveListener(this);
    mFile = file;
    if (mFile)
        mFile->AddListener(this);
}

bool CMediaFileListDisplay::ListenToMessage(LONG message, void* p, void* q) {
    // A dying file is only forgotten, so that a later SetFile does not call RemoveListener on it.
    if (message == kMessageBroadcasterDied && mFile && p == static_cast<CBroadcaster*>(mFile))
        mFile = nullptr;
    return CObjectListDisplay::ListenToMessage(message, p, q);
}

bool CMediaFileListDisplay::RedrawsOn(LONG code) const {
    switch (code) {
    case CMediaFile2::kMediaFileDurationChanged:
    case CMediaInfo2::kMediaInfoEstimatedSizeChanged:
    case CMediaInfo2::kMediaInfoStatusChanged:
    case CPersistFile2::kPersistFilePathChanged:
        return true;
    default:
        return false;
    }
}

bool CMediaFileListDisplay::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (RedrawsOn(code)) {
        DisplayChanged(this);
        return true;
    }
    return CObjectListDisplay::Respond(code, sender, p1, p2);
}
