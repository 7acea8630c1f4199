/*
 * Turns the results held by a file check into the source filters, duration and tracks of a media
 * file. ApplyMediaFile sets the path first, then the format if one was found, and then adds a
 * track for each stream whose settings can be read. Tracks are only added here; none already in
 * the file is removed.
 */
#include "encodingui/conversion/lists/UApplyMediaFile.h"

#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/admin/UMediaFileInfo.h"
#include "mediadata/CMediaFile2.h"

namespace {

void ApplyVideoTracks(CMediaFile2* file, CFileCheckAdministrator2* administrator) {
    int count = UMediaFileInfo::GetVideoTrackCount(administrator);
    for (int i = 0; i < count; ++i) {
        GUID subtype = GUID_NULL, decoder = GUID_NULL, decoder2 = GUID_NULL;
        ULONG fourcc = 0;
        bool uncompressed = false;
        unsigned short width = 0, height = 0;
        double frameRate = 0, aspect = 0;
        // A stream whose settings cannot be read is skipped, so track numbers can differ from
        // stream numbers: of three streams with the second unreadable, the third becomes the
        // second track.
        if (!UMediaFileInfo::GetVideoTrackSettings(administrator, i, subtype, fourcc, uncompressed, decoder,
                                                   decoder2, width, height, frameRate, aspect))
            continue;
        CVideoTrack* track = new CVideoTrack;
        track->SetSubtype(subtype);
        track->SetFourcc(fourcc);
        track->SetUncompressed(uncompressed);
        track->SetDecoder(decoder);
        track->SetDecoder2(decoder2);
        track->GetVideoInfo().SetWidth(width);
        track->GetVideoInfo().SetHeight(height);
        track->GetVideoInfo().SetFrameRate(frameRate);
        // All three ratios start equal, so CQuilloVideoController shows no reset button until the
        // input ratio is changed.
        track->GetAspectRatio().SetOriginal(aspect);
        track->GetAspectRatio().SetInput(aspect);
        track->GetAspectRatio().SetOutput(aspect);
        file->AddVideoTrack(track);
    }
}

void ApplyAudioTracks(CMediaFile2* file, CFileCheckAdministrator2* administrator) {
    int count = UMediaFileInfo::GetAudioTrackCount(administrator);
    for (int i = 0; i < count; ++i) {
        GUID subtype = GUID_NULL, decoder = GUID_NULL, decoder2 = GUID_NULL;
        ULONG fourcc = 0, sampleRate = 0;
        bool uncompressed = false;
        unsigned short channels = 0, bits = 0;
        if (!UMediaFileInfo::GetAudioTrackSettings(administrator, i, subtype, fourcc, uncompressed, decoder,
                                                   decoder2, sampleRate, channels, bits))
            continue;
        CAudioTrack* track = new CAudioTrack;
        track->SetSubtype(subtype);
        track->SetFourcc(fourcc);
        track->SetUncompressed(uncompressed);
        track->SetDecoder(decoder);
        track->SetDecoder2(decoder2);
        track->GetAudioInfo().SetSampleRate(sampleRate);
        track->GetAudioInfo().SetChannel(channels);
        track->GetAudioInfo().SetBitsPerSample(bits);
        file->AddAudioTrack(track);
    }
}

} // namespace

void UApplyMediaFile::ApplyMediaFile(CMediaFile2* file, CFileCheckAdministrator2* administrator) {
    if (!file || !administrator)
        return;
    file->GetFilePath().SetFilePath(administrator->GetFilePath());

    GUID source = GUID_NULL;
    // GetFileFormat fills exactly four splitters, so kSplitterCount has to stay four: with a
    // smaller value this initializer would not compile, and with a larger one the extra entries
    // would stay zero.
    GUID splitters[CMediaFile2::kSplitterCount] = {GUID_NULL, GUID_NULL, GUID_NULL, GUID_NULL};
    bool chain = false;
    double duration = 0;
    // When no format is found, the source, splitters and duration are left as they were, but the
    // path is already set and the tracks are still applied.
    if (UMediaFileInfo::GetFileFormat(administrator, source, splitters[0], splitters[1], splitters[2],
                                      splitters[3], chain, duration)) {
        file->SetFileSourceId(source);
        for (int i = 0; i < CMediaFile2::kSplitterCount; ++i)
            file->SetSplitterId(splitters[i], i);
        file->SetChainSplitter(chain);
        // The whole-file slice is made from the duration, so that comes first.
        file->SetDuration(duration);
        if (CSliceDuration2* slice = file->GetSlice()) {
            slice->SetMax(duration);
            slice->SetDuration(duration);
        }
    }
    ApplyVideoTracks(file, administrator);
    ApplyAudioTracks(file, administrator);
    // A subtitle track takes no settings from the check; only the number of streams matters.
    int subtitles = UMediaFileInfo::GetSubtitleTrackCount(administrator);
    for (int i = 0; i < subtitles; ++i)
        file->AddSubtitleTrack(new CSubtitleTrack);
}
