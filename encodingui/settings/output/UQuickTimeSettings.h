#pragma once

#include "contracts/ESplitterType.h"

class CHandle;
class CPersistObject;
class CVideoOutput2;

// The movie services' own settings dialogs for an output, and the engine's
// memory of their results, so that the next output of the same kind starts
// from the user's last choice. Each routine does nothing (false) unless the
// engine has loaded the movie services.
class UQuickTimeSettings {
public:
    // An empty settings blob of the track takes the one remembered for its
    // codec; with prompt, a confirmed compressor dialog is remembered.
    static void ApplyQuickTimeVideoSettings(ESplitterType type, CVideoOutput2* track, bool prompt);
    // True when the user confirmed the compressor dialog.
    static bool PromptQuickTimeVideoCodec(ESplitterType type, CVideoOutput2* track);
    // The export dialog on the preset that fits the output (a media output),
    // a new preset made for it when none does. True when confirmed.
    static bool ConfigureQuickTimeExport(CPersistObject* output);
    // The export dialog of the output's format on the blob; the blob takes
    // the dialog's settings when confirmed, and is untouched otherwise.
    static bool ShowQuickTimeExportDialog(CPersistObject* output, CHandle& settings);

    // The engine's switch is on and its codec tables are loaded.
    static bool IsQuickTimeLoaded();
};
