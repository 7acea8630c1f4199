#pragma once

// The start-up of the engine's persisted registries. They need the meta
// classes, the folders and the storages, so they are made by an explicit call
// from the application's start-up, never while the library loads.
class UEngineRegistries {
public:
    // Registers every persisted class of the registries and settings (and of
    // the data classes they build on), so that their lists load by type.
    static bool Initialize();
    // Initialize, then the process-wide file-type registry and the video and
    // audio decoder preferences: each loaded from its file and completed with
    // the built-ins. What exists already is kept.
    static bool StartUp();
    // Saves and destroys what StartUp made.
    static void ShutDown();
};
