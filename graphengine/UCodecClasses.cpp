/*
 * Runs the Initialize step of the data layer first and then those of the codec, multiplexer and
 * profile classes, stopping at the first that returns false; true therefore means that all of them
 * succeeded.
 */
#include "graphengine/UCodecClasses.h"

#include "datacommon/UDataCommon.h"
#include "graphengine/CAudioCodecInfo.h"
#include "graphengine/CMediaProfile.h"
#include "graphengine/CVideoCodecInfo.h"

bool UCodecClasses::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return UDataCommon::Initialize() && CDxDeviceInfo::Initialize() && CCodecInfo::Initialize() &&
           CMuxInfo::Initialize() && CVideoCodecSize::Initialize() && CVideoCodecInfo::Initialize() &&
           CAudioCodecBitsPerSample::Initialize() && CAudioCodecChannel::Initialize() &&
           CAudioCodecSampleRate::Initialize() && CAudioCodecInfo::Initialize() && CMediaProfile::Initialize();
}
