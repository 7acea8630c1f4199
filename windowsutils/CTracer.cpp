/*
 * A tracer registers itself when none is registered, and its destructor clears that; Trace
 * forwards text to the registered one.
 */
#include "windowsutils/CTracer.h"

CTracer* CTracer::sTracer = nullptr;

CTracer::CTracer() {
    if (!sTracer)
        sTracer = this;
}

CTracer::~CTracer() {
    if (sTracer == this)
        sTracer = nullptr;
}

bool CTracer::LoadLibraryA() { return false; }

void CTracer::Trace(const char* text) {
    CTracer* tracer = sTracer;
    if (tracer)
        tracer->DebugTrace(text);
}

void CTracer::DebugTrace(const char*) {}
