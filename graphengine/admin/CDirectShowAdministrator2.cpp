/*
 * Runs one job on a filter graph from creation to teardown. Create makes the graph and the input
 * chain, then Connect joins input, optional bridge and output stages, and finally attaches the
 * seeker and the video window. The output stages are chosen by the pins that the bridge, or else
 * the input, offers. Teardown goes the other way and ends with the graph, which the stages were
 * built on. Events of the graph arrive in ListenToMessage and leave as broadcasts, while the first
 * error text is kept for whoever reports the failure.
 */
#include "graphengine/admin/CDirectShowAdministrator2.h"

#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/COutputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"

#include <cstdio>

const char* const CDirectShowAdministrator2::kAbortText = "Unknown Error. Task aborted.";

namespace {

// The texts of a stage that could not be made and of one that did not connect.
struct SStageTexts {
    const char* create;
    const char* connect;
};

const SStageTexts kNilTexts = {"Unable to create NIL output.", "Unable to connect to NIL output."};
const SStageTexts kRenderTexts = {"Unable to create renderer.", "Unable to connect to renderer."};
const SStageTexts kProcessingTexts = {"Unable to create processing agencies.",
                                      "Unable to connect to processing agencies."};
const SStageTexts kStreamingTexts = {"Unable to create stream output.",
                                     "Unable to connect to stream output."};

// Takes the pointer by reference so that the member itself becomes null. A null member is skipped,
// which lets Release, Disconnect and the destructor run over the same members repeatedly.
template <typename T> void ReleaseMember(T*& member) {
    if (!member)
        return;
    member->Release();
    delete member;
    member = nullptr;
}

// Stream pins are not counted here; ConnectOutput asks for them separately.
bool HasPins(CInputFilters2* source, EOutputType kind) {
    return source->GetVideoPinCount(kind) > 0 || source->GetAudioPinCount(kind) > 0;
}

} // namespace

CDirectShowAdministrator2::CDirectShowAdministrator2()
    : mGraph(nullptr), mVideoWindow(nullptr), mInputFilters(nullptr), mBridgeFilters(nullptr),
      mNilOutputFilters(nullptr), mRenderOutputFilters(nullptr), mProcessingOutputFilters(nullptr),
      mStreamingOutputFilters(nullptr) {}

CDirectShowAdministrator2::CDirectShowAdministrator2(const CDirectShowAdministrator2& other)
    : CBroadcaster(other), CListener(other), mGraph(nullptr), mVideoWindow(other.mVideoWindow),
      mInputFilters(nullptr), mBridgeFilters(nullptr), mNilOutputFilters(nullptr),
      mRenderOutputFilters(nullptr), mProcessingOutputFilters(nullptr), mStreamingOutputFilters(nullptr),
      mErrorText(other.mErrorText) {}

CDirectShowAdministrator2& CDirectShowAdministrator2::operator=(const CDirectShowAdministrator2& other) {
    if (this != &other) {
        // What this one built is its own to tear down; nothing of the other's is taken.
        Release();
        mVideoWindow = other.mVideoWindow;
        mErrorText = other.mErrorText;
    }
    return *this;
}

CDirectShowAdministrator2::~CDirectShowAdministrator2() {
    // Derived parts are gone: only the base's own steps run here.
    CDirectShowAdministrator2::Release();
}

bool CDirectShowAdministrator2::Create() {
    // SetErrorText stores only into an empty text, so an old message would otherwise hide the
    // reason for this failure.
    mErrorText.Empty();
    Release();
    // Each step runs only if the one before it succeeded. The base's CreateInputFilters returns
    // false, so Create needs a derived class to succeed.
    if (CreateGraph() && CreateInputFilters() && Connect()) {
        Broadcast(kAdministratorCreated, this, nullptr);
        return true;
    }
    // Release leaves mErrorText alone, so the reason outlives the cleanup.
    Release();
    return false;
}

void CDirectShowAdministrator2::Release() {
    // The graph is halted and disconnected before anything is deleted. Outputs go before the
    // bridge and the input that feed them, and the graph goes last.
    Stop();
    Disconnect();
    ReleaseStreamingOutputFilters();
    ReleaseProcessingOutputFilters();
    ReleaseRenderOutputFilters();
    ReleaseNilOutputFilters();
    ReleaseBridgeFilters();
    ReleaseInputFilters();
    ReleaseGraph();
    // Sent on each call, even when nothing was built; a successful Create therefore sends this
    // message before kAdministratorCreated.
    Broadcast(kAdministratorReleased, this, nullptr);
}

bool CDirectShowAdministrator2::Connect() {
    if (!ConnectFilters())
        return false;
    if (mGraph) {
        // The seeker and the window are attached only once all filters are connected.
        mGraph->ConnectSeeker();
        mGraph->SetVideoWindow(mVideoWindow);
    }
    return true;
}

void CDirectShowAdministrator2::Disconnect() {
    Stop();
    if (mGraph)
        mGraph->DisconnectSeeker();
    DisconnectFilters();
}

bool CDirectShowAdministrator2::CreateGraph() {
    if (!mGraph)
        mGraph = new CDirectShowGraph();
    if (mGraph->Create()) {
        // From here on the graph's events reach ListenToMessage, until ReleaseGraph ends the
        // subscription.
        mGraph->AddListener(this);
        return true;
    }
    delete mGraph;
    mGraph = nullptr;
    return false;
}

bool CDirectShowAdministrator2::CreateInputFilters() { return false; }

// False means that the job has no bridge; ConnectBridge does not treat it as an error.
bool CDirectShowAdministrator2::CreateBridgeFilters() { return false; }

bool CDirectShowAdministrator2::CreateNilOutputFilters() {
    mNilOutputFilters = new CNilOutputFilters2(mGraph);
    return true;
}

bool CDirectShowAdministrator2::CreateRenderOutputFilters() {
    mRenderOutputFilters = new CRenderOutputFilters2(mGraph);
    return true;
}

// A source with processing pins needs an override: with this answer its stage is reported as not
// created.
bool CDirectShowAdministrator2::CreateProcessingOutputFilters() { return false; }

bool CDirectShowAdministrator2::CreateStreamingOutputFilters() {
    mStreamingOutputFilters = new CNilOutputFilters2(mGraph);
    // The nil output class also serves as the stream stage, told apart by its type, which is set
    // before the stage is connected.
    mStreamingOutputFilters->SetOutputType(kOutputStreaming);
    return true;
}

bool CDirectShowAdministrator2::ConnectFilters() {
    if (!mInputFilters) {
        DisconnectFilters();
        return false;
    }
    if (ConnectInput() && ConnectBridge() && ConnectOutput())
        return true;
    // The prompt comes before the teardown, so an override still finds the stages and the error
    // text in place.
    PromptConnectFailure();
    DisconnectFilters();
    return false;
}

bool CDirectShowAdministrator2::ConnectInput() {
    if (mInputFilters->CreateAndConnect())
        return true;
    // The input chain keeps its own text; it is copied here because callers read the
    // administrator's.
    SetErrorText(mInputFilters->GetErrorText());
    return false;
}

bool CDirectShowAdministrator2::ConnectBridge() {
    // Without a bridge the step counts as done, and ConnectOutput reads from the input directly.
    if (!CreateBridgeFilters() || !mBridgeFilters)
        return true;
    if (mBridgeFilters->Connect(mInputFilters))
        return true;
    SetErrorText("Unable to connect bridge filters.");
    return false;
}

bool CDirectShowAdministrator2::ConnectOutput() {
    // A bridge stands in for the input: the outputs connect to its pins, not to those behind it.
    CInputFilters2* source = mBridgeFilters ? static_cast<CInputFilters2*>(mBridgeFilters) : mInputFilters;
    if (!source)
        return false;
    // Each stage is made fresh; the step answers as the last stage attempted.
    bool result = false;
    // A source may have pins of several kinds, and each kind found gets its own stage. With no
    // pins at all the result stays false.
    if (HasPins(source, kOutputNil)) {
        ReleaseNilOutputFilters();
        bool made = CreateNilOutputFilters();
        result = ConnectStage(made, mNilOutputFilters, source, kNilTexts.create, kNilTexts.connect);
    }
    if (HasPins(source, kOutputRender)) {
        ReleaseRenderOutputFilters();
        bool made = CreateRenderOutputFilters();
        result = ConnectStage(made, mRenderOutputFilters, source, kRenderTexts.create, kRenderTexts.connect);
    }
    if (HasPins(source, kOutputProcessing)) {
        ReleaseProcessingOutputFilters();
        bool made = CreateProcessingOutputFilters();
        result = ConnectStage(made, mProcessingOutputFilters, source, kProcessingTexts.create,
                              kProcessingTexts.connect);
    }
    if (source->GetStreamPinCount() > 0) {
        ReleaseStreamingOutputFilters();
        bool made = CreateStreamingOutputFilters();
        result = ConnectStage(made, mStreamingOutputFilters, source, kStreamingTexts.create,
                              kStreamingTexts.connect);
    }
    return result;
}

bool CDirectShowAdministrator2::ConnectStage(bool made, COutputFilters2* stage, CInputFilters2* source,
                                             const char* createText, const char* connectText) {
    // The null test also catches an override that reports success without setting its member.
    if (!made || !stage) {
        SetErrorText(createText);
        return false;
    }
    if (!stage->Connect(source)) {
        SetErrorText(connectText);
        return false;
    }
    return true;
}

void CDirectShowAdministrator2::DisconnectFilters() {
    // The reverse of the connecting order, so no stage loses its source while still connected.
    DisconnectOutput();
    DisconnectBridge();
    DisconnectInput();
}

void CDirectShowAdministrator2::DisconnectOutput() {
    if (mStreamingOutputFilters) {
        mStreamingOutputFilters->Disconnect();
        ReleaseStreamingOutputFilters();
    }
    if (mProcessingOutputFilters) {
        mProcessingOutputFilters->Disconnect();
        ReleaseProcessingOutputFilters();
    }
    if (mRenderOutputFilters) {
        mRenderOutputFilters->Disconnect();
        ReleaseRenderOutputFilters();
    }
    if (mNilOutputFilters) {
        mNilOutputFilters->Disconnect();
        ReleaseNilOutputFilters();
    }
}

void CDirectShowAdministrator2::DisconnectBridge() {
    if (!mBridgeFilters)
        return;
    mBridgeFilters->Disconnect();
    ReleaseBridgeFilters();
}

void CDirectShowAdministrator2::DisconnectInput() {
    // Unlike the bridge and the outputs, the input chain is only disconnected and not deleted, so
    // ConnectFilters can use it again.
    if (mInputFilters)
        mInputFilters->Disconnect();
}

void CDirectShowAdministrator2::ReleaseStreamingOutputFilters() { ReleaseMember(mStreamingOutputFilters); }

void CDirectShowAdministrator2::ReleaseProcessingOutputFilters() { ReleaseMember(mProcessingOutputFilters); }

void CDirectShowAdministrator2::ReleaseRenderOutputFilters() { ReleaseMember(mRenderOutputFilters); }

void CDirectShowAdministrator2::ReleaseNilOutputFilters() { ReleaseMember(mNilOutputFilters); }

void CDirectShowAdministrator2::ReleaseBridgeFilters() { ReleaseMember(mBridgeFilters); }

void CDirectShowAdministrator2::ReleaseInputFilters() { ReleaseMember(mInputFilters); }

void CDirectShowAdministrator2::ReleaseGraph() {
    if (!mGraph)
        return;
    // Unsubscribing first keeps events raised during the graph's own release from reaching this
    // object.
    mGraph->RemoveListener(this);
    ReleaseMember(mGraph);
}

bool CDirectShowAdministrator2::Play() {
    if (!mGraph)
        return false;
    HRESULT result = S_OK;
    if (mGraph->Play(result))
        return true;
    CString text;
    // The cast is needed because Format takes variable arguments and %s expects a plain character
    // pointer; the temporary string lives until the call ends.
    text.Format("Unable to start the task. Error code %s.", (const char*)FormatErrorCode(result));
    SetErrorText(text);
    PromptPlayFailure();
    return false;
}

CString CDirectShowAdministrator2::FormatErrorCode(HRESULT code) {
    // Most significant digit first, so that the code can be looked up.
    char text[16];
    // Padded to eight digits, so 5 becomes "00000005"; with the terminator that takes 9 of the 16
    // bytes.
    snprintf(text, sizeof text, "%08X", static_cast<unsigned>(code));
    return text;
}

bool CDirectShowAdministrator2::Pause() { return mGraph && mGraph->Pause(); }

bool CDirectShowAdministrator2::Stop() { return mGraph && mGraph->Stop(); }

void CDirectShowAdministrator2::PromptConnectFailure() {}

void CDirectShowAdministrator2::PromptPlayFailure() {}

void CDirectShowAdministrator2::InformError() {}

void CDirectShowAdministrator2::Reset() {}

bool CDirectShowAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CDirectShowGraph::kEndOfStream: {
        // Kept before Stop, which is virtual, so the broadcast names the graph that ended even if
        // an override changes mGraph.
        CDirectShowGraph* graph = mGraph;
        Stop();
        // The graph stays at its end position: it must not rewind itself.
        if (p)
            *static_cast<LONG*>(p) = 1;
        Broadcast(kJobEnded, this, graph);
        return true;
    }
    case CDirectShowGraph::kStateChanged:
        Broadcast(kStateChanged, this, mGraph);
        return true;
    case CDirectShowGraph::kErrorAbort: {
        // An aborted graph sends nothing more: the job ends here, as at the
        // end of its streams, and the error text tells the two apart.
        SetErrorText(kAbortText);
        CDirectShowGraph* graph = mGraph;
        Stop();
        Broadcast(kJobEnded, this, graph);
        return true;
    }
    default:
        return CListener::ListenToMessage(message, p, q);
    }
}

void CDirectShowAdministrator2::SetErrorText(const char* text) {
    // A null text is stored as empty, which leaves room for a later message.
    if (mErrorText.IsEmpty())
        mErrorText = text ? text : "";
}

bool CDirectShowAdministrator2::IsPlaying() { return mGraph && mGraph->IsPlaying(); }

bool CDirectShowAdministrator2::IsPaused() { return mGraph && mGraph->IsPaused(); }

// The opposite default to IsPlaying and IsPaused, which are false without a graph.
bool CDirectShowAdministrator2::IsStopped() { return !mGraph || mGraph->IsStopped(); }

void CDirectShowAdministrator2::SetPosition(double seconds) {
    // Without a graph the position is dropped, not remembered for a later one.
    if (mGraph)
        mGraph->SetPosition(seconds);
}

void CDirectShowAdministrator2::SetStop(double seconds) {
    if (mGraph)
        mGraph->SetStop(seconds);
}

// Without a graph the result is false and the caller's variable is left unchanged.
bool CDirectShowAdministrator2::GetVolume(BYTE& volume) { return mGraph && mGraph->GetVolume(volume); }

void CDirectShowAdministrator2::SetVolume(BYTE volume) {
    if (mGraph)
        mGraph->SetVolume(volume);
}

bool CDirectShowAdministrator2::IsFullScreen() { return mGraph && mGraph->IsFullScreen(); }

bool CDirectShowAdministrator2::ShowFullScreen(bool fullScreen) {
    return mGraph && mGraph->ShowFullScreen(fullScreen);
}

void CDirectShowAdministrator2::Snap() {
    if (mRenderOutputFilters)
        mRenderOutputFilters->Snap();
}
