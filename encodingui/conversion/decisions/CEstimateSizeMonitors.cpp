/*
 * Recalculates the estimated sizes of a batch's files when the output settings change or a file is
 * added. SetFileBatch attaches the monitor to the batch's output and file list, and the setters
 * below it pass the attachment down from the output to its audio, video and Windows Media parts.
 * Messages then arrive in Respond, which either runs Update over the whole list or UpdateFile for
 * the one new item. The watched objects are held as plain pointers and are not owned, so
 * ListenToMessage has to drop those that die.
 */
#include "encodingui/conversion/decisions/CEstimateSizeMonitors.h"

#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"

CMediaBatchEstimateSizeMonitor::CMediaBatchEstimateSizeMonitor()
    : mMediaOutput(nullptr), mAudioOutput(nullptr), mAudioInfo(nullptr), mVideoOutput(nullptr),
      mVideoInfo(nullptr), mWmOutput(nullptr), mFileList(nullptr) {}

// The base is default-built, not copied, and the fields start at null because Relisten is given
// each field's old value. CopyFrom then makes this object's own registrations.
CMediaBatchEstimateSizeMonitor::CMediaBatchEstimateSizeMonitor(const CMediaBatchEstimateSizeMonitor& other)
    : CListener(), mMediaOutput(nullptr), mAudioOutput(nullptr), mAudioInfo(nullptr), mVideoOutput(nullptr),
      mVideoInfo(nullptr), mWmOutput(nullptr), mFileList(nullptr) {
    CopyFrom(other);
}

CMediaBatchEstimateSizeMonitor&
CMediaBatchEstimateSizeMonitor::operator=(const CMediaBatchEstimateSizeMonitor& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CMediaBatchEstimateSizeMonitor::~CMediaBatchEstimateSizeMonitor() { ReleaseAll(); }

// A copy listens to what the original watches, so it is told of changes too.
void CMediaBatchEstimateSizeMonitor::CopyFrom(const CMediaBatchEstimateSizeMonitor& other) {
    UListenerUtils::Relisten(this, mMediaOutput, other.mMediaOutput);
    UListenerUtils::Relisten(this, mAudioOutput, other.mAudioOutput);
    UListenerUtils::Relisten(this, mAudioInfo, other.mAudioInfo);
    UListenerUtils::Relisten(this, mVideoOutput, other.mVideoOutput);
    UListenerUtils::Relisten(this, mVideoInfo, other.mVideoInfo);
    UListenerUtils::Relisten(this, mWmOutput, other.mWmOutput);
    UListenerUtils::Relisten(this, mFileList, other.mFileList);
}

// Each field is released by itself: SetMediaOutput(nullptr) would not reach the file list, and it
// returns early when Relisten reports false.
void CMediaBatchEstimateSizeMonitor::ReleaseAll() {
    UListenerUtils::Relisten(this, mMediaOutput, static_cast<CMediaOutput2*>(nullptr));
    UListenerUtils::Relisten(this, mAudioOutput, static_cast<CAudioOutput2*>(nullptr));
    UListenerUtils::Relisten(this, mAudioInfo, static_cast<CAudioInfo2*>(nullptr));
    UListenerUtils::Relisten(this, mVideoOutput, static_cast<CVideoOutput2*>(nullptr));
    UListenerUtils::Relisten(this, mVideoInfo, static_cast<CVideoInfo2*>(nullptr));
    UListenerUtils::Relisten(this, mWmOutput, static_cast<CWmOutput2*>(nullptr));
    UListenerUtils::Relisten(this, mFileList, static_cast<CPersistList*>(nullptr));
}

bool CMediaBatchEstimateSizeMonitor::ListenToMessage(LONG message, void* p, void* q) {
    // Here p is the dying broadcaster. It is offered to all seven fields, since the message does
    // not say which of them holds it, and the base class still gets the message afterwards.
    if (message == kMessageBroadcasterDied) {
        UListenerUtils::Forget(mMediaOutput, p);
        UListenerUtils::Forget(mAudioOutput, p);
        UListenerUtils::Forget(mAudioInfo, p);
        UListenerUtils::Forget(mVideoOutput, p);
        UListenerUtils::Forget(mVideoInfo, p);
        UListenerUtils::Forget(mWmOutput, p);
        UListenerUtils::Forget(mFileList, p);
    }
    return CListener::ListenToMessage(message, p, q);
}

// The parts belong to the output, so they are re-pointed together with it. A null output passes
// null down the chain, for example through SetAudioOutput to SetAudioInfo, and so detaches the
// parts as well.
void CMediaBatchEstimateSizeMonitor::SetMediaOutput(CMediaOutput2* output) {
    if (!UListenerUtils::Relisten(this, mMediaOutput, output))
        return;
    SetAudioOutput(output ? &output->GetAudioOutput() : nullptr);
    SetVideoOutput(output ? &output->GetVideoOutput() : nullptr);
    SetWmOutput(output ? &output->GetWmOutput() : nullptr);
}

void CMediaBatchEstimateSizeMonitor::SetAudioOutput(CAudioOutput2* output) {
    if (UListenerUtils::Relisten(this, mAudioOutput, output))
        SetAudioInfo(output ? &output->GetAudioInfo() : nullptr);
}

void CMediaBatchEstimateSizeMonitor::SetAudioInfo(CAudioInfo2* info) {
    UListenerUtils::Relisten(this, mAudioInfo, info);
}

void CMediaBatchEstimateSizeMonitor::SetVideoOutput(CVideoOutput2* output) {
    if (UListenerUtils::Relisten(this, mVideoOutput, output))
        SetVideoInfo(output ? &output->GetVideoInfo() : nullptr);
}

void CMediaBatchEstimateSizeMonitor::SetVideoInfo(CVideoInfo2* info) {
    UListenerUtils::Relisten(this, mVideoInfo, info);
}

void CMediaBatchEstimateSizeMonitor::SetWmOutput(CWmOutput2* output) {
    UListenerUtils::Relisten(this, mWmOutput, output);
}

void CMediaBatchEstimateSizeMonitor::SetFileList(CPersistList* files) {
    UListenerUtils::Relisten(this, mFileList, files);
}

void CMediaBatchEstimateSizeMonitor::Update() {
    if (!mFileList)
        return;
    // The rate is asked for once without a file and shared by the whole list; when it is 0,
    // UpdateFile asks again for each file.
    ULONG bitrate = UEstimateSize::GetBitrate(nullptr, mMediaOutput);
    for (int i = 0; i < mFileList->GetItemCount(); ++i) {
        CPersistObject* item = mFileList->GetAt(i);
        if (item && item->IsInstanceOf(CMediaFile2::kMediaFileType))
            UpdateFile(static_cast<CMediaFile2*>(item), bitrate);
    }
}

void CMediaBatchEstimateSizeMonitor::UpdateFile(CMediaFile2* file, ULONG bitrate) {
    if (!file)
        return;
    // A rate of 0 means that the settings alone gave no answer. With audio-only output on
    // automatic settings, for instance, the rate depends on the file's selected track, so the
    // query is repeated with the file. If it is still 0, as with no media output, the stored size
    // becomes 0.
    if (bitrate == 0)
        bitrate = UEstimateSize::GetBitrate(file, mMediaOutput);
    // For example, 200 s at 1128000 gives 28200.
    file->SetEstimatedSize(UEstimateSize::ToKilobytes(file->GetConversionDuration(), bitrate));
}

bool CMediaBatchEstimateSizeMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case 'aif3':
    case 'aif4':
    case 'aif5':
    case 'aop3':
    case 'iing':
    case 'iinh':
    case 'mdo3':
    case 'mdo4':
    case 'out2':
    case 'tkop':
    case 'tkoq':
    case 'tkos':
    case 'tkot':
    case 'vif5':
    case 'vop3':
    case 'vop4':
    case 'wmce':
        // The sender and parameters are not looked at: any of these codes recalculates every media
        // file in the list.
        Update();
        return true;
    case CPersistList::kPersistListItemAdded: {
        // The added item comes in p1 and must have been sent as a CPersistObject pointer, because
        // the cast adjusts nothing. Only this file is calculated, as the settings behind the other
        // sizes have not changed. Items of another type are ignored but still count as handled.
        CPersistObject* item = reinterpret_cast<CPersistObject*>(p1);
        if (item && item->IsInstanceOf(CMediaFile2::kMediaFileType))
            UpdateFile(static_cast<CMediaFile2*>(item), UEstimateSize::GetBitrate(nullptr, mMediaOutput));
        return true;
    }
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}

// A null batch detaches the monitor from both output and list. Neither setter calls Update, so
// attaching a batch does not by itself calculate the sizes of files already in it.
void CFileBatchEstimateSizeMonitor::SetFileBatch(CFileBatch2* batch) {
    SetMediaOutput(batch ? &batch->GetMediaOutput() : nullptr);
    SetFileList(batch ? &batch->GetMediaList().GetFiles() : nullptr);
}
