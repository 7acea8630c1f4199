#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

#include <control.h>

struct IVMRAspectRatioControl9;

class CWnd;
class CDirectShowFilter;
class CDirectShowWindow;
class CFilterPin;

// The record broadcast with kGraphEvent: an event the graph has no meaning
// for. The parameters keep the graph's pointer-sized values.
struct SGraphEvent {
    LONG code;
    LONG_PTR param2;
    LONG_PTR param1;
};

// One DirectShow filter graph with its control, event, seeking, audio and
// video-window interfaces. Its events arrive only through a bound video
// window, one event per notify message, and are broadcast to the listeners.
class CDirectShowGraph : public CBroadcaster {
public:
    // Broadcast messages: p is described with each, q is always null.
    enum : LONG {
        kSeekerConnected = 1000, // p: the graph
        kSeekerReleased = 1001,  // p: the graph; sent before the seeker goes
        kEndOfStream = 1002,     // p: LONG* veto, 0; non-zero keeps the graph at its end
        kStateChanged = 1003,    // p: the graph
        kErrorAbort = 1005,      // p: LONG* holding 0
        kGraphEvent = 1006       // p: SGraphEvent*
    };
    // The message a bound window receives for each graph event.
    enum : UINT { kNotifyMessage = 0x480 };
    enum : DWORD {
        kCreateAttempts = 9,
        kCreateRetryWait = 250,
        kDisconnectAttempts = 4,
        kDisconnectRetryWait = 40,
        kStopPolls = 10,
        kStopPollWait = 50,
        kDurationPollWait = 50,
        // A source whose duration keeps growing is read at most this often.
        kDurationReadings = 20,
        kStateTimeOut = 10
    };

    CDirectShowGraph();
    // Nothing in the system copies a graph: a copy starts empty, with the
    // other's aspect-ratio flag.
    CDirectShowGraph(const CDirectShowGraph& other);
    CDirectShowGraph& operator=(const CDirectShowGraph& other);
    ~CDirectShowGraph() override;

    // False when a graph exists already, or when none could be made.
    virtual bool Create();
    virtual void Release();
    IGraphBuilder* GetGraph() const { return mGraphBuilder; }

    void SetKeepAspectRatio(bool keep) { mKeepAspectRatio = keep; }
    bool GetKeepAspectRatio() const { return mKeepAspectRatio; }
    // The renderer wrapper whose aspect-ratio control follows the flag above.
    void SetVideoRenderer(CDirectShowFilter* renderer);
    CDirectShowFilter* GetVideoRenderer() const { return mVideoRenderer; }
    void ConfigureAspectRatio();
    void ReleaseAspectRatio();

    void ConnectSeeker();
    void ReconnectSeeker();
    // Seeks through the pin from now on, as for a source whose pin seeks.
    void ReconnectSeeker(CFilterPin* pin);
    void DisconnectSeeker();
    bool SeekerConnected() const { return mSeeker != nullptr; }

    // Connects output to input directly, whichever order they come in.
    bool ConnectPins(CFilterPin* a, CFilterPin* b, const AM_MEDIA_TYPE* type);
    void DisconnectPin(CFilterPin* pin);

    bool SetVideoWindow(CDirectShowWindow* window);
    CDirectShowWindow* GetVideoWindow() const { return mVideoWindow; }
    bool SetDisplayWindow(HWND window);
    bool SetNotifyWindow(HWND window);
    bool SetNotificationWindow(const CWnd* window);
    bool ShowWindow(bool show);
    bool IsFullScreen();
    bool ShowFullScreen(bool fullScreen);
    void Resize();

    // One event of the graph, on the bound window's thread.
    void HandleEvent(WPARAM wParam, LPARAM lParam);

    // The platform's result lands in result, for the caller's error text.
    bool Play(HRESULT& result);
    bool Pause();
    bool Stop();
    bool IsPlaying();
    bool IsPaused();
    bool IsStopped();
    bool StepForward();
    bool StepBackward();
    void TurnOffReferenceClock();

    // Seconds, through the connected seeker.
    bool GetDuration(double& seconds);
    bool GetPosition(double& seconds);
    bool GetStop(double& seconds);
    bool GetPlayDuration(double& seconds);
    void SetPosition(double seconds);
    void ResetPosition() { SetPosition(0.0); }
    void SetStop(double seconds);
    void SetPlayDuration(double seconds);

    // 0 to 100, on a sine curve of the audio volume.
    bool GetVolume(BYTE& volume);
    void SetVolume(BYTE volume);

    IMediaControl* GetControl() const { return mControl; }
    IMediaEventEx* GetEvents() const { return mEvents; }
    IMediaSeeking* GetSeeker() const { return mSeeker; }

private:
    bool ReadState(OAFilterState& state);
    bool StepBySeconds(double step);

    bool mKeepAspectRatio;
    CDirectShowWindow* mVideoWindow;
    CDirectShowFilter* mVideoRenderer;
    IGraphBuilder* mGraphBuilder;
    IMediaSeeking* mSeeker;
    IMediaControl* mControl;
    IMediaEventEx* mEvents;
    IMediaFilter* mMediaFilter;
    IBasicVideo* mBasicVideo;
    IBasicAudio* mBasicAudio;
    IVideoWindow* mVideoWindowControl;
    IVMRAspectRatioControl* mAspectControl;
    IVMRAspectRatioControl9* mAspectControl9;
};
