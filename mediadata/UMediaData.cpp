/*
 * Holds what the media data classes need in common: registration of the persisted classes, a
 * filter for loaded lists and a validation in two steps. Registration comes first, because a
 * stored list creates its items from their type codes. After such a list is loaded, its owner can
 * have the items of other types removed before it uses them. The functions keep no state of their
 * own; they work on the class statics or on the objects passed in.
 */
#include "mediadata/UMediaData.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/UDataCommon.h"
#include "mediadata/C3dInfo2.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CAudioInfo2.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CConversionList.h"
#include "mediadata/CEskavelData.h"
#include "mediadata/CFerroltData.h"
#include "mediadata/CHarnixData.h"
#include "mediadata/CImageFile2.h"
#include "mediadata/CImageInfo2.h"
#include "mediadata/CJaskelData.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaConversionData.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaList2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CMediaStream.h"
#include "mediadata/CMediaTagInfo.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CMediaWriter2.h"
#include "mediadata/CNubrinData.h"
#include "mediadata/COrbistData.h"
#include "mediadata/COstrainData.h"
#include "mediadata/COutputType2.h"
#include "mediadata/CPellidorData.h"
#include "mediadata/CPlimsaData.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CQuilloVideoData.h"
#include "mediadata/CSabrelData.h"
#include "mediadata/CSaveDir2.h"
#include "mediadata/CSaveFile2.h"
#include "mediadata/CScreenSource2.h"
#include "mediadata/CSliceDuration2.h"
#include "mediadata/CSlideInfo2.h"
#include "mediadata/CSlideShow2.h"
#include "mediadata/CSnapshotOutput.h"
#include "mediadata/CTamsolyData.h"
#include "mediadata/CTovrikData.h"
#include "mediadata/CTrackOutput.h"
#include "mediadata/CVideoInfo2.h"
#include "mediadata/CVideoOutput2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mediadata/CVideoTrack.h"
#include "mediadata/CWendralData.h"
#include "mediadata/CWmOutput2.h"
#include "mediadata/CiPodConversion.h"

// The results are gathered with &=, which, unlike &&, still makes the call when ok is already
// false. If CAudioInfo2 failed, CImageInfo2 and the rest would still register, and the function
// would return false at the end. A new persisted class needs its line here, or a module that knows
// it just by its stored type code may not have it linked.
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
    ok &= CSliceDuration2::Initialize();
    ok &= CMediaFile2::Initialize();
    ok &= CMediaList2::Initialize();
    ok &= CSaveFile2::Initialize();
    ok &= CSaveDir2::Initialize();
    ok &= CMediaWriter2::Initialize();
    ok &= CDvWriter2::Initialize();
    ok &= CMediaBatch2::Initialize();
    ok &= CFileBatch2::Initialize();
    ok &= CConversionList::Initialize();
    ok &= CConversionBatch::Initialize();
    ok &= CMediaConversionData::Initialize();
    ok &= CMediaTagInfo::Initialize();
    ok &= CiPodConversion::Initialize();
    ok &= CPspConversion::Initialize();
    ok &= CQuilloVideoData::Initialize();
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
    ok &= CPlimsaData::Initialize();
    ok &= CTovrikData::Initialize();
    ok &= CWendralData::Initialize();
    ok &= COrbistData::Initialize();
    ok &= CJaskelData::Initialize();
    ok &= CNubrinData::Initialize();
    ok &= CFerroltData::Initialize();
    ok &= CSabrelData::Initialize();
    ok &= COstrainData::Initialize();
    ok &= CPellidorData::Initialize();
    ok &= CHarnixData::Initialize();
    ok &= CTamsolyData::Initialize();
    ok &= CEskavelData::Initialize();
    return ok;
}

// Uses IsInstanceOf, so items of derived types stay. For a list of track, file, track and the
// track's type, the file at index 1 goes, the two tracks stay and the result is 1.
int UMediaData::DropForeignItems(CPersistList& list, LONG type) {
    int dropped = 0;
    // Runs from the end because a removal moves the later items down by one. Going down, the
    // indexes still to be visited are not affected; going up, the item after a removed one would
    // be skipped.
    for (int i = list.GetItemCount() - 1; i >= 0; --i) {
        CPersistObject* item = list.GetAt(i);
        // An empty entry is left in place and not counted, as it has no type to ask for.
        if (item && !item->IsInstanceOf(type)) {
            // Removing comes before deleting, so the list never holds a pointer to a deleted item.
            // Remove just takes the item out; freeing it is left to this loop.
            list.Remove(item);
            delete item;
            ++dropped;
        }
    }
    return dropped;
}

// A null result means valid, a text is the message to show. The owner's failure ends the check, so
// the member is neither asked nor notified in that case, and the caller gets one message at a
// time.
const char* UMediaData::ValidateWithMember(CPersistObject& owner, CPersistObject& member) {
    if (const char* text = owner.Validate(true))
        return text;
    return member.Validate(true);
}
