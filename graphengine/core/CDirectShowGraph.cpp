/*
 * Runs one DirectShow filter graph from creation through seeking and playback to teardown. Create
 * makes the graph builder and asks it for its other interfaces, any of which may stay null, so the
 * methods test the pointer they need. Seeking works only after ConnectSeeker or ReconnectSeeker
 * has set mSeeker, and positions are kept in media time between calls. Play, Pause and Stop change
 * the state and then broadcast it, while HandleEvent turns the graph's events into broadcasts. The
 * interfaces are owned and released here; the video window and the renderer wrapper are borrowed
 * pointers.
 */
#include "graphengine/core/CDirectShowGraph.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/StGraphStopGuard.h"

#include <d3d9.h>
#include <evcode.h>
#include <uuids.h>
#include <vmr9.h>

#include <cmath>

namespace {

// The automation booleans of the video window control.
const LONG kOaTrue = -1;
const LONG kOaFalse = 0;

// Media time counts in units of 100 nanoseconds, so one second is 10000000 units.
const double kUnitsPerSecond = 10000000.0;
const double kSecondsPerUnit = 1e-7;
// The step used when the source cannot seek by frames.
const double kFallbackStep = 0.06666666666666667;

// Takes the pointer by reference so that the caller's member becomes null, which makes a second
// release harmless.
template <typename T> void ReleaseInterface(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// A non-null result carries its own reference, which the caller must release. A null object or an
// unsupported interface gives null.
template <typename T> T* Query(IUnknown* object, REFIID iid) {
    T* p = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&p))))
        return nullptr;
    return p;
}

// Truncates where ToRoundedUnits goes to the nearest unit: a product of 2999999.7 becomes 2999999
// here and 3000000 there. Adding one half rounds correctly only for times that are not negative.
LONGLONG ToUnits(double seconds) { return static_cast<LONGLONG>(seconds * kUnitsPerSecond); }
LONGLONG ToRoundedUnits(double seconds) { return static_cast<LONGLONG>(seconds * kUnitsPerSecond + 0.5); }

} // namespace

CDirectShowGraph::CDirectShowGraph()
    : mKeepAspectRatio(true), mVideoWindow(nullptr), mVideoRenderer(nullptr), mGraphBuilder(nullptr),
      mSeeker(nullptr), mControl(nullptr), mEvents(nullptr), mMediaFilter(nullptr), mBasicVideo(nullptr),
      mBasicAudio(nullptr), mVideoWindowControl(nullptr), mAspectControl(nullptr), mAspectControl9(nullptr) {}

CDirectShowGraph::CDirectShowGraph(const CDirectShowGraph& other) : CDirectShowGraph() {
    mKeepAspectRatio = other.mKeepAspectRatio;
}

// Interfaces, window and renderer of this graph stay as they are. The copied flag reaches the
// renderer at the next ConfigureAspectRatio.
CDirectShowGraph& CDirectShowGraph::operator=(const CDirectShowGraph& other) {
    if (this != &other)
        mKeepAspectRatio = other.mKeepAspectRatio;
    return *this;
}

// The window is told to drop this graph before the interfaces go.
CDirectShowGraph::~CDirectShowGraph() {
    SetVideoWindow(nullptr);
    Release();
}

// COM must be initialised on the calling thread. There is no wait before the first attempt, so
// nine failures cost eight waits of 250 ms, about two seconds. True promises only the graph
// builder, and no seeker is connected yet.
bool CDirectShowGraph::Create() {
    if (mGraphBuilder)
        return false;
    for (DWORD attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (attempt > 0)
            Sleep(kCreateRetryWait);
        if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                       reinterpret_cast<void**>(&mGraphBuilder))) &&
            mGraphBuilder)
            break;
        mGraphBuilder = nullptr;
    }
    if (!mGraphBuilder)
        return false;
    mControl = Query<IMediaControl>(mGraphBuilder, IID_IMediaControl);
    mEvents = Query<IMediaEventEx>(mGraphBuilder, IID_IMediaEventEx);
    mMediaFilter = Query<IMediaFilter>(mGraphBuilder, IID_IMediaFilter);
    mBasicVideo = Query<IBasicVideo>(mGraphBuilder, IID_IBasicVideo);
    mBasicAudio = Query<IBasicAudio>(mGraphBuilder, IID_IBasicAudio);
    mVideoWindowControl = Query<IVideoWindow>(mGraphBuilder, IID_IVideoWindow);
    return true;
}

// Can be called repeatedly, since each pointer is null after its release. The seeker goes first so
// that its listeners are told while the graph still exists, and the builder goes last.
void CDirectShowGraph::Release() {
    DisconnectSeeker();
    ReleaseInterface(mControl);
    ReleaseInterface(mEvents);
    ReleaseInterface(mMediaFilter);
    ReleaseInterface(mBasicAudio);
    ReleaseInterface(mBasicVideo);
    ReleaseAspectRatio();
    if (mVideoWindowControl) {
        // The renderer's window must not outlive the graph inside ours.
        mVideoWindowControl->put_Visible(kOaFalse);
        mVideoWindowControl->put_MessageDrain(0);
        mVideoWindowControl->put_Owner(0);
        ReleaseInterface(mVideoWindowControl);
    }
    ReleaseInterface(mGraphBuilder);
}

void CDirectShowGraph::SetVideoRenderer(CDirectShowFilter* renderer) {
    if (renderer == mVideoRenderer)
        return;
    // ConfigureAspectRatio queries only while both controls are null, so keeping the old ones
    // would go on steering the previous renderer.
    ReleaseAspectRatio();
    mVideoRenderer = renderer;
    if (renderer)
        ConfigureAspectRatio();
}

// Applies the stored flag, so a changed flag has no effect until this runs. If the renderer's
// filter does not exist yet, nothing happens and the next Resize tries again. The two queries
// cover the two generations of the video mixing renderer, and a control that is not offered stays
// null.
void CDirectShowGraph::ConfigureAspectRatio() {
    IBaseFilter* filter = mVideoRenderer ? mVideoRenderer->GetFilter() : nullptr;
    if (filter && !mAspectControl && !mAspectControl9) {
        mAspectControl = Query<IVMRAspectRatioControl>(filter, IID_IVMRAspectRatioControl);
        mAspectControl9 = Query<IVMRAspectRatioControl9>(filter, IID_IVMRAspectRatioControl9);
    }
    if (mAspectControl)
        mAspectControl->SetAspectRatioMode(mKeepAspectRatio ? VMR_ARMODE_LETTER_BOX : VMR_ARMODE_NONE);
    if (mAspectControl9)
        mAspectControl9->SetAspectRatioMode(mKeepAspectRatio ? VMR9ARMode_LetterBox : VMR9ARMode_None);
}

void CDirectShowGraph::ReleaseAspectRatio() {
    ReleaseInterface(mAspectControl);
    ReleaseInterface(mAspectControl9);
}

// Does nothing when a seeker is connected, including one taken from a pin. ReconnectSeeker is the
// way to return to the graph's own seeking.
void CDirectShowGraph::ConnectSeeker() {
    if (mSeeker || !mGraphBuilder)
        return;
    mSeeker = Query<IMediaSeeking>(mGraphBuilder, IID_IMediaSeeking);
    if (!mSeeker)
        return;
    // The conversions to and from seconds rely on this format.
    mSeeker->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    Broadcast(kSeekerConnected, this, nullptr);
}

void CDirectShowGraph::ReconnectSeeker() {
    DisconnectSeeker();
    ConnectSeeker();
}

// A null pin, or a wrapper without one, leaves the present seeker in place. A pin that cannot seek
// leaves the graph with no seeker, because the old one has gone by then.
void CDirectShowGraph::ReconnectSeeker(CFilterPin* pin) {
    IPin* p = pin ? pin->GetPin() : nullptr;
    if (!p)
        return;
    DisconnectSeeker();
    mSeeker = Query<IMediaSeeking>(p, IID_IMediaSeeking);
    if (!mSeeker)
        return;
    mSeeker->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    Broadcast(kSeekerConnected, this, nullptr);
}

void CDirectShowGraph::DisconnectSeeker() {
    if (!mSeeker)
        return;
    // Sent before the release so that listeners can still use the seeker or let go of what they
    // took from it.
    Broadcast(kSeekerReleased, this, nullptr);
    ReleaseInterface(mSeeker);
}

bool CDirectShowGraph::ConnectPins(CFilterPin* a, CFilterPin* b, const AM_MEDIA_TYPE* type) {
    if (!a || !b || !mGraphBuilder)
        return false;
    IPin* pa = a->GetPin();
    IPin* pb = b->GetPin();
    if (!pa || !pb)
        return false;
    // ConnectDirect expects the output pin first, so the direction of a alone decides the order.
    // No intermediate filters are inserted.
    HRESULT hr = a->IsInputPin() ? mGraphBuilder->ConnectDirect(pb, pa, type)
                                 : mGraphBuilder->ConnectDirect(pa, pb, type);
    return SUCCEEDED(hr);
}

// Breaks only this pin's side of the connection; the other pin needs a call of its own. Up to four
// attempts are made with 40 ms after each failure, and the caller is not told if all of them fail.
void CDirectShowGraph::DisconnectPin(CFilterPin* pin) {
    IPin* p = (mGraphBuilder && pin) ? pin->GetPin() : nullptr;
    if (!p)
        return;
    for (DWORD attempt = 0; attempt < kDisconnectAttempts; ++attempt) {
        if (SUCCEEDED(mGraphBuilder->Disconnect(p)))
            return;
        Sleep(kDisconnectRetryWait);
    }
}

bool CDirectShowGraph::SetVideoWindow(CDirectShowWindow* window) {
    if (window == mVideoWindow)
        return true;
    CDirectShowWindow* old = mVideoWindow;
    // Stored before either SetGraph call, so a call back from there with the same window ends at
    // the first check.
    mVideoWindow = window;
    if (old)
        old->SetGraph(nullptr);
    if (window)
        window->SetGraph(this);
    return true;
}

// Hands the renderer's window to the given one as a child. Resize measures the bound mVideoWindow,
// not this handle, so the size is set only when such a window exists.
bool CDirectShowGraph::SetDisplayWindow(HWND window) {
    if (!mVideoWindowControl)
        return false;
    mVideoWindowControl->put_Owner(reinterpret_cast<OAHWND>(window));
    mVideoWindowControl->put_MessageDrain(reinterpret_cast<OAHWND>(window));
    Resize();
    mVideoWindowControl->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return true;
}

// A null handle stops the notifications.
bool CDirectShowGraph::SetNotifyWindow(HWND window) {
    if (!mEvents)
        return false;
    mEvents->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kNotifyMessage, 0);
    return true;
}

bool CDirectShowGraph::SetNotificationWindow(const CWnd* window) {
    return SetNotifyWindow(window ? window->GetSafeHwnd() : nullptr);
}

bool CDirectShowGraph::ShowWindow(bool show) {
    return mVideoWindowControl && SUCCEEDED(mVideoWindowControl->put_Visible(show ? kOaTrue : kOaFalse));
}

// Automation's true is -1, so mode is compared with kOaTrue and not with 1.
bool CDirectShowGraph::IsFullScreen() {
    LONG mode = kOaFalse;
    return mVideoWindowControl && SUCCEEDED(mVideoWindowControl->get_FullScreenMode(&mode)) &&
           mode == kOaTrue;
}

bool CDirectShowGraph::ShowFullScreen(bool fullScreen) {
    return mVideoWindowControl &&
           SUCCEEDED(mVideoWindowControl->put_FullScreenMode(fullScreen ? kOaTrue : kOaFalse));
}

// Needs a bound window that already has a handle. It also gives the renderer its aspect-ratio
// mode, which picks up a filter or a flag that came later than the last call.
void CDirectShowGraph::Resize() {
    if (!mGraphBuilder || !mVideoWindow || !mVideoWindow->GetSafeHwnd())
        return;
    if (!mVideoWindowControl)
        mVideoWindowControl = Query<IVideoWindow>(mGraphBuilder, IID_IVideoWindow);
    if (mVideoWindowControl) {
        RECT client;
        ::GetClientRect(mVideoWindow->GetSafeHwnd(), &client);
        mVideoWindowControl->SetWindowPosition(0, 0, client.right - client.left, client.bottom - client.top);
    }
    ConfigureAspectRatio();
}

void CDirectShowGraph::HandleEvent(WPARAM, LPARAM) {
    if (!mEvents)
        return;
    LONG code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    // The zero timeout keeps the window's thread from waiting when the queue is empty.
    if (mEvents->GetEvent(&code, &param1, &param2, 0) != S_OK)
        return;
    mEvents->FreeEventParams(code, param1, param2);
    if (code == EC_COMPLETE) {
        // Listeners must set the veto during the broadcast, because it is read straight afterwards
        // and lives on this stack.
        LONG veto = 0;
        Broadcast(kEndOfStream, &veto, nullptr);
        if (!veto) {
            // The graph does not stop by itself at the end of its streams. It is stopped first and
            // then rewound, so that the next Play starts from the beginning.
            Stop();
            ResetPosition();
        }
    } else if (code == EC_ERRORABORT) {
        // The filter's reason travels with the abort: a writer's full disk
        // or refused folder is told as such.
        LONG result = static_cast<LONG>(param1);
        Broadcast(kErrorAbort, &result, nullptr);
    } else {
        // The record holds param2 before param1, so the initialisers follow that order.
        SGraphEvent event = {code, param2, param1};
        Broadcast(kGraphEvent, &event, nullptr);
    }
}

// When the graph is already running or missing, false is returned and result is left untouched.
// The state broadcast goes out even if Run failed, so listeners should ask the graph for its
// state.
bool CDirectShowGraph::Play(HRESULT& result) {
    if (!mGraphBuilder || !mControl || IsPlaying())
        return false;
    result = mControl->Run();
    Resize();
    Broadcast(kStateChanged, this, nullptr);
    return SUCCEEDED(result);
}

bool CDirectShowGraph::Pause() {
    if (!mGraphBuilder || !mControl || IsPaused())
        return false;
    HRESULT hr = mControl->Pause();
    Resize();
    Broadcast(kStateChanged, this, nullptr);
    return SUCCEEDED(hr);
}

bool CDirectShowGraph::Stop() {
    if (!mGraphBuilder || !mControl || IsStopped())
        return false;
    HRESULT hr = S_OK;
    {
        // A stop right after the end of the streams (as at EC_COMPLETE) can
        // lose the wake-up of a parser's stream thread; the guard gives it
        // again. The platform stops a graph still pausing on a thread of its
        // own: the guard watches that stop too while the state is polled.
        StGraphStopGuard guard(mGraphBuilder);
        hr = mControl->StopWhenReady();
        // StopWhenReady can return before the graph has stopped. The loop makes at most ten polls,
        // each up to 10 ms in GetState plus a 50 ms sleep, so about 0.6 seconds. A true result
        // therefore means the stop was accepted, not that it has finished.
        for (DWORD poll = 0; poll < kStopPolls && !IsStopped(); ++poll)
            Sleep(kStopPollWait);
    }
    // Sent after the guard's block has closed, so listeners run without the guard.
    Broadcast(kStateChanged, this, nullptr);
    return SUCCEEDED(hr);
}

// Waits at most 10 ms for a pending change. A state still in transition also comes back with a
// success code and is accepted. When the state cannot be read, IsPlaying, IsPaused and IsStopped
// are all false.
bool CDirectShowGraph::ReadState(OAFilterState& state) {
    return mControl && SUCCEEDED(mControl->GetState(kStateTimeOut, &state));
}

bool CDirectShowGraph::IsPlaying() {
    OAFilterState state;
    return ReadState(state) && state == State_Running;
}

bool CDirectShowGraph::IsPaused() {
    OAFilterState state;
    return ReadState(state) && state == State_Paused;
}

bool CDirectShowGraph::IsStopped() {
    OAFilterState state;
    return ReadState(state) && state == State_Stopped;
}

// The callers have checked mSeeker. A step back past the start is held at zero: from 0.05 s, a
// step of -0.0667 s lands on 0.
bool CDirectShowGraph::StepBySeconds(double step) {
    LONGLONG current = 0;
    if (FAILED(mSeeker->GetCurrentPosition(&current)))
        return false;
    double seconds = current * kSecondsPerUnit + step;
    if (seconds < 0)
        seconds = 0;
    LONGLONG target = ToUnits(seconds);
    return SUCCEEDED(
        mSeeker->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
}

bool CDirectShowGraph::StepForward() {
    if (!mSeeker)
        return false;
    bool stepped = false;
    if (SUCCEEDED(mSeeker->SetTimeFormat(&TIME_FORMAT_FRAME))) {
        LONGLONG frame = 0;
        if (SUCCEEDED(mSeeker->GetCurrentPosition(&frame))) {
            LONGLONG next = frame + 1;
            stepped = SUCCEEDED(
                mSeeker->SetPositions(&next, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                      nullptr, AM_SEEKING_NoPositioning));
        }
        // Restored whether or not the step worked, because the other methods, and the fallback
        // below, read positions as media time.
        mSeeker->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    }
    return stepped || StepBySeconds(kFallbackStep);
}

bool CDirectShowGraph::StepBackward() {
    if (!mSeeker)
        return false;
    bool stepped = false;
    if (SUCCEEDED(mSeeker->SetTimeFormat(&TIME_FORMAT_FRAME))) {
        LONGLONG frame = 0;
        if (SUCCEEDED(mSeeker->GetCurrentPosition(&frame))) {
            if (frame == 0) {
                // Being at the first frame counts as done, which keeps the fallback from seeking.
                stepped = true;
            } else {
                LONGLONG previous = frame - 1;
                stepped = SUCCEEDED(mSeeker->SetPositions(
                    &previous, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, nullptr,
                    AM_SEEKING_NoPositioning));
            }
        }
        mSeeker->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    }
    return stepped || StepBySeconds(-kFallbackStep);
}

void CDirectShowGraph::TurnOffReferenceClock() {
    if (mMediaFilter)
        mMediaFilter->SetSyncSource(nullptr);
}

// Reads until two successive values agree, starting from 0. A duration of 0 is accepted at once,
// and any other needs at least two readings 50 ms apart. Twenty readings bring at most 19 waits,
// about 0.95 seconds on the calling thread. On a failed reading, seconds still receives the last
// value, but the result is false.
bool CDirectShowGraph::GetDuration(double& seconds) {
    if (!mSeeker)
        return false;
    // A source still growing (a file being written, a live stream) would be
    // polled for ever: after a bounded number of readings the last one holds.
    LONGLONG previous = 0;
    for (DWORD reading = 0; reading < kDurationReadings; ++reading) {
        if (reading > 0)
            Sleep(kDurationPollWait);
        LONGLONG duration = 0;
        if (FAILED(mSeeker->GetDuration(&duration))) {
            seconds = previous * kSecondsPerUnit;
            return false;
        }
        bool stable = duration == previous;
        previous = duration;
        if (stable)
            break;
    }
    seconds = previous * kSecondsPerUnit;
    return true;
}

bool CDirectShowGraph::GetPosition(double& seconds) {
    LONGLONG current = 0;
    if (!mSeeker || FAILED(mSeeker->GetCurrentPosition(&current)))
        return false;
    seconds = current * kSecondsPerUnit;
    return true;
}

bool CDirectShowGraph::GetStop(double& seconds) {
    LONGLONG stop = 0;
    if (!mSeeker || FAILED(mSeeker->GetStopPosition(&stop)))
        return false;
    seconds = stop * kSecondsPerUnit;
    return true;
}

// The time left from the current position to the stop position, not the length of the whole
// stream.
bool CDirectShowGraph::GetPlayDuration(double& seconds) {
    double current = 0, stop = 0;
    if (!GetPosition(current) || !GetStop(stop))
        return false;
    seconds = stop - current;
    return true;
}

void CDirectShowGraph::SetPosition(double seconds) {
    if (!mSeeker)
        return;
    LONGLONG current = ToUnits(seconds);
    mSeeker->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void CDirectShowGraph::SetStop(double seconds) {
    if (!mSeeker)
        return;
    LONGLONG stop = ToRoundedUnits(seconds);
    // Only the stop position moves; the current one is left alone.
    mSeeker->SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

// Plays the given span from the current position. With a duration of 60 s and a position of 10 s,
// 5 s sets start to 100000000 and stop to 150000000 units, while 50 s reaches the end and changes
// nothing. Without a readable duration the span starts at 0.
void CDirectShowGraph::SetPlayDuration(double seconds) {
    if (!mSeeker)
        return;
    LONGLONG start = 0, stop = 0;
    double duration = 0;
    if (GetDuration(duration)) {
        double current = 0;
        if (!GetPosition(current) || current + seconds >= duration)
            return;
        start = ToRoundedUnits(current);
        stop = ToRoundedUnits(current + seconds);
    } else {
        stop = ToRoundedUnits(seconds);
    }
    mSeeker->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

bool CDirectShowGraph::GetVolume(BYTE& volume) {
    LONG level = 0;
    if (!mBasicAudio || FAILED(mBasicAudio->get_Volume(&level)))
        return false;
    // The level is in hundredths of a decibel, 0 being full volume. Whole decibels from -50 to 0
    // map to 0 to 50, and anything quieter counts as 0.
    LONG w = level / 100 + 50;
    if (w < 0)
        w = 0;
    if (w > 50) // above full volume the sine curve has no answer
        w = 50;
    // Inverts the sine of SetVolume; the factor is 200 divided by pi. Both directions lose
    // fractions, so a volume can come back slightly lower: 50 is set as -1500, which gives 35 here
    // and reads as 49.
    volume = static_cast<BYTE>(std::asin(w * 0.02) * 63.661977236758204 + 0.5);
    return true;
}

void CDirectShowGraph::SetVolume(BYTE volume) {
    if (!mBasicAudio)
        return;
    // Beyond 100 the sine would fall again and a larger value would sound quieter.
    if (volume > 100)
        volume = 100;
    // The factor is pi divided by 200, so 100 reaches the top of the sine. Volume 100 gives 0, 50
    // gives (35 - 50) * 100 = -1500, and 0 gives -5000, which is very quiet but not the platform's
    // minimum of -10000.
    LONG level = (static_cast<LONG>(std::sin(volume * 0.01570796326794895) * 50 + 0.5) - 50) * 100;
    mBasicAudio->put_Volume(level);
}
