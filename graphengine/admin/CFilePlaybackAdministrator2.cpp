/*
 * Turns a file path and a set of stream and splitter choices into a playing graph, and tells
 * listeners where playback stands. The choices are plain fields: the Create methods copy them into
 * new input, bridge and render stages, so a choice must be set before the graph is built to take
 * effect. Play, Pause and Stop leave the graph work to the base class and switch the position
 * timer to match. Ticks, seeks and frame steps all meet in ChangePosition, which broadcasts the
 * time.
 */
#include "graphengine/admin/CFilePlaybackAdministrator2.h"

#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"

namespace {

const GUID kAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
const GUID kWmMediaSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

// Shared by all instances and handed out by reference for a bad index.
GUID gNoSplitter = GUID_NULL;

} // namespace

CFilePlaybackAdministrator2::CFilePlaybackAdministrator2() {
    SetDefaults();
    mPositionTimer.AddListener(this);
}

// The timer is not copied: the new object has its own and listens to that.
CFilePlaybackAdministrator2::CFilePlaybackAdministrator2(const CFilePlaybackAdministrator2& other)
    : CFileCheckAdministrator2(other), mWantsVideo(other.mWantsVideo), mWantsAudio(other.mWantsAudio),
      mWantsSubtitle(other.mWantsSubtitle), mSelectVideo(other.mSelectVideo),
      mSelectAudio(other.mSelectAudio), mSelectSubtitle(other.mSelectSubtitle), mInputId(other.mInputId),
      mChainSplitter(other.mChainSplitter) {
    for (int i = 0; i < 4; ++i)
        mSplitterIds[i] = other.mSplitterIds[i];
    mPositionTimer.AddListener(this);
}

CFilePlaybackAdministrator2&
CFilePlaybackAdministrator2::operator=(const CFilePlaybackAdministrator2& other) {
    if (this != &other) {
        CFileCheckAdministrator2::operator=(other);
        mWantsVideo = other.mWantsVideo;
        mWantsAudio = other.mWantsAudio;
        mWantsSubtitle = other.mWantsSubtitle;
        mSelectVideo = other.mSelectVideo;
        mSelectAudio = other.mSelectAudio;
        mSelectSubtitle = other.mSelectSubtitle;
        mInputId = other.mInputId;
        for (int i = 0; i < 4; ++i)
            mSplitterIds[i] = other.mSplitterIds[i];
        mChainSplitter = other.mChainSplitter;
    }
    return *this;
}

CFilePlaybackAdministrator2::~CFilePlaybackAdministrator2() {
    // Ticks end before the listener goes, so none is due while the object is taken apart.
    mPositionTimer.Deactivate();
    mPositionTimer.RemoveListener(this);
}

void CFilePlaybackAdministrator2::SetDefaults() {
    mWantsVideo = mWantsAudio = mWantsSubtitle = true;
    mSelectVideo = mSelectAudio = mSelectSubtitle = 0;
    mInputId = GUID_NULL;
    for (int i = 0; i < 4; ++i)
        mSplitterIds[i] = GUID_NULL;
    mChainSplitter = false;
}

void CFilePlaybackAdministrator2::Reset() {
    CFileCheckAdministrator2::Reset();
    SetDefaults();
}

void CFilePlaybackAdministrator2::SetSplitterId(GUID id, int index) {
    if (index >= 0 && index < 4)
        mSplitterIds[index] = id;
}

GUID& CFilePlaybackAdministrator2::GetSplitterId(int index) {
    if (index >= 0 && index < 4)
        return mSplitterIds[index];
    // The caller gets a writable reference, so a value written through an earlier one is wiped
    // first.
    gNoSplitter = GUID_NULL;
    return gNoSplitter;
}

bool CFilePlaybackAdministrator2::CreateInputFilters() {
    CFileInputFilters2* input = new CFileInputFilters2(mGraph);
    input->SetFilePath(mFilePath);
    // For this source the chosen splitters and the chain flag are not passed on.
    if (mInputId == kAsfReader) {
        // The older source reads what the ASF reader reads, and splits it itself.
        input->SetInputId(kWmMediaSource);
    } else {
        input->SetInputId(mInputId);
        for (int i = 0; i < 4; ++i)
            input->SetSplitterId(mSplitterIds[i], i);
        input->SetChainSplitter(mChainSplitter);
    }
    mInputFilters = input;
    return true;
}

bool CFilePlaybackAdministrator2::CreateBridgeFilters() {
    mBridgeFilters = new CPreviewBridge(mGraph);
    return true;
}

bool CFilePlaybackAdministrator2::CreateRenderOutputFilters() {
    CRenderOutputFilters2* render = new CRenderOutputFilters2(mGraph);
    SetStreams(render);
    mRenderOutputFilters = render;
    return true;
}

void CFilePlaybackAdministrator2::SetStreams(CDecodingOutputFilters* render) {
    render->SetWantsAudio(mWantsAudio);
    render->SetWantsVideo(mWantsVideo);
    render->SetWantsSubtitle(mWantsSubtitle);
    // Picks one stream of each kind by index; 0, the default, is the first.
    render->SetPickVideo(true, mSelectVideo);
    render->SetPickAudio(true, mSelectAudio);
    render->SetPickSubtitle(true, mSelectSubtitle);
}

bool CFilePlaybackAdministrator2::Play() {
    bool played = CFileCheckAdministrator2::Play();
    // Ticks start only once the graph has started, one every 100 ms.
    if (played)
        mPositionTimer.Activate(kPositionPeriod);
    return played;
}

bool CFilePlaybackAdministrator2::Pause() {
    bool paused = CFileCheckAdministrator2::Pause();
    if (paused) {
        mPositionTimer.Deactivate();
        // The last tick may be up to a period old, so the position at the halt is sent once more
        // by hand.
        ChangePosition();
    }
    return paused;
}

bool CFilePlaybackAdministrator2::Stop() {
    bool stopped = CFileCheckAdministrator2::Stop();
    if (stopped) {
        mPositionTimer.Deactivate();
        // Rewinds before the broadcast, so listeners are told the position after the rewind.
        mGraph->SetPosition(0);
        ChangePosition();
    }
    return stopped;
}

bool CFilePlaybackAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick) {
        ChangePosition();
        return true;
    }
    return CFileCheckAdministrator2::ListenToMessage(message, p, q);
}

void CFilePlaybackAdministrator2::ChangePosition() {
    double seconds = 0;
    // The receivers get the address of a local, good only during the broadcast: they must copy the
    // value.
    if (mGraph && mGraph->GetPosition(seconds))
        Broadcast(kPositionChanged, this, &seconds);
}

double CFilePlaybackAdministrator2::GetPosition() {
    double seconds = 0;
    if (!mGraph || !mGraph->GetPosition(seconds))
        return 0;
    return seconds;
}

void CFilePlaybackAdministrator2::SetPosition(double seconds) {
    if (!mGraph)
        return;
    double current = 0;
    // An exact match is no move: asking for 12.5 at 12.5 neither seeks nor broadcasts.
    if (mGraph->GetPosition(current) && current == seconds)
        return;
    mGraph->SetPosition(seconds);
    if (!mGraph->IsPlaying())
        mGraph->Pause();
    ChangePosition();
}

void CFilePlaybackAdministrator2::StepForward() {
    if (!mGraph || !mGraph->IsPaused())
        return;
    mGraph->StepForward();
    // The timer is off after Pause, so a step has to report its own position.
    ChangePosition();
}

void CFilePlaybackAdministrator2::StepBackward() {
    if (!mGraph || !mGraph->IsPaused())
        return;
    mGraph->StepBackward();
    ChangePosition();
}
