/*
 * Reaches the parts of a CMediaOutput2 through a plain CPersistObject pointer. Each accessor first
 * passes the object through AsOutput, then forwards to the output's own method or returns a
 * neutral value. Enumerations cross this border as LONG, so callers need no definition of them.
 */
#include "encodingui/UOutputAccess.h"

#include "mediadata/CMediaOutput2.h"

namespace {

// The type check has to precede the static_cast, which verifies nothing itself; an object of
// another type is thus treated like null.
CMediaOutput2* AsOutput(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaOutput2::kMediaOutputType))
        return nullptr;
    return static_cast<CMediaOutput2*>(object);
}

} // namespace

LONG UOutputAccess::GetSplitterType(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? static_cast<LONG>(o->GetSplitterType()) : 0;
}

LONG UOutputAccess::GetTvType(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? static_cast<LONG>(o->GetTvType()) : 0;
}

// False means either that there was no output or that the output's own SetTvType returned false.
bool UOutputAccess::SetTvType(CPersistObject* output, LONG tv) {
    CMediaOutput2* o = AsOutput(output);
    return o ? o->SetTvType(static_cast<CMediaOutput2::ETvType>(tv)) : false;
}

bool UOutputAccess::GetWantsVideo(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? o->GetWantsVideo() : false;
}

bool UOutputAccess::GetWantsAudio(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? o->GetWantsAudio() : false;
}

// The pointer refers to an object the output hands out by reference, so the caller must not delete
// it.
CVideoOutput2* UOutputAccess::GetVideoOutput(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? &o->GetVideoOutput() : nullptr;
}

CAudioOutput2* UOutputAccess::GetAudioOutput(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? &o->GetAudioOutput() : nullptr;
}

CWmOutput2* UOutputAccess::GetWmOutput(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? &o->GetWmOutput() : nullptr;
}

CRealOutput* UOutputAccess::GetRealOutput(CPersistObject* output) {
    CMediaOutput2* o = AsOutput(output);
    return o ? &o->GetRealOutput() : nullptr;
}
