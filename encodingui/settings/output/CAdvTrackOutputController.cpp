/*
 * Keeps a remux check box, and for video a grey scale one, in step with a track of the media
 * output. Binding a media output selects its audio or video track, and the controller then listens
 * to that track. Changes to the output or the track arrive in Respond, which updates the data
 * where needed and then the controls. The Enter methods carry values the other way, from a check
 * box to the track. Remux depends on the output type, the TV option and, for video, grey scale.
 */
#include "encodingui/settings/output/CAdvTrackOutputController.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CVideoOutput2.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// The first code is the kind of object this controller accepts. The other two are the changes of
// that object that Respond acts on, and they must match the codes it broadcasts.
enum : LONG { kMediaOutputType = 'mdo2', kOutputTypeChanged = 'out2', kTvTypeChanged = 'mdo5' };

} // namespace

// The codec list stays null here, and the audio and video classes fill it in from their own
// constructors.
CAdvTrackOutputController::CAdvTrackOutputController()
    : mCodecs(nullptr), mTrack(nullptr), mRemuxCheck(nullptr) {
    SetExpectedType(kMediaOutputType);
}

// Stops listening to the track if one is still set. When the derived destructor has already
// cleared it, this does nothing.
CAdvTrackOutputController::~CAdvTrackOutputController() { SetOutput(nullptr); }

bool CAdvTrackOutputController::ListenToMessage(LONG message, void* p, void* q) {
    // The sender is being destroyed, so its pointer is only forgotten. Keeping it would make a
    // later SetOutput or destructor call RemoveListener on a dead object. The casts matter because
    // the broadcaster part may lie at another address than the whole object. The message still
    // goes on to the base class below.
    if (message == kMessageBroadcasterDied) {
        if (mTrack && p == static_cast<CBroadcaster*>(mTrack))
            mTrack = nullptr;
        if (mCodecs && p == static_cast<CBroadcaster*>(mCodecs))
            mCodecs = nullptr;
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CAdvTrackOutputController::SetControls(CButton* remuxCheck) { mRemuxCheck = remuxCheck; }

// Moves the listener from the old track to the new one; null just detaches. The early return keeps
// the same track from being left and joined again.
void CAdvTrackOutputController::SetOutput(CTrackOutput* track) {
    if (track == mTrack)
        return;
    if (mTrack)
        mTrack->RemoveListener(this);
    mTrack = track;
    if (mTrack)
        mTrack->AddListener(this);
}

// The unchecked cast relies on the expected type set in the constructor. The result is null while
// nothing is bound.
CMediaOutput2* CAdvTrackOutputController::GetMediaOutput() const {
    return static_cast<CMediaOutput2*>(GetObjectA());
}

ESplitterType CAdvTrackOutputController::GetSplitterType() {
    return GetMediaOutput() ? GetMediaOutput()->GetSplitterType() : kSplitterNone;
}

CFormatType* CAdvTrackOutputController::GetFormat() {
    return GetObjectA() ? CFormatTypes::sFormatTypes().FindFileType(GetSplitterType()) : nullptr;
}

// Null means that no TV option applies: there is no format, the format has none, or none matches
// the output's TV type. ShowRemux reads null as permission.
CTvCodecOption* CAdvTrackOutputController::GetTvOption() {
    CFormatType* format = GetFormat();
    if (!format || format->GetTvOptionCount() == 0)
        return nullptr;
    return format->Find(static_cast<ETvType>(GetMediaOutput() ? GetMediaOutput()->GetTvType() : 0));
}

// Looks up the codec by the output type and the track's display name. One that is found but not
// activated counts as none.
CCodecInfo* CAdvTrackOutputController::GetCodec() {
    if (!mTrack || !mCodecs)
        return nullptr;
    CCodecInfo* codec = mCodecs->FindCodec(GetSplitterType(), mTrack->GetDisplayName());
    return codec && codec->IsActivated() ? codec : nullptr;
}

// Remux is offered for the listed output types only, and only without a TV option. AVI without one
// gives true, AVI with one gives false, and a type not in the list gives false either way.
bool CAdvTrackOutputController::ShowRemux() {
    if (!GetObjectA())
        return false;
    switch (GetSplitterType()) {
    case kSplitterAvi:
    case kSplitterDivx:
    case kSplitterXvid:
    case kSplitterMp3:
    case kSplitterWav:
    case kSplitterDv:
    case kSplitterOgg:
    case kSplitterMatroska:
        return GetTvOption() == nullptr;
    default:
        return false;
    }
}

// Despite the name of ShowRemux, the box is only enabled or disabled here, not hidden.
void CAdvTrackOutputController::ReflectOutputType() { UWindowsUtils::EnableWindow(mRemuxCheck, ShowRemux()); }

void CAdvTrackOutputController::ReflectRemux() {
    if (mTrack && UControlUtils::HasWindow(mRemuxCheck))
        UWindowsUtils::SetCheck(mRemuxCheck, mTrack->GetRemux());
}

// The opposite of ReflectRemux. Without a track or a created check box it leaves the data alone.
void CAdvTrackOutputController::EnterRemux() {
    if (mTrack && UControlUtils::HasWindow(mRemuxCheck))
        mTrack->SetRemux(UWindowsUtils::GetCheck(mRemuxCheck));
}

void CAdvTrackOutputController::SetDefault() { SetDefaultRemux(); }

// Only ever switches remux off, when it is no longer offered. Where it is offered, the user's
// choice stays.
void CAdvTrackOutputController::SetDefaultRemux() {
    if (mTrack && !ShowRemux())
        mTrack->SetRemux(false);
}

void CAdvTrackOutputController::Refresh() {
    ReflectOutputType();
    ReflectRemux();
}

bool CAdvTrackOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && (code == kOutputTypeChanged || code == kTvTypeChanged)) {
        // The data is corrected before the controls are drawn from it. After a change from AVI to
        // a type that is not listed, remux is cleared first, so the refresh disables the box and
        // shows it unchecked.
        SetDefault();
        Refresh();
        return true;
    }
    if (sender && sender == static_cast<CBroadcaster*>(mTrack) &&
        code == CTrackOutput::kTrackOutputRemuxChanged) {
        // The remux value has no say in whether the box is enabled, so only its check mark is
        // updated.
        ReflectRemux();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

CAdvAudioOutputController::CAdvAudioOutputController() {
    // The shared list may not exist, in which case codec lookups return null. The listener added
    // here is removed in the destructor.
    mCodecs = CAudioCodecsInfo::sInfo;
    if (mCodecs)
        mCodecs->AddListener(this);
}

CAdvAudioOutputController::~CAdvAudioOutputController() {
    // Unbinds while this class is still whole, since virtual calls made from the base destructor
    // would no longer reach it. The codec pointer tested next is null if the list was destroyed
    // first.
    SetObject(nullptr, false);
    if (mCodecs)
        mCodecs->RemoveListener(this);
}

void CAdvAudioOutputController::SetObjectSelf(CPersistObject* object) {
    // The base class goes first because GetMediaOutput reads the object just bound. Unbinding
    // makes it null, and SetOutput then drops the track.
    CAdvTrackOutputController::SetObjectSelf(object);
    SetOutput(GetMediaOutput() ? &GetMediaOutput()->GetAudioOutput() : nullptr);
}

CAdvVideoOutputController::CAdvVideoOutputController() : mGreyScaleCheck(nullptr) {
    mCodecs = CVideoCodecsInfo::sInfo;
    if (mCodecs)
        mCodecs->AddListener(this);
}

CAdvVideoOutputController::~CAdvVideoOutputController() {
    SetObject(nullptr, false);
    if (mCodecs)
        mCodecs->RemoveListener(this);
}

void CAdvVideoOutputController::SetObjectSelf(CPersistObject* object) {
    CAdvTrackOutputController::SetObjectSelf(object);
    // The track set here is always the video output or null, which is what makes the casts to
    // CVideoOutput2 below valid.
    SetOutput(GetMediaOutput() ? &GetMediaOutput()->GetVideoOutput() : nullptr);
}

void CAdvVideoOutputController::SetMoreControls(CButton* greyScaleCheck) { mGreyScaleCheck = greyScaleCheck; }

// Adds one condition to the base rule: with grey scale on, remux is not offered even for a listed
// type such as AVI. Without a track, the base rule alone decides.
bool CAdvVideoOutputController::ShowRemux() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(mTrack);
    return CAdvTrackOutputController::ShowRemux() && !(track && track->GetGreyScale());
}

void CAdvVideoOutputController::ReflectGreyScale() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(mTrack);
    if (track && UControlUtils::HasWindow(mGreyScaleCheck))
        UWindowsUtils::SetCheck(mGreyScaleCheck, track->GetGreyScale());
}

void CAdvVideoOutputController::EnterGreyScale() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(mTrack);
    if (track && UControlUtils::HasWindow(mGreyScaleCheck))
        track->SetGreyScale(UWindowsUtils::GetCheck(mGreyScaleCheck));
}

void CAdvVideoOutputController::Refresh() {
    CAdvTrackOutputController::Refresh();
    ReflectGreyScale();
}

bool CAdvVideoOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == static_cast<CBroadcaster*>(mTrack) &&
        code == CVideoOutput2::kVideoOutputGreyScaleChanged) {
        // A full refresh and not just the grey scale box, because ShowRemux above also depends on
        // this flag.
        Refresh();
        return true;
    }
    return CAdvTrackOutputController::Respond(code, sender, p1, p2);
}
