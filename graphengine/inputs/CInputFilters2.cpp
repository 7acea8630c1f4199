/*
 * Provides the fixed sequence for building an input stage, with defaults that subclasses replace.
 * CreateAndConnect runs Create, which calls Prepare and then CreateSelf, and afterwards Connect;
 * the first step to fail ends the run. The default CreateSelf and Connect fail, so a subclass
 * using this sequence must override both, while the pin queries default to no pins.
 */
#include "graphengine/inputs/CInputFilters2.h"

CInputFilters2::CInputFilters2(CDirectShowGraph* graph) : mGraph(graph) {}

// The graph pointer is shared, not owned, and the error text starts empty.
CInputFilters2::CInputFilters2(const CInputFilters2& other) : mGraph(other.mGraph) {}

CInputFilters2& CInputFilters2::operator=(const CInputFilters2& other) {
    if (this != &other) {
        mGraph = other.mGraph;
        mErrorText.Empty();
    }
    return *this;
}

CInputFilters2::~CInputFilters2() {}

void CInputFilters2::SetFilePath(const char*) {}

// A failure releases nothing here, so filters already made stay until Release is called.
bool CInputFilters2::CreateAndConnect() {
    if (!Create()) {
        SetErrorText("Unable to create input filters.");
        return false;
    }
    if (!Connect()) {
        SetErrorText("Unable to connect input filters.");
        SetErrorText("Unable to create input filters.");
        return false;
    }
    ResetErrorText();
    return true;
}

bool CInputFilters2::Create() {
    if (!Prepare()) {
        SetErrorText("Error while preparing the input filters.");
        return false;
    }
    if (!CreateSelf()) {
        // Takes effect only if CreateSelf left no text of its own, so a more precise reason
        // survives.
        SetErrorText("Unable to create input filters.");
        return false;
    }
    return true;
}

bool CInputFilters2::Prepare() { return true; }

bool CInputFilters2::CreateSelf() { return false; }

void CInputFilters2::Release() {}

// The counts are virtual, so a subclass that overrides GetVideoPinCount gets a matching total.
int CInputFilters2::GetTotalVideoPinCount() {
    return GetVideoPinCount(kOutputProcessing) + GetVideoPinCount(kOutputRender) +
           GetVideoPinCount(kOutputNil);
}

int CInputFilters2::GetTotalAudioPinCount() {
    return GetAudioPinCount(kOutputProcessing) + GetAudioPinCount(kOutputRender) +
           GetAudioPinCount(kOutputNil);
}

int CInputFilters2::GetTotalSubtitlePinCount() { return 0; }

int CInputFilters2::GetTotalStreamPinCount() { return GetStreamPinCount(); }

int CInputFilters2::GetVideoPinCount(EOutputType) { return 0; }

CFilterPin* CInputFilters2::GetVideoPin(EOutputType, int) { return nullptr; }

int CInputFilters2::GetAudioPinCount(EOutputType) { return 0; }

CFilterPin* CInputFilters2::GetAudioPin(EOutputType, int) { return nullptr; }

int CInputFilters2::GetStreamPinCount() { return 0; }

CFilterPin* CInputFilters2::GetStreamPin(int) { return nullptr; }

CFilterPin* CInputFilters2::GetSubtitlePin(int) { return nullptr; }

bool CInputFilters2::Connect() { return false; }

void CInputFilters2::Disconnect() {}

// The first text wins: after "Unable to create file source.", a later "Unable to create input
// filters." is ignored until ResetErrorText. Null is ignored too.
void CInputFilters2::SetErrorText(const char* text) {
    if (mErrorText.IsEmpty() && text)
        mErrorText = text;
}
