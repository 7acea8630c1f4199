/*
 * Passes an output unless it wants both video and audio, skip is false and its audio carries the
 * refused compressor's name, which raises a message box.
 */
#include "encodingui/conversion/lists/UMediaValidator.h"

#include "mediadata/CMediaOutput2.h"

#include <afxwin.h>

bool UMediaValidator::Validate(CMediaOutput2& output, bool skip) {
    if (!output.GetWantsVideo() || !output.GetWantsAudio() || skip)
        return true;
    return ValidateMp3(output);
}

bool UMediaValidator::ValidateMp3(CMediaOutput2& output) {
    if (output.GetAudioOutput().GetDisplayName() != kAcmMp3Name)
        return true;
    AfxMessageBox(kAcmMp3Text, MB_OK);
    return false;
}
