#pragma once

class CMediaOutput2;

// Refuses the system's MPEG Layer-3 compressor for video conversions: it
// stops them early.
class UMediaValidator {
public:
    static constexpr const char* kAcmMp3Name = "MPEG Layer-3";
    static constexpr const char* kAcmMp3Text = "Audio compressor \"MPEG Layer-3\" does not work well in "
                                               "video conversion. It may cause the conversion to "
                                               "stop early.\r\n\r\nPlease use \"Lame_enc.dll\" for MP3 "
                                               "audio. Select \"Download | Lame_enc.dll\" menu "
                                               "item to download Lame_enc.dll.";

    static bool Validate(CMediaOutput2& output, bool skip);
    // Tells the user and answers false for that compressor.
    static bool ValidateMp3(CMediaOutput2& output);
};
