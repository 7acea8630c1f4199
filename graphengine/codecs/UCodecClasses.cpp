/*
 * Folds the start-up registration of the persisted codec, device and profile classes into one
 * chained call with a single yes-or-no result.
 */
#include "graphengine/codecs/UCodecClasses.h"

#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/CAudioCodecInfo.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CMediaProfile.h"
#include "graphengine/codecs/CTvCodecOption.h"
#include "graphengine/codecs/CVideoCodecInfo.h"
#include "graphengine/codecs/CWmProfilesInfo.h"

// The && chain runs left to right and stops at the first class that answers false, so the classes
// after it are not reached and the result is false. UDataCommon goes first because the descriptors
// build on its data classes. A new persisted class needs its own link here, or a module that
// creates it purely by type may not have it linked.
bool UCodecClasses::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return UDataCommon::Initialize() && CDxDeviceInfo::Initialize() && CCodecInfo::Initialize() &&
           CMuxInfo::Initialize() && CVideoCodecSize::Initialize() && CVideoCodecInfo::Initialize() &&
           CAudioCodecBitsPerSample::Initialize() && CAudioCodecChannel::Initialize() &&
           CAudioCodecSampleRate::Initialize() && CAudioCodecInfo::Initialize() &&
           CMediaProfile::Initialize() && CCaptureDevice2::Initialize() &&
           CVideoCaptureFrameRate2::Initialize() && CVideoCaptureSize2::Initialize() &&
           CVideoCaptureDevice2::Initialize() && CAudioCaptureConnector2::Initialize() &&
           CAudioCaptureDevice2::Initialize() && CCodecsInfo::Initialize() &&
           CVideoCodecsInfo::Initialize() && CAudioCodecsInfo::Initialize() && CDevicesInfo::Initialize() &&
           CVideoDevicesInfo::Initialize() && CAudioDevicesInfo::Initialize() &&
           CTvCodecOption::Initialize() && CWmProfileVersion::Initialize() && CWmProfilesInfo::Initialize();
}
