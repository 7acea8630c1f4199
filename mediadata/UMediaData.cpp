#include "mediadata/UMediaData.h"

#include "datacommon/UDataCommon.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CAudioInfo2.h"
#include "mediadata/CImageInfo2.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CVideoInfo2.h"
#include "mediadata/CVideoTrack.h"

bool UMediaData::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return UDataCommon::Initialize() && CAspectRatioInfo2::Initialize() && CAudioInfo2::Initialize() &&
           CImageInfo2::Initialize() && CVideoInfo2::Initialize() && CMediaTrack::Initialize() &&
           CAudioTrack::Initialize() && CSubtitleTrack::Initialize() && CVideoTrack::Initialize();
}
