#pragma once

#include "ffmpegbridge/ffMpegBridge.h"
#include "windowsutils/CLibrary.h"

// Loads ffmpegbridge.dll on first use and resolves its functions by name.
// The functions ff_... declared by the bridge's header are defined here as
// forwarders over the process's current loader: without a bridge they do
// nothing and answer a null pointer, a negative error code or zero.
//
// Each export filter embeds one loader. The oldest live loader is the
// current one; when it goes, the next one takes over, and holds the bridge
// before the old one frees it, so other filters keep working.
class CffMpegBridgeLoader : public CLibrary {
public:
    enum {
#define QV_FF_INDEX(result, name, params, args, missing) k_##name,
        QV_FF_BRIDGE_FUNCTIONS(QV_FF_INDEX) QV_FF_ADAPTED_FUNCTIONS(QV_FF_INDEX)
#undef QV_FF_INDEX
            kFunctionCount
    };

    static const char* const kLibraryName;
    static const char* const kLocationSection;
    static const char* const kLocationKey;
    static const char* const kCompany;
    static const char* const kApplication;

    CffMpegBridgeLoader();
    ~CffMpegBridgeLoader() override;

    // Loads the bridge once; true only when every function resolved.
    bool LoadLibraryA() override;

    // The bridge's path for a folder text: the bare file name for an empty
    // folder; empty when the path would not fit.
    static void MakeLibraryPath(const char* folder, char* path);
    static CffMpegBridgeLoader* GetCurrent();
    // The function of the current loader, loading the bridge first; null
    // without a loader or a bridge.
    static FARPROC Resolve(int index);

private:
    FARPROC mFunctions[kFunctionCount];
};
