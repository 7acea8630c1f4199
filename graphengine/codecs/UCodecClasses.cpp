#include "graphengine/UCodecClasses.h"

#include "datacommon/UDataCommon.h"
#include "graphengine/CAudioCodecInfo.h"
#include "graphengine/CCodecsInfo.h"
#include "graphengine/CDevicesInfo.h"
#include "graphengine/CMediaProfile.h"
#include "graphengine/CTvCodecOption.h"
#include "graphengine/CVideoCodecInfo.h"
#include "graphengine/CWmProfilesInfo.h"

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
