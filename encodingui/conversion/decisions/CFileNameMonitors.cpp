/*
 * Keeps output file names in step with the settings that decide their extension. A monitor borrows
 * an output type and the input, save file or list it names; a change message reaches Respond,
 * which runs Update, which takes the extension from the format found for the splitter type. Names
 * built from an input pass through AvoidInputName so the input is not written over. The first two
 * monitors rename nothing in their setters and wait for a message or a call to Update, while the
 * batch and CD monitors rename as soon as a type or list is set.
 */
#include "encodingui/conversion/decisions/CFileNameMonitors.h"

#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CAudioCdTrack2.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CSaveFile2.h"
#include "windowsutils/UFileUtils.h"

namespace {

// The RealMedia output of an output type that is a media output.
CRealOutput* RealOutputOf(COutputType2* type) {
    // The type check is what makes the cast below valid. Null and other output types give null,
    // and the pointer returned is borrowed from the output.
    if (!type || !type->IsInstanceOf(CMediaOutput2::kMediaOutputType))
        return nullptr;
    return &static_cast<CMediaOutput2*>(type)->GetRealOutput();
}

// Empty when there is no type or no format is found for its splitter type. Only the video
// extension depends on UseVbrExtension, which is why the batch and save file monitors ignore a
// profile change when they name audio.
CString ExtensionOf(COutputType2* type, bool audio) {
    CFormatType* format = type ? CFormatTypes::sFormatTypes().FindFileType(type->GetSplitterType()) : nullptr;
    if (!format)
        return CString();
    return audio ? format->GetAudioExtension() : format->GetVideoExtension(type->UseVbrExtension());
}

// The parameter must carry a CPersistObject pointer, since the cast can't check that. Null or an
// item of another type gives null, so callers may cast a non-null result to the class they asked
// for.
CPersistObject* ItemOf(LPARAM p1, LONG type) {
    CPersistObject* item = reinterpret_cast<CPersistObject*>(p1);
    return item && item->IsInstanceOf(type) ? item : nullptr;
}

// Hands every item of the list that is of the type to the function.
template <class Item, class Function> void ForEachItem(CPersistList* list, LONG type, Function function) {
    // A null list ends the loop at once, so callers need no check of their own. The count is read
    // again on each pass.
    for (int i = 0; list && i < list->GetItemCount(); ++i) {
        CPersistObject* item = list->GetAt(i);
        if (item && item->IsInstanceOf(type))
            function(static_cast<Item*>(item));
    }
}

// An input's output name: its own name with the extension, never the input's file itself.
CString OutputNameFor(const CString& inputName, const CString& extension) {
    // With "clip.avi", the extension "mpg" gives "clip.mpg", but "avi" gives the input's own name
    // again, and AvoidInputName then returns a numbered one.
    CString name = UFileUtils::ReplaceExtension(inputName, extension);
    return CMediaConversionFileNameMonitor::AvoidInputName(name, inputName);
}

// Offers the address of the dying object to each held pointer, so that no monitor goes on using a
// destroyed broadcaster.
template <class... T> void ForgetAll(void* dying, T*&... held) { (UListenerUtils::Forget(held, dying), ...); }

template <class... T> void ReleaseAll(CListener* listener, T*&... held) {
    (UListenerUtils::Relisten(listener, held, static_cast<T*>(nullptr)), ...);
}

} // namespace

// ---------------------------------------------------------------------------

CMediaConversionFileNameMonitor::CMediaConversionFileNameMonitor()
    : mInput(nullptr), mOutput(nullptr), mRealOutput(nullptr) {}

// The base is built afresh instead of copied, and the pointers start at null because the
// assignment hands their current values to Relisten, which must not see uninitialized ones.
CMediaConversionFileNameMonitor::CMediaConversionFileNameMonitor(const CMediaConversionFileNameMonitor& other)
    : CListener(), mInput(nullptr), mOutput(nullptr), mRealOutput(nullptr) {
    *this = other;
}

CMediaConversionFileNameMonitor&
CMediaConversionFileNameMonitor::operator=(const CMediaConversionFileNameMonitor& other) {
    if (this == &other)
        return *this;
    UListenerUtils::Relisten(this, mInput, other.mInput);
    UListenerUtils::Relisten(this, mOutput, other.mOutput);
    UListenerUtils::Relisten(this, mRealOutput, other.mRealOutput);
    return *this;
}

CMediaConversionFileNameMonitor::~CMediaConversionFileNameMonitor() {
    SetInput(nullptr);
    SetOutput(nullptr);
    SetRealOutput(nullptr);
}

bool CMediaConversionFileNameMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied)
        ForgetAll(p, mInput, mOutput, mRealOutput);
    return CListener::ListenToMessage(message, p, q);
}

void CMediaConversionFileNameMonitor::SetInput(CMediaFile2* input) {
    UListenerUtils::Relisten(this, mInput, input);
}

// The RealMedia output is always taken from the new output, so a call to SetRealOutput with
// another one has to come after this. No name is written here; the owner calls Update once the
// input is set too.
void CMediaConversionFileNameMonitor::SetOutput(CMediaOutput2* output) {
    UListenerUtils::Relisten(this, mOutput, output);
    SetRealOutput(RealOutputOf(output));
}

void CMediaConversionFileNameMonitor::SetRealOutput(CRealOutput* output) {
    UListenerUtils::Relisten(this, mRealOutput, output);
}

CString CMediaConversionFileNameMonitor::GetExtension() {
    if (!mOutput || !CFormatTypes::sFormatTypes().FindFileType(mOutput->GetSplitterType()))
        return CString();
    // An output that wants no video gets the audio extension, so turning video on or off can
    // change the result.
    return ExtensionOf(mOutput, !mOutput->GetWantsVideo());
}

// The comparison ignores case because Windows file names do: "Clip.AVI" and "clip.avi" are the
// same file. A null or empty input name can't collide, so the name is returned as it is, and a
// null name becomes an empty string.
CString CMediaConversionFileNameMonitor::AvoidInputName(const char* name, const char* inputName) {
    if (!name || !inputName || !*inputName || lstrcmpiA(name, inputName) != 0)
        return name ? name : "";
    return UFileUtils::GetNumberedFileName(name, 1);
}

// Fills in a name only while the output path is empty. A name that is already there, whether
// chosen by the user or set by a format decision, survives later changes of the output type.
void CMediaConversionFileNameMonitor::Update() {
    if (!mInput || !mInput->GetOutputFile().GetFilePath().IsEmpty())
        return;
    mInput->GetOutputFile().SetFilePath(
        OutputNameFor(mInput->GetFilePath().GetFileNameOnly(), GetExtension()));
}

bool CMediaConversionFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CMediaOutput2::kMediaOutputWantsVideoChanged:
    case CMediaOutput2::kMediaOutputWantsAudioChanged:
    case COutputType2::kOutputTypeSplitterTypeChanged:
        Update();
        return true;
    case CRealOutput::kRealOutputProfileChanged:
        if (mOutput && mOutput->GetWantsAudio() && !mOutput->GetWantsVideo())
            Update();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}

// ---------------------------------------------------------------------------

CMediaOutputFileNameMonitor::CMediaOutputFileNameMonitor(bool audio)
    : mAudio(audio), mOutputType(nullptr), mRealOutput(nullptr), mFile(nullptr) {}

CMediaOutputFileNameMonitor::CMediaOutputFileNameMonitor(const CMediaOutputFileNameMonitor& other)
    : CListener(), mAudio(other.mAudio), mOutputType(nullptr), mRealOutput(nullptr), mFile(nullptr) {
    *this = other;
}

CMediaOutputFileNameMonitor&
CMediaOutputFileNameMonitor::operator=(const CMediaOutputFileNameMonitor& other) {
    if (this == &other)
        return *this;
    mAudio = other.mAudio;
    UListenerUtils::Relisten(this, mOutputType, other.mOutputType);
    UListenerUtils::Relisten(this, mRealOutput, other.mRealOutput);
    // The save file is not listened to, so it is copied as a plain pointer and no death message
    // clears it. Whoever calls SetFile must keep the file alive or set null.
    mFile = other.mFile;
    return *this;
}

CMediaOutputFileNameMonitor::~CMediaOutputFileNameMonitor() {
    SetOutputType(nullptr);
    SetRealOutput(nullptr);
}

bool CMediaOutputFileNameMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied)
        ForgetAll(p, mOutputType, mRealOutput);
    return CListener::ListenToMessage(message, p, q);
}

void CMediaOutputFileNameMonitor::SetOutputType(COutputType2* type) {
    UListenerUtils::Relisten(this, mOutputType, type);
    SetRealOutput(RealOutputOf(type));
}

void CMediaOutputFileNameMonitor::SetRealOutput(CRealOutput* output) {
    UListenerUtils::Relisten(this, mRealOutput, output);
}

CString CMediaOutputFileNameMonitor::GetExtension() { return ExtensionOf(mOutputType, mAudio); }

// Replaces only the extension and keeps the rest of the path. A path without a file name has
// nothing to carry an extension and is left alone.
void CMediaOutputFileNameMonitor::Update() {
    if (!mFile || mFile->GetFileNameOnly().IsEmpty())
        return;
    CString extension = GetExtension();
    mFile->SetFilePath(UFileUtils::ReplaceExtension(mFile->GetFilePath(), extension));
}

bool CMediaOutputFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case COutputType2::kOutputTypeSplitterTypeChanged:
        Update();
        return true;
    case CRealOutput::kRealOutputProfileChanged:
        // A profile can change only the video extension, by way of UseVbrExtension.
        if (!mAudio)
            Update();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}

// ---------------------------------------------------------------------------

CMediaBatchFileNameMonitor::CMediaBatchFileNameMonitor(bool audio)
    : mAudio(audio), mOutputType(nullptr), mRealOutput(nullptr), mFiles(nullptr) {}

CMediaBatchFileNameMonitor::CMediaBatchFileNameMonitor(const CMediaBatchFileNameMonitor& other)
    : CListener(), mAudio(other.mAudio), mOutputType(nullptr), mRealOutput(nullptr), mFiles(nullptr) {
    *this = other;
}

CMediaBatchFileNameMonitor& CMediaBatchFileNameMonitor::operator=(const CMediaBatchFileNameMonitor& other) {
    if (this == &other)
        return *this;
    mAudio = other.mAudio;
    UListenerUtils::Relisten(this, mOutputType, other.mOutputType);
    UListenerUtils::Relisten(this, mRealOutput, other.mRealOutput);
    UListenerUtils::Relisten(this, mFiles, other.mFiles);
    return *this;
}

// Drops the pointers directly instead of through the setters, because SetOutputType and SetFiles
// end in Update and would rename the files during destruction.
CMediaBatchFileNameMonitor::~CMediaBatchFileNameMonitor() {
    ReleaseAll(this, mOutputType, mRealOutput, mFiles);
}

bool CMediaBatchFileNameMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied)
        ForgetAll(p, mOutputType, mRealOutput, mFiles);
    return CListener::ListenToMessage(message, p, q);
}

// The type and the list may be set in either order: both setters rename all files with what is
// known so far, and the second one has both.
void CMediaBatchFileNameMonitor::SetOutputType(COutputType2* type) {
    UListenerUtils::Relisten(this, mOutputType, type);
    SetRealOutput(RealOutputOf(type));
    Update();
}

void CMediaBatchFileNameMonitor::SetRealOutput(CRealOutput* output) {
    UListenerUtils::Relisten(this, mRealOutput, output);
}

void CMediaBatchFileNameMonitor::SetFiles(CPersistList* files) {
    UListenerUtils::Relisten(this, mFiles, files);
    Update();
}

CString CMediaBatchFileNameMonitor::GetExtension() { return ExtensionOf(mOutputType, mAudio); }

void CMediaBatchFileNameMonitor::Update() {
    ForEachItem<CMediaFile2>(mFiles, CMediaFile2::kMediaFileType,
                             [this](CMediaFile2* file) { UpdateFile(file); });
}

// Unlike the conversion monitor, this replaces an output name that is already set, so a new output
// type reaches every named file of the list. The path written is a bare file name without the
// input's folder.
void CMediaBatchFileNameMonitor::UpdateFile(CMediaFile2* file) {
    if (!file)
        return;
    CString inputName = file->GetFilePath().GetFileNameOnly();
    if (inputName.IsEmpty())
        return;
    file->GetOutputFile().SetFilePath(OutputNameFor(inputName, GetExtension()));
}

bool CMediaBatchFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CPersistList::kPersistListItemAdded:
        // An added file is named by itself, and the names of the others are not touched.
        if (CPersistObject* item = ItemOf(p1, CMediaFile2::kMediaFileType))
            UpdateFile(static_cast<CMediaFile2*>(item));
        return true;
    case COutputType2::kOutputTypeSplitterTypeChanged:
        Update();
        return true;
    case CRealOutput::kRealOutputProfileChanged:
        if (!mAudio)
            Update();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}

// ---------------------------------------------------------------------------

CCdTracksFileNameMonitor::CCdTracksFileNameMonitor() : mOutputType(nullptr), mFiles(nullptr) {}

CCdTracksFileNameMonitor::CCdTracksFileNameMonitor(const CCdTracksFileNameMonitor& other)
    : CListener(), mOutputType(nullptr), mFiles(nullptr) {
    *this = other;
}

CCdTracksFileNameMonitor& CCdTracksFileNameMonitor::operator=(const CCdTracksFileNameMonitor& other) {
    if (this == &other)
        return *this;
    UListenerUtils::Relisten(this, mOutputType, other.mOutputType);
    UListenerUtils::Relisten(this, mFiles, other.mFiles);
    return *this;
}

// As in the batch monitor, going through the setters would run Update once more.
CCdTracksFileNameMonitor::~CCdTracksFileNameMonitor() { ReleaseAll(this, mOutputType, mFiles); }

bool CCdTracksFileNameMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied)
        ForgetAll(p, mOutputType, mFiles);
    return CListener::ListenToMessage(message, p, q);
}

void CCdTracksFileNameMonitor::SetOutputType(COutputType2* type) {
    UListenerUtils::Relisten(this, mOutputType, type);
    Update();
}

void CCdTracksFileNameMonitor::SetFiles(CPersistList* files) {
    UListenerUtils::Relisten(this, mFiles, files);
    Update();
}

CString CCdTracksFileNameMonitor::GetExtension() { return ExtensionOf(mOutputType, true); }

// Without an output type there is no extension to give, so the tracks keep the names they have.
void CCdTracksFileNameMonitor::Update() {
    if (!mOutputType)
        return;
    ForEachItem<CAudioCdTrack2>(mFiles, CAudioCdTrack2::kAudioCdTrackType,
                                [this](CAudioCdTrack2* track) { UpdateFile(track); });
}

void CCdTracksFileNameMonitor::UpdateFile(CAudioCdTrack2* track) {
    if (!track)
        return;
    int n = track->GetTrackNumber();
    CString name;
    // Track numbers count from 0 and names from 1, padded to two digits: 0 gives "track01", 8
    // gives "track09" and 9 gives "track10". The dot is part of the pattern, so the extension
    // comes without one.
    name.Format(n <= 8 ? "track0%d.%s" : "track%d.%s", n + 1, static_cast<const char*>(GetExtension()));
    track->GetOutputFile().SetFilePath(name);
}

bool CCdTracksFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case CPersistList::kPersistListItemAdded:
        // The new track's name depends only on its own number and the extension, so the rest of
        // the list needs no pass.
        if (CPersistObject* item = ItemOf(p1, CAudioCdTrack2::kAudioCdTrackType))
            UpdateFile(static_cast<CAudioCdTrack2*>(item));
        return true;
    case COutputType2::kOutputTypeSplitterTypeChanged:
        Update();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}
