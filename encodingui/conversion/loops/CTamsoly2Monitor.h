#pragma once

class CTamsolyData;

// Chooses the sound file a Tamsoly document writes: an MPEG-1 system file
// becomes WAV, any other input MP3, next to the input under its name.
class CTamsoly2Monitor {
public:
    static constexpr const char* kMpeg1SplitterId = "336475D0-942A-11CE-A870-00AA002FEAB5";

    // The output path never becomes the input's own: an input that would be
    // written over while it is read keeps the output path it had.
    void Update(CTamsolyData& data);
};
