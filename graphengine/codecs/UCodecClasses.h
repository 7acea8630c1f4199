#pragma once

// The registration of the engine's descriptor classes.
class UCodecClasses {
public:
    // Registers every persisted descriptor, list and profile class (and the
    // data classes they build on). A module that only creates them by type
    // from a stored list calls it once at start-up, so their objects are linked.
    static bool Initialize();
};
