/*
 * Builds and drives two DirectShow playback graphs, one for a track on an audio CD and one for a
 * DVD. Both keep plain settings that are handed to the input filters when those are created, so
 * settings come before the graph is built. A successful Play starts a timer whose ticks return
 * through ListenToMessage and broadcast the position; Pause and Stop end the ticks and send one
 * last position. The DVD class also forwards navigation to its input filters, which exist only
 * once they have been created.
 */
#include "graphengine/admin/CDiscPlaybackAdministrators2.h"

#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CDiscInputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"

namespace {

// Zeroes the output first, so a null graph leaves 0 seconds and the answer false. The result tells
// a real position of 0 from one that could not be read.
bool ReadPosition(CDirectShowGraph* graph, double& seconds) {
    seconds = 0;
    return graph && graph->GetPosition(seconds);
}

} // namespace

// The adapter starts at kNoAdapter (255) because 0 could not be told from a real id. The timer is
// tied to this object here but ticks only after a successful Play.
CAudioCdPlaybackAdministrator2::CAudioCdPlaybackAdministrator2()
    : mAdapterId(kNoAdapter), mScsiId(0), mTrackNumber(0) {
    mPositionTimer.AddListener(this);
}

// The timer is not taken from the other object. The copy registers itself with its own timer,
// without which its ticks would not reach its ListenToMessage.
CAudioCdPlaybackAdministrator2::CAudioCdPlaybackAdministrator2(const CAudioCdPlaybackAdministrator2& other)
    : CDirectShowAdministrator2(other), mAdapterId(other.mAdapterId), mScsiId(other.mScsiId),
      mTrackNumber(other.mTrackNumber) {
    mPositionTimer.AddListener(this);
}

CAudioCdPlaybackAdministrator2&
CAudioCdPlaybackAdministrator2::operator=(const CAudioCdPlaybackAdministrator2& other) {
    if (this != &other) {
        // The timer is left out on purpose of the copied members: its listener was set by the
        // constructor and still points at this object.
        CDirectShowAdministrator2::operator=(other);
        mAdapterId = other.mAdapterId;
        mScsiId = other.mScsiId;
        mTrackNumber = other.mTrackNumber;
    }
    return *this;
}

CAudioCdPlaybackAdministrator2::~CAudioCdPlaybackAdministrator2() {
    // Ends the ticks and unregisters before the members are destroyed, so no tick can arrive at a
    // half-destroyed object.
    mPositionTimer.Deactivate();
    mPositionTimer.RemoveListener(this);
}

// Copies the three settings into the new filters. A setter called later changes only the member
// and takes effect when the input filters are created again.
bool CAudioCdPlaybackAdministrator2::CreateInputFilters() {
    CAudioCdInputFilters2* input = new CAudioCdInputFilters2(mGraph);
    input->SetAdapterId(mAdapterId);
    input->SetScsiId(mScsiId);
    input->SetTrackNumber(mTrackNumber);
    mInputFilters = input;
    return true;
}

bool CAudioCdPlaybackAdministrator2::CreateBridgeFilters() {
    mBridgeFilters = new CPreviewBridge(mGraph);
    return true;
}

bool CAudioCdPlaybackAdministrator2::CreateRenderOutputFilters() {
    CRenderOutputFilters2* render = new CRenderOutputFilters2(mGraph);
    render->SetWantsAudio(true);
    // A CD track has no picture, so the renderer is asked for sound alone.
    render->SetWantsVideo(false);
    mRenderOutputFilters = render;
    return true;
}

bool CAudioCdPlaybackAdministrator2::Play() {
    bool played = CDirectShowAdministrator2::Play();
    // Ticks start only if the base really started playing; after a failed Play the timer is left
    // as it was.
    if (played)
        mPositionTimer.Activate(CFilePlaybackAdministrator2::kPositionPeriod);
    return played;
}

bool CAudioCdPlaybackAdministrator2::Pause() {
    bool paused = CDirectShowAdministrator2::Pause();
    if (paused) {
        mPositionTimer.Deactivate();
        // With the timer off no tick will follow, so listeners get the exact resting position here
        // instead of keeping one up to a period old.
        ChangePosition();
    }
    return paused;
}

bool CAudioCdPlaybackAdministrator2::Stop() {
    bool stopped = CDirectShowAdministrator2::Stop();
    if (stopped) {
        mPositionTimer.Deactivate();
        ChangePosition();
    }
    return stopped;
}

// Ticks end here; every other message goes on to the base class, which must still see them.
bool CAudioCdPlaybackAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick) {
        ChangePosition();
        return true;
    }
    return CDirectShowAdministrator2::ListenToMessage(message, p, q);
}

double CAudioCdPlaybackAdministrator2::GetPosition() {
    double seconds = 0;
    return ReadPosition(mGraph, seconds) ? seconds : 0;
}

// An unchanged position causes neither a seek nor a broadcast. With the graph at 12.5,
// SetPosition(12.5) returns at once, so a listener that hands a broadcast position straight back
// does not start an endless loop. If the current position cannot be read, the seek is made anyway.
void CAudioCdPlaybackAdministrator2::SetPosition(double seconds) {
    double current = 0;
    if (!mGraph || (ReadPosition(mGraph, current) && current == seconds))
        return;
    mGraph->SetPosition(seconds);
    ChangePosition();
}

void CAudioCdPlaybackAdministrator2::ChangePosition() {
    double seconds = 0;
    // Listeners get the address of a local double, so they must read the value during the
    // broadcast and not keep the pointer. Nothing is sent when the position cannot be read.
    if (ReadPosition(mGraph, seconds))
        Broadcast(CFilePlaybackAdministrator2::kPositionChanged, this, &seconds);
}

CDvdPlaybackAdministrator2::CDvdPlaybackAdministrator2() { mPositionTimer.AddListener(this); }

CDvdPlaybackAdministrator2::CDvdPlaybackAdministrator2(const CDvdPlaybackAdministrator2& other)
    : CDirectShowAdministrator2(other), mFilePath(other.mFilePath) {
    mPositionTimer.AddListener(this);
}

CDvdPlaybackAdministrator2& CDvdPlaybackAdministrator2::operator=(const CDvdPlaybackAdministrator2& other) {
    if (this != &other) {
        // As with the CD class, the timer and its listener stay with each object; only the base
        // state and the path are taken over.
        CDirectShowAdministrator2::operator=(other);
        mFilePath = other.mFilePath;
    }
    return *this;
}

CDvdPlaybackAdministrator2::~CDvdPlaybackAdministrator2() {
    mPositionTimer.Deactivate();
    mPositionTimer.RemoveListener(this);
}

bool CDvdPlaybackAdministrator2::CreateInputFilters() {
    CDvdInputFilters2* input = new CDvdInputFilters2(mGraph);
    // The path is read at this moment, so it has to be set before the filters are created.
    input->SetFilePath(mFilePath);
    mInputFilters = input;
    return true;
}

bool CDvdPlaybackAdministrator2::CreateBridgeFilters() {
    mBridgeFilters = new CPreviewBridge(mGraph);
    return true;
}

bool CDvdPlaybackAdministrator2::CreateRenderOutputFilters() {
    CRenderOutputFilters2* render = new CRenderOutputFilters2(mGraph);
    render->SetWantsAudio(true);
    render->SetWantsVideo(true);
    mRenderOutputFilters = render;
    return true;
}

bool CDvdPlaybackAdministrator2::Play() {
    bool played = CDirectShowAdministrator2::Play();
    if (played)
        mPositionTimer.Activate(CFilePlaybackAdministrator2::kPositionPeriod);
    return played;
}

bool CDvdPlaybackAdministrator2::Pause() {
    bool paused = CDirectShowAdministrator2::Pause();
    if (paused) {
        mPositionTimer.Deactivate();
        ChangePosition();
    }
    return paused;
}

bool CDvdPlaybackAdministrator2::Stop() {
    bool stopped = CDirectShowAdministrator2::Stop();
    if (stopped) {
        mPositionTimer.Deactivate();
        // Rewinds before the broadcast, so that listeners are told the position after the rewind
        // and not the place where playback stopped.
        mGraph->SetPosition(0);
        ChangePosition();
    }
    return stopped;
}

bool CDvdPlaybackAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick) {
        ChangePosition();
        return true;
    }
    return CDirectShowAdministrator2::ListenToMessage(message, p, q);
}

// Gives 0 both without a graph and when the graph cannot tell its length, so callers should read 0
// as unknown.
double CDvdPlaybackAdministrator2::GetDuration() {
    double seconds = 0;
    if (!mGraph || !mGraph->GetDuration(seconds))
        return 0;
    return seconds;
}

double CDvdPlaybackAdministrator2::GetPosition() {
    double seconds = 0;
    return ReadPosition(mGraph, seconds) ? seconds : 0;
}

void CDvdPlaybackAdministrator2::SetPosition(double seconds) {
    double current = 0;
    if (!mGraph || (ReadPosition(mGraph, current) && current == seconds))
        return;
    mGraph->SetPosition(seconds);
    // A seek alone would leave a graph that is not running as it was; pausing it puts it at the
    // new place. A running graph just plays on from there.
    if (!mGraph->IsPlaying())
        mGraph->Pause();
    ChangePosition();
}

void CDvdPlaybackAdministrator2::ChangePosition() {
    double seconds = 0;
    if (ReadPosition(mGraph, seconds))
        Broadcast(CFilePlaybackAdministrator2::kPositionChanged, this, &seconds);
}

// The cast is unchecked and relies on CreateInputFilters above storing a CDvdInputFilters2; a
// subclass that overrides that method must keep to this type. A null pointer stays null, which is
// what the callers below test for.
CDvdInputFilters2* CDvdPlaybackAdministrator2::Dvd() const {
    return static_cast<CDvdInputFilters2*>(mInputFilters);
}

ULONG CDvdPlaybackAdministrator2::GetTitleCount() { return Dvd() ? Dvd()->GetTitleCount() : 0; }

ULONG CDvdPlaybackAdministrator2::GetChapterCount(ULONG title) {
    return Dvd() ? Dvd()->GetChapterCount(title) : 0;
}

WORD CDvdPlaybackAdministrator2::GetAngleCount() { return Dvd() ? Dvd()->GetAngleCount() : 0; }

WORD CDvdPlaybackAdministrator2::GetAudioStreamCount() { return Dvd() ? Dvd()->GetAudioStreamCount() : 0; }

WORD CDvdPlaybackAdministrator2::GetSubpicStreamCount() { return Dvd() ? Dvd()->GetSubpicStreamCount() : 0; }

CString CDvdPlaybackAdministrator2::GetAudioStream(WORD stream) {
    return Dvd() ? Dvd()->GetAudioStream(stream) : CString();
}

CString CDvdPlaybackAdministrator2::GetSubpicStream(WORD stream) {
    return Dvd() ? Dvd()->GetSubpicStream(stream) : CString();
}

WORD CDvdPlaybackAdministrator2::GetAngle() { return Dvd() ? Dvd()->GetAngle() : 0; }

// Without an argument this gives the number of the current stream; the overload that takes a
// stream gives a text for that one. The subpicture pair works the same way.
WORD CDvdPlaybackAdministrator2::GetAudioStream() { return Dvd() ? Dvd()->GetAudioStream() : 0; }

WORD CDvdPlaybackAdministrator2::GetSubpicStream() { return Dvd() ? Dvd()->GetSubpicStream() : 0; }

bool CDvdPlaybackAdministrator2::GetSupicOn() { return Dvd() && Dvd()->GetSupicOn(); }

void CDvdPlaybackAdministrator2::SelectAngle(WORD angle) {
    if (Dvd())
        Dvd()->SelectAngle(angle);
}

void CDvdPlaybackAdministrator2::SelectAudioStream(WORD stream) {
    if (Dvd())
        Dvd()->SelectAudioStream(stream);
}

void CDvdPlaybackAdministrator2::SelectSubpicStream(WORD stream) {
    if (Dvd())
        Dvd()->SelectSubpicStream(stream);
}

void CDvdPlaybackAdministrator2::SetSubpicOn(bool on) {
    if (Dvd())
        Dvd()->SetSubpicOn(on);
}

void CDvdPlaybackAdministrator2::PlayTitle(ULONG title, ULONG chapters) {
    if (!Dvd())
        return;
    Dvd()->PlayTitle(title, chapters);
    // Sent right after the call, without looking at any result, so it tells listeners that a title
    // was requested. PlayChapter sends the same message, and listeners cannot tell the two apart
    // by it.
    Broadcast(kTitleStarted, this, nullptr);
}

void CDvdPlaybackAdministrator2::PlayChapter(ULONG title, ULONG chapter) {
    if (!Dvd())
        return;
    Dvd()->PlayChapter(title, chapter);
    Broadcast(kTitleStarted, this, nullptr);
}

// Sends no broadcast and leaves the position timer as it is, unlike Play.
void CDvdPlaybackAdministrator2::SlowPlay() {
    if (Dvd())
        Dvd()->SlowPlay();
}
