#pragma once

#include <windows.h>

class CPersistObject;
class CVideoOutput2;
class CAudioOutput2;
class CWmOutput2;
class CRealOutput;

// The output settings as the controllers reach them. The data model and the
// engine each define the output-type enumeration, so no source file can see
// CMediaOutput2 and the codec descriptors at once: controllers that need both
// reach the output through these. Every accessor takes the bound object of a
// controller that accepts 'mdo2' and answers 0, false or null for null.
class UOutputAccess {
public:
    static LONG GetSplitterType(CPersistObject* output);
    static LONG GetTvType(CPersistObject* output);
    static bool SetTvType(CPersistObject* output, LONG tv);
    static bool GetWantsVideo(CPersistObject* output);
    static bool GetWantsAudio(CPersistObject* output);
    static CVideoOutput2* GetVideoOutput(CPersistObject* output);
    static CAudioOutput2* GetAudioOutput(CPersistObject* output);
    static CWmOutput2* GetWmOutput(CPersistObject* output);
    static CRealOutput* GetRealOutput(CPersistObject* output);
};
