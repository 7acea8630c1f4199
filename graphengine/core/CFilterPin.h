#pragma once

#include <afx.h>

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CDirectShowFilter;
class CDirectShowGraph;

// One pin of a filter wrapper, named by a tag found in pin names (or pin
// identifiers), by its index among the pins of its direction, or by a media
// type it offers. The COM pin is found on first use.
class CFilterPin {
public:
    CFilterPin(CDirectShowFilter* owner, const char* tag, bool input);
    // A copy names the same pin but holds no COM pin and no peer.
    CFilterPin(const CFilterPin& other);
    CFilterPin& operator=(const CFilterPin& other);
    virtual ~CFilterPin();

    void SearchTag(const char* tag, bool byTag);
    void SearchTag2(const char* tag);
    void SetIndex(int index) { mIndex = index; }
    // A pin the filter creates on demand: looked up again while unconnected.
    void MakeDynamic(bool dynamic) { mDynamic = dynamic; }
    // Releases (and so disconnects) the pin first.
    void SetMediaType(GUID major, GUID subtype);
    // Takes over the caller's reference.
    void SetPin(IPin* pin);

    bool IsInputPin() const { return mInput; }
    CDirectShowFilter* GetFilter() const { return mFilter; }
    CDirectShowGraph* GetGraph() const;
    CFilterPin* GetConnectedPin() const { return mConnectedPin; }
    const CString& GetTag() const { return mTag; }

    // No reference is added for the caller; null when no pin matches.
    IPin* GetPin();
    bool Connect(CFilterPin* peer, const AM_MEDIA_TYPE* type);
    void Disconnect();
    void Release();

    bool HasSubType(const GUID& subtype);
    bool HasFormatType(const GUID& formatType);
    bool GetTypes(GUID& major, GUID& subtype, GUID& formatType);

private:
    IPin* SearchByTag(const char* tag);
    IPin* SearchByIndex();
    IPin* SearchByMediaType();
    bool IsOwnDirection(IPin* pin) const;
    bool MatchesMediaType(IPin* pin) const;
    // Calls test on the connection's type, or on each offered type until it answers true.
    bool AnyType(bool (*test)(const AM_MEDIA_TYPE& type, const GUID& value), const GUID& value);

    CDirectShowFilter* mFilter;
    CString mTag;
    CString mTag2;
    bool mInput;
    IPin* mPin;
    CFilterPin* mConnectedPin;
    GUID mMajorType;
    GUID mSubType;
    bool mByTag;
    bool mDynamic;
    int mIndex;
};
