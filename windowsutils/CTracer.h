#pragma once

#include "windowsutils/CLibrary.h"

// The process's trace sink. Its output hook writes nothing in this system.
class CTracer : public CLibrary {
public:
    CTracer();
    ~CTracer() override;

    bool LoadLibraryA() override;

    static void Trace(const char* text);
    void DebugTrace(const char* text);

    static CTracer* sTracer;
};
