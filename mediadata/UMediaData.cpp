#include "mediadata/UMediaData.h"

#include "datacommon/UDataCommon.h"
#include "mediadata/C3dInfo2.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CAudioInfo2.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CImageFile2.h"
#include "mediadata/CImageInfo2.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CMediaStream.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/COutputType2.h"
#include "mediadata/CScreenSource2.h"
#include "mediadata/CSlideInfo2.h"
#include "mediadata/CSlideShow2.h"
#include "mediadata/CSnapshotOutput.h"
#include "mediadata/CTrackOutput.h"
#include "mediadata/CVideoInfo2.h"
#include "mediadata/CVideoOutput2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mediadata/CVideoTrack.h"
#include "mediadata/CWmOutput2.h"

bool UMediaData::Initialize() {
    // Each call refers to the class's object file, which registers it.
    bool editions = CCaptureSource2::Initialize();
    editions = CAudioSource2::Initialize() && editions;
    editions = CDvSource2::Initialize() && editions;
    editions = CVideoSource2::Initialize() && editions;
    editions = CScreenSource2::Initialize() && editions;
    editions = CLiveRecorder2::Initialize() && editions;
    editions = CScreenRecorder2::Initialize() && editions;
    editions = CVideoRecorder2::Initialize() && editions;
    editions = CVideoRecorder3d2::Initialize() && editions;
    editions = C3dInfo2::Initialize() && editions;
    editions = CAudioCdTrack2::Initialize() && editions;
    editions = CAudioCdReader2::Initialize() && editions;
    editions = CImageFile2::Initialize() && editions;
    editions = CSlideInfo2::Initialize() && editions;
    editions = CSlideShow2::Initialize() && editions;
    return UDataCommon::Initialize() && CAspectRatioInfo2::Initialize() && CAudioInfo2::Initialize() &&
           CImageInfo2::Initialize() && CVideoInfo2::Initialize() && CMediaTrack::Initialize() &&
           CAudioTrack::Initialize() && CSubtitleTrack::Initialize() && CVideoTrack::Initialize() &&
           COutputType2::Initialize() && CTrackOutput::Initialize() && CAudioOutput2::Initialize() &&
           CVideoOutput2::Initialize() && CWmOutput2::Initialize() && CRealOutput::Initialize() &&
           CSnapshotOutput::Initialize() && CMediaOutput2::Initialize() && CMediaInfo2::Initialize() &&
           CMediaStream::Initialize() && editions;
}
