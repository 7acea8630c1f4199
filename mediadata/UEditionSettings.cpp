/*
 * Applies fixed groups of switches to an output through its setters.
 */
#include "mediadata/UEditionSettings.h"

void UEditionSettings::ApplyAudioSet(CMediaOutput2& output) {
    output.SetWantsAudio(true);
    output.SetWantsVideo(false);
}

// Makes no call about whether audio is wanted: the audio settings are fixed here, but the choice
// itself remains with the caller.
void UEditionSettings::ApplyCameraSet(CMediaOutput2& output) {
    output.SetWantsVideo(true);
    CAudioOutput2& audio = output.GetAudioOutput();
    audio.SetRemux(false);
    audio.SetAutoSettings(false);
    CVideoOutput2& video = output.GetVideoOutput();
    video.SetRemux(false);
    video.SetGreyScale(false);
    video.SetKeepFrameRate(true);
    video.SetKeepSize(true);
    video.SetRegulateTimecode(false);
}
