#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

#include <vector>

// A filter whose output pins exist only once the filter does: they are
// searched once per creation, sorted by what their first type carries.
class CMultiOutputFilter : public CDirectShowFilter {
public:
    CMultiOutputFilter(CDirectShowGraph* graph, const char* name);
    ~CMultiOutputFilter() override;

    // Every found pin, then the filter; the next creation searches afresh.
    void Release() override;
    virtual void FindOutputPins();

    int GetStreamPinCount();
    int GetVideoPinCount();
    int GetAudioPinCount();
    int GetSubtitlePinCount();
    // Null beyond the list.
    CFilterPin* GetStreamPin(int index);
    CFilterPin* GetVideoPin(int index);
    CFilterPin* GetAudioPin(int index);
    CFilterPin* GetSubtitlePin(int index);
    bool HasAudioOrVideo();

protected:
    void ReleaseOutputPins();

private:
    CMultiOutputFilter(const CMultiOutputFilter&) = delete;
    CMultiOutputFilter& operator=(const CMultiOutputFilter&) = delete;
    static CFilterPin* At(const std::vector<CFilterPin*>& list, int index);

    std::vector<CFilterPin*> mStreamPins;
    std::vector<CFilterPin*> mVideoPins;
    std::vector<CFilterPin*> mAudioPins;
    std::vector<CFilterPin*> mSubtitlePins;
};

// A source of a file, a device or a disc.
class CSourceFilter : public CMultiOutputFilter {
public:
    CSourceFilter(CDirectShowGraph* graph, const char* name) : CMultiOutputFilter(graph, name) {}
    virtual void SetFilePath(const char* path) { (void)path; }
};

// A splitter; its id is set by the input chain that creates it.
class CSplitterFilter : public CMultiOutputFilter {
public:
    CSplitterFilter(CDirectShowGraph* graph, const char* name);
    ~CSplitterFilter() override;

    // The output lists, then the input pin.
    void Release() override;
    CFilterPin* GetInputPin() { return mInputPin; }

private:
    CFilterPin* mInputPin;
};

// A device of a category of the system device enumerator, found by its
// friendly name and, when given, its moniker's display name.
class CCaptureDeviceFilter : public CSourceFilter {
public:
    CCaptureDeviceFilter(CDirectShowGraph* graph, const char* name);

    bool Create() override;
    virtual void SetDisplayName(const char* name) { mDisplayName = name ? name : ""; }
    virtual bool CreateFromMoniker();
    // Binds the first matching moniker of the category.
    virtual bool FindMoniker(GUID category);

    void SetDeviceName(const char* name) { mDeviceName = name ? name : ""; }
    const CString& GetDisplayName() const { return mDisplayName; }
    const CString& GetDeviceName() const { return mDeviceName; }

protected:
    CString mDisplayName;
    CString mDeviceName;
    GUID mCategory;
};
