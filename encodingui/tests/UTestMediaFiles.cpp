/*
 * Fills a media file from plain values for tests, with at most one video and one audio track, each
 * left out when its description is null.
 */
#include "encodingui/tests/UTestMediaFiles.h"

void UTestMediaFiles::Fill(CMediaFile2& file, const char* path, double seconds, const STestVideo* video,
                           const STestAudio* audio) {
    file.GetFilePath().SetFilePath(path);
    file.SetDuration(seconds);
    CSliceDuration2* slice = file.GetSlice();
    // The maximum is raised before the end, so the end is already within it when set.
    slice->SetMax(seconds);
    slice->SetEnd(seconds);
    if (video) {
        CVideoTrack* track = new CVideoTrack;
        track->GetVideoInfo().SetWidth(video->width);
        track->GetVideoInfo().SetHeight(video->height);
        track->GetVideoInfo().SetFrameRate(video->frameRate);
        // Original and input aspect start out equal.
        track->GetAspectRatio().SetOriginal(video->aspect);
        track->GetAspectRatio().SetInput(video->aspect);
        file.AddVideoTrack(track);
    }
    if (audio) {
        CAudioTrack* track = new CAudioTrack;
        track->GetAudioInfo().SetSampleRate(audio->sampleRate);
        track->GetAudioInfo().SetChannel(audio->channels);
        track->GetAudioInfo().SetBitsPerSample(audio->bits);
        file.AddAudioTrack(track);
    }
}
