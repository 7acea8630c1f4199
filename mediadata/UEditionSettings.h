#pragma once

#include "mediadata/CMediaOutput2.h"

// The output settings that several editions fix in their documents.
class UEditionSettings {
public:
    // Sound only: audio wanted, video not.
    static void ApplyAudioSet(CMediaOutput2& output);
    // A camera recording: video wanted, both tracks encoded with the
    // recording's own size and frame rate.
    static void ApplyCameraSet(CMediaOutput2& output);
};
