#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afx.h>

#include <windows.h>

class CBridgeFilters;
class CDirectShowGraph;
class CDirectShowWindow;
class CInputFilters2;
class CNilOutputFilters2;
class COutputFilters2;

// One job on one filter graph: the graph, an input chain, an optional bridge
// and up to four output stages, one per output kind. The base fixes the order
// of building, connecting, running and tearing down, keeps the first error
// text of the job and turns the graph's events into its own broadcasts.
// Concrete administrators override the creation steps they need.
class CDirectShowAdministrator2 : public CBroadcaster, public CListener {
public:
    // Broadcasts: p is the administrator; q is null or its graph.
    enum : LONG {
        kAdministratorCreated = 40749234,  // q: null
        kAdministratorReleased = 40749235, // q: null
        kJobEnded = 1002,                  // q: the graph; the graph stays at its end
        kStateChanged = 1003               // q: the graph
    };

    static const char* const kAbortText;

    // A result code as it is written ("80004005"), for the user's texts.
    static CString FormatErrorCode(HRESULT code);

    CDirectShowAdministrator2();
    // A copy has the other's window and error text but no graph or chains of
    // its own: it never releases what the other created.
    CDirectShowAdministrator2(const CDirectShowAdministrator2& other);
    CDirectShowAdministrator2& operator=(const CDirectShowAdministrator2& other);
    ~CDirectShowAdministrator2() override;

    // Builds and connects everything; false leaves the administrator released
    // with the reason in the error text.
    virtual bool Create();
    virtual void Release();
    virtual bool Connect();
    virtual void Disconnect();
    virtual bool CreateGraph();
    virtual bool CreateInputFilters();
    virtual bool CreateBridgeFilters();
    virtual bool CreateNilOutputFilters();
    virtual bool CreateRenderOutputFilters();
    virtual bool CreateProcessingOutputFilters();
    virtual bool CreateStreamingOutputFilters();
    virtual bool ConnectFilters();
    virtual bool ConnectInput();
    virtual bool ConnectBridge();
    virtual bool ConnectOutput();
    virtual void DisconnectFilters();
    virtual void DisconnectOutput();
    virtual void DisconnectBridge();
    virtual void DisconnectInput();
    virtual void ReleaseStreamingOutputFilters();
    virtual void ReleaseProcessingOutputFilters();
    virtual void ReleaseRenderOutputFilters();
    virtual void ReleaseNilOutputFilters();
    virtual void ReleaseBridgeFilters();
    virtual void ReleaseInputFilters();
    virtual void ReleaseGraph();
    virtual bool Play();
    virtual bool Pause();
    // True only when the graph stopped from another state.
    virtual bool Stop();
    virtual void PromptConnectFailure();
    virtual void PromptPlayFailure();
    virtual void InformError();
    // Clears the job's settings so that the administrator can be configured again.
    virtual void Reset();

    bool ListenToMessage(LONG message, void* p, void* q) override;

    CDirectShowGraph* GetGraph() const { return mGraph; }
    // Takes effect at the next Connect.
    void SetVideoWindow(CDirectShowWindow* window) { mVideoWindow = window; }
    CDirectShowWindow* GetVideoWindow() const { return mVideoWindow; }
    CInputFilters2* GetInputFilters() const { return mInputFilters; }
    CBridgeFilters* GetBridgeFilters() const { return mBridgeFilters; }
    CNilOutputFilters2* GetNilOutputFilters() const { return mNilOutputFilters; }
    COutputFilters2* GetRenderOutputFilters() const { return mRenderOutputFilters; }
    COutputFilters2* GetProcessingOutputFilters() const { return mProcessingOutputFilters; }
    CNilOutputFilters2* GetStreamingOutputFilters() const { return mStreamingOutputFilters; }

    // Stored only while no text is kept: the first error of a job wins.
    void SetErrorText(const char* text);
    CString& GetErrorText() { return mErrorText; }

    bool IsPlaying();
    bool IsPaused();
    // True without a graph.
    bool IsStopped();
    void SetPosition(double seconds);
    void SetStop(double seconds);
    bool GetVolume(BYTE& volume);
    void SetVolume(BYTE volume);
    bool IsFullScreen();
    bool ShowFullScreen(bool fullScreen);
    void Snap();

protected:
    // Records the text of a stage that could not be made or did not connect.
    bool ConnectStage(bool made, COutputFilters2* stage, CInputFilters2* source, const char* createText,
                      const char* connectText);

    CDirectShowGraph* mGraph;
    CDirectShowWindow* mVideoWindow;
    CInputFilters2* mInputFilters;
    CBridgeFilters* mBridgeFilters;
    CNilOutputFilters2* mNilOutputFilters;
    COutputFilters2* mRenderOutputFilters;
    COutputFilters2* mProcessingOutputFilters;
    CNilOutputFilters2* mStreamingOutputFilters;
    CString mErrorText;
};
