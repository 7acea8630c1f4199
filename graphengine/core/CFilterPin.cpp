/*
 * Finds a COM pin on a filter, holds one reference to it and records which wrapper it is connected
 * to. GetPin picks one of three searches, by tag, index or media type, and caches the result in
 * mPin; the type queries go through it. Connect and Disconnect let the graph do the work and keep
 * the mConnectedPin pointers of both ends in step. Release disconnects before it drops the COM
 * pin, and assignment, SetPin and SetMediaType rely on it.
 */
#include "graphengine/core/CFilterPin.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "platform/dshowbase/CMediaType.h"

#include <cstring>

namespace {

CString PinText(const WCHAR* text) {
    CString result;
    if (!text)
        return result;
    // Passing -1 makes the size include the terminating zero: "Video" needs 6 bytes, and
    // ReleaseBuffer then sets the length to 5. A failed conversion gives an empty string.
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        char* buffer = result.GetBuffer(size);
        WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, size, nullptr, nullptr);
        result.ReleaseBuffer();
    }
    return result;
}

bool Contains(const CString& text, const char* part) { return strstr(text, part) != nullptr; }

bool IsConnected(IPin* pin) {
    IPin* peer = nullptr;
    if (FAILED(pin->ConnectedTo(&peer)) || !peer)
        return false;
    peer->Release();
    return true;
}

bool SubtypeIs(const AM_MEDIA_TYPE& type, const GUID& subtype) { return type.subtype == subtype; }
bool FormatTypeIs(const AM_MEDIA_TYPE& type, const GUID& formatType) { return type.formattype == formatType; }

} // namespace

// The tag given here is just a label until SearchTag turns mByTag on. With mIndex at -1 and both
// GUIDs null, GetPin takes the first unconnected pin of this direction.
CFilterPin::CFilterPin(CDirectShowFilter* owner, const char* tag, bool input)
    : mFilter(owner), mTag(tag ? tag : ""), mInput(input), mPin(nullptr), mConnectedPin(nullptr),
      mMajorType(GUID_NULL), mSubType(GUID_NULL), mByTag(false), mDynamic(false), mIndex(-1) {}

CFilterPin::CFilterPin(const CFilterPin& other)
    : mFilter(other.mFilter), mTag(other.mTag), mTag2(other.mTag2), mInput(other.mInput), mPin(nullptr),
      mConnectedPin(nullptr), mMajorType(other.mMajorType), mSubType(other.mSubType), mByTag(other.mByTag),
      mDynamic(other.mDynamic), mIndex(other.mIndex) {}

CFilterPin& CFilterPin::operator=(const CFilterPin& other) {
    if (this == &other)
        return *this;
    // Done before mFilter changes, because Disconnect reaches the graph through the old filter.
    Release();
    mFilter = other.mFilter;
    mTag = other.mTag;
    mTag2 = other.mTag2;
    mInput = other.mInput;
    mMajorType = other.mMajorType;
    mSubType = other.mSubType;
    mByTag = other.mByTag;
    mDynamic = other.mDynamic;
    mIndex = other.mIndex;
    return *this;
}

CFilterPin::~CFilterPin() { Release(); }

// A pin already held stays in use; the new tag counts at the next lookup.
void CFilterPin::SearchTag(const char* tag, bool byTag) {
    mTag = tag ? tag : "";
    mByTag = byTag;
}

void CFilterPin::SearchTag2(const char* tag) { mTag2 = tag ? tag : ""; }

void CFilterPin::SetMediaType(GUID major, GUID subtype) {
    Release();
    mMajorType = major;
    mSubType = subtype;
}

void CFilterPin::SetPin(IPin* pin) {
    if (pin == mPin)
        return;
    Release();
    mPin = pin;
}

CDirectShowGraph* CFilterPin::GetGraph() const { return mFilter ? mFilter->GetGraph() : nullptr; }

IPin* CFilterPin::GetPin() {
    if (mPin) {
        if (!mDynamic || mConnectedPin)
            return mPin;
        Release();
    }
    if (!mFilter || !mFilter->GetFilter())
        return nullptr;
    // The order is tag, then index, then media type. The second tag is tried after the first has
    // matched no pin at all.
    if (mByTag) {
        mPin = SearchByTag(mTag);
        if (!mPin && !mTag2.IsEmpty())
            mPin = SearchByTag(mTag2);
    } else if (mIndex != -1) {
        mPin = SearchByIndex();
    } else {
        mPin = SearchByMediaType();
    }
    return mPin;
}

bool CFilterPin::IsOwnDirection(IPin* pin) const {
    PIN_DIRECTION direction;
    return SUCCEEDED(pin->QueryDirection(&direction)) && (direction == PINDIR_INPUT) == mInput;
}

IPin* CFilterPin::SearchByTag(const char* tag) {
    IEnumPins* pins = nullptr;
    if (!tag || FAILED(mFilter->GetFilter()->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        bool match = false;
        PIN_INFO info;
        if (SUCCEEDED(pin->QueryPinInfo(&info))) {
            // QueryPinInfo adds a reference to the filter, which must be given back for each pin.
            if (info.pFilter)
                info.pFilter->Release();
            match = (info.dir == PINDIR_INPUT) == mInput && Contains(PinText(info.achName), tag);
        }
        if (!match) {
            LPWSTR id = nullptr;
            if (SUCCEEDED(pin->QueryId(&id)) && id) {
                match = Contains(PinText(id), tag);
                CoTaskMemFree(id);
            }
        }
        // The match keeps the reference Next gave it, which becomes mPin's; the others are dropped
        // here.
        if (match)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

IPin* CFilterPin::SearchByIndex() {
    IEnumPins* pins = nullptr;
    if (FAILED(mFilter->GetFilter()->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    int position = 0;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        // position grows for pins of this direction alone, as && skips the increment otherwise.
        // With one input followed by two outputs, an output index of 1 gives the third pin.
        if (IsOwnDirection(pin) && position++ == mIndex)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

bool CFilterPin::MatchesMediaType(IPin* pin) const {
    if (IsConnected(pin))
        return false;
    if (mMajorType == GUID_NULL && mSubType == GUID_NULL)
        return true;
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    bool match = false;
    AM_MEDIA_TYPE* type = nullptr;
    while (!match && types->Next(1, &type, nullptr) == S_OK) {
        // S_FALSE is a refusal but also a success code, so the result is compared with S_OK.
        if (pin->QueryAccept(type) == S_OK) {
            // A null GUID leaves its half open: a major type with a null subtype accepts every
            // subtype of it, and a null major type compares the subtype alone.
            if (mMajorType == GUID_NULL)
                match = type->subtype == mSubType;
            else
                match = type->majortype == mMajorType && (type->subtype == mSubType || mSubType == GUID_NULL);
        }
        DeleteMediaType(type);
    }
    types->Release();
    return match;
}

IPin* CFilterPin::SearchByMediaType() {
    IEnumPins* pins = nullptr;
    if (FAILED(mFilter->GetFilter()->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        if (IsOwnDirection(pin) && MatchesMediaType(pin))
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

bool CFilterPin::Connect(CFilterPin* peer, const AM_MEDIA_TYPE* type) {
    CDirectShowGraph* graph = GetGraph();
    if (!graph || !peer)
        return false;
    // Both ends drop their old links first, so that no former peer goes on pointing at a wrapper
    // that has moved on.
    Disconnect();
    peer->Disconnect();
    // A given type is a preference: when it fails, a second attempt passes null. Without one there
    // is a single attempt.
    if (!graph->ConnectPins(this, peer, type) && !(type && graph->ConnectPins(this, peer, nullptr)))
        return false;
    mConnectedPin = peer;
    peer->mConnectedPin = this;
    return true;
}

void CFilterPin::Disconnect() {
    CDirectShowGraph* graph = GetGraph();
    if (!graph || !mConnectedPin)
        return;
    CFilterPin* peer = mConnectedPin;
    // A peer that points elsewhere belongs to another link and is left alone.
    if (peer->mConnectedPin == this) {
        graph->DisconnectPin(peer);
        peer->mConnectedPin = nullptr;
    }
    graph->DisconnectPin(this);
    mConnectedPin = nullptr;
}

void CFilterPin::Release() {
    // Must come first: the graph is asked to disconnect while mPin is still held.
    Disconnect();
    if (mPin) {
        mPin->Release();
        mPin = nullptr;
    }
}

bool CFilterPin::AnyType(bool (*test)(const AM_MEDIA_TYPE& type, const GUID& value), const GUID& value) {
    IPin* pin = GetPin();
    if (!pin)
        return false;
    AM_MEDIA_TYPE connection;
    memset(&connection, 0, sizeof connection);
    // A connected pin has one agreed type, and that alone is tested; the offered types matter when
    // there is no connection.
    if (SUCCEEDED(pin->ConnectionMediaType(&connection))) {
        bool result = test(connection, value);
        FreeMediaType(connection);
        return result;
    }
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    bool result = false;
    AM_MEDIA_TYPE* type = nullptr;
    while (!result && types->Next(1, &type, nullptr) == S_OK) {
        result = test(*type, value);
        DeleteMediaType(type);
    }
    types->Release();
    return result;
}

bool CFilterPin::HasSubType(const GUID& subtype) { return AnyType(SubtypeIs, subtype); }

bool CFilterPin::HasFormatType(const GUID& formatType) { return AnyType(FormatTypeIs, formatType); }

bool CFilterPin::GetTypes(GUID& major, GUID& subtype, GUID& formatType) {
    IPin* pin = GetPin();
    if (!pin)
        return false;
    AM_MEDIA_TYPE connection;
    memset(&connection, 0, sizeof connection);
    if (SUCCEEDED(pin->ConnectionMediaType(&connection))) {
        major = connection.majortype;
        subtype = connection.subtype;
        formatType = connection.formattype;
        FreeMediaType(connection);
        return true;
    }
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    AM_MEDIA_TYPE* type = nullptr;
    // Without a connection the first offered type is reported, with no look at the rest; on false
    // the three outputs are unchanged.
    bool found = types->Next(1, &type, nullptr) == S_OK && type;
    if (found) {
        major = type->majortype;
        subtype = type->subtype;
        formatType = type->formattype;
        DeleteMediaType(type);
    }
    types->Release();
    return found;
}
