#pragma once

#include <afx.h>

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CDirectShowGraph;
struct IPassTime;

// One DirectShow filter of one graph. The concrete wrappers fill in the
// identity (class id and fallback, or a DMO, or a compressor found by name)
// in their constructors and configure the filter in CompleteCreate.
class CDirectShowFilter {
public:
    CDirectShowFilter(CDirectShowGraph* graph, const char* name);
    // Nothing in the system copies a wrapper: a copy takes the identity and
    // the graph, never the other's filter or its references.
    CDirectShowFilter(const CDirectShowFilter& other);
    CDirectShowFilter& operator=(const CDirectShowFilter& other);
    virtual ~CDirectShowFilter();

    // Each releases the filter first.
    void SetGraph(CDirectShowGraph* graph);
    void SetName(const char* name);
    void SetId(GUID id, bool dmo, bool vcm, bool acm);
    GUID& GetId() { return mId; }
    CDirectShowGraph* GetGraph() const { return mGraph; }
    // No reference is added.
    IBaseFilter* GetFilter() const { return mFilter; }
    const CString& GetName() const { return mName; }

    // True at once when the filter exists; otherwise creates it by its one
    // route and adds it to the graph under the display name.
    virtual bool Create();
    virtual void Release();
    // Called after a successful creation; the wrappers configure their filter here.
    virtual void CompleteCreate();
    virtual void PromptCreateError();
    virtual bool SetPosition(double seconds);
    virtual bool GetPosition(double& seconds);
    virtual bool GetDuration(double& seconds);
    // Seconds of stream that have passed through one of the system's own filters.
    virtual bool GetPassTime(double& seconds);
    virtual CString GetStatus();

    bool CreateDmo();
    bool CreateVcm();
    bool CreateAcm();
    bool CreateFilter();

    bool HasSettings();
    void ShowSettings();

    // Creation failures are prompted only while this is set: the codec and
    // format system sets it once its own probing is done.
    static bool sPromptError;

    // The creation error texts.
    static CString GetCreateErrorText(const char* name, bool ownComponent, bool standardComponent);

protected:
    // The compressor route: the first moniker of the category whose display
    // name holds a codec name right after a backslash or a digit.
    bool CreateCompressor(REFCLSID category);
    IMediaSeeking* GetSeeking();

    CDirectShowGraph* mGraph;
    IBaseFilter* mFilter;
    IMediaSeeking* mSeeking;
    IPassTime* mPassTime;
    CString mName;
    CString mCodecName;
    CString mCodecName2;
    GUID mId;
    GUID mFallbackId;
    GUID mDmoCategory;
    bool mIsDmo;
    bool mIsVcm;
    bool mIsAcm;
    bool mOwnComponent;
    bool mStandardComponent;
};

// True when name occurs in the display name right after a backslash or a
// decimal digit, so that a name never matches inside a longer one.
bool MatchesCompressorName(const char* displayName, const char* name);
