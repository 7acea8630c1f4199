#pragma once

// What the media data classes share: their registration.
class UMediaData {
public:
    // Registers every persisted class of the library (and those of the data
    // classes it builds on). A module that only creates these classes by type
    // from a stored list calls it once, so that their objects are linked.
    static bool Initialize();
};
