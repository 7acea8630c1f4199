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
    // Each call refers to the class's object file, which registers it. One
    // class a line.
    bool ok = UDataCommon::Initialize();
    ok &= CAspectRatioInfo2::Initialize();
    ok &= CAudioInfo2::Initialize();
    ok &= CImageInfo2::Initialize();
    ok &= CVideoInfo2::Initialize();
    ok &= CMediaTrack::Initialize();
    ok &= CAudioTrack::Initialize();
    ok &= CSubtitleTrack::Initialize();
    ok &= CVideoTrack::Initialize();
    ok &= COutputType2::Initialize();
    ok &= CTrackOutput::Initialize();
    ok &= CAudioOutput2::Initialize();
    ok &= CVideoOutput2::Initialize();
    ok &= CWmOutput2::Initialize();
    ok &= CRealOutput::Initialize();
    ok &= CSnapshotOutput::Initialize();
    ok &= CMediaOutput2::Initialize();
    ok &= CMediaInfo2::Initialize();
    ok &= CMediaStream::Initialize();
    ok &= CCaptureSource2::Initialize();
    ok &= CAudioSource2::Initialize();
    ok &= CDvSource2::Initialize();
    ok &= CVideoSource2::Initialize();
    ok &= CScreenSource2::Initialize();
    ok &= CLiveRecorder2::Initialize();
    ok &= CScreenRecorder2::Initialize();
    ok &= CVideoRecorder2::Initialize();
    ok &= CVideoRecorder3d2::Initialize();
    ok &= C3dInfo2::Initialize();
    ok &= CAudioCdTrack2::Initialize();
    ok &= CAudioCdReader2::Initialize();
    ok &= CImageFile2::Initialize();
    ok &= CSlideInfo2::Initialize();
    ok &= CSlideShow2::Initialize();
    return ok;
}
