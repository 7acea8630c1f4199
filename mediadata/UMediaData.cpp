#include "mediadata/UMediaData.h"

#include "datacommon/UDataCommon.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CAudioInfo2.h"
#include "mediadata/CImageInfo2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CMediaStream.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/COutputType2.h"
#include "mediadata/CSnapshotOutput.h"
#include "mediadata/CTrackOutput.h"
#include "mediadata/CVideoInfo2.h"
#include "mediadata/CVideoOutput2.h"
#include "mediadata/CVideoTrack.h"
#include "mediadata/CWmOutput2.h"

bool UMediaData::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return UDataCommon::Initialize() && CAspectRatioInfo2::Initialize() && CAudioInfo2::Initialize() &&
           CImageInfo2::Initialize() && CVideoInfo2::Initialize() && CMediaTrack::Initialize() &&
           CAudioTrack::Initialize() && CSubtitleTrack::Initialize() && CVideoTrack::Initialize() &&
           COutputType2::Initialize() && CTrackOutput::Initialize() && CAudioOutput2::Initialize() &&
           CVideoOutput2::Initialize() && CWmOutput2::Initialize() && CRealOutput::Initialize() &&
           CSnapshotOutput::Initialize() && CMediaOutput2::Initialize() && CMediaInfo2::Initialize() &&
           CMediaStream::Initialize();
}
