// Encoders of the tests' own for the codec testers, served by class id.
#pragma once

#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CBasePin.h"
#include "platform/dshowbase/CMediaType.h"

#include <vfwmsgs.h>

#include <functional>
#include <vector>

// An encoder of the test's own: its input takes what the rule allows and
// its output offers the types given.
typedef std::function<bool(const CMediaType&)> TAccepts;

// Input pin that leaves the choice of types to the test's rule. S_FALSE refuses a type without
// reporting an error; the pin base classes accept only S_OK.
class CTestEncoderInput : public CBaseInputPin {
public:
    CTestEncoderInput(CBaseFilter* filter, CCritSec* lock, const WCHAR* name, TAccepts accepts)
        : CBaseInputPin(TEXT("Encoder in"), filter, lock, &mResult, name), mAccepts(accepts) {}
    // The rule must hold a callable: an empty std::function throws std::bad_function_call here.
    HRESULT CheckMediaType(const CMediaType* type) override { return mAccepts(*type) ? S_OK : S_FALSE; }

private:
    HRESULT mResult = S_OK;
    TAccepts mAccepts;
};

class CTestEncoderOutput : public CBasePin {
public:
    CTestEncoderOutput(CBaseFilter* filter, CCritSec* lock, const WCHAR* name, std::vector<CMediaType> types)
        : CBasePin(TEXT("Encoder out"), filter, lock, nullptr, name, PINDIR_OUTPUT), mTypes(types) {}
    // Only major type and subtype are compared, so a type with another format block still passes.
    HRESULT CheckMediaType(const CMediaType* type) override {
        for (const CMediaType& offered : mTypes)
            if (offered.majortype == type->majortype && offered.subtype == type->subtype)
                return S_OK;
        return S_FALSE;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        // Given two types, positions 0 and 1 return them and position 2 ends the enumeration with
        // a success code, not an error.
        if (position >= static_cast<int>(mTypes.size()))
            return VFW_S_NO_MORE_ITEMS;
        *type = mTypes[position];
        return S_OK;
    }
    // CBasePin leaves the flush calls to the derived class, so both are needed to make this pin
    // instantiable.
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }

private:
    std::vector<CMediaType> mTypes;
};

class CTestEncoder : public CBaseFilter {
public:
    CTestEncoder(const GUID& clsid, bool audio, TAccepts accepts, std::vector<CMediaType> types)
        : CBaseFilter(TEXT("Test encoder"), nullptr, &mLock, clsid),
          mIn(this, &mLock, audio ? L"Audio In" : L"Video In", accepts),
          mOut(this, &mLock, audio ? L"Audio Out" : L"Video Out", types) {}
    int GetPinCount() override { return 2; }
    // The cast gives the conditional a common type, since the two pin classes are not related by
    // pointer conversion.
    CBasePin* GetPin(int n) override {
        return n == 0 ? static_cast<CBasePin*>(&mIn) : n == 1 ? &mOut : nullptr;
    }

private:
    // Declared before the pins, so it is constructed before them and destroyed after them; both
    // hold its address.
    CCritSec mLock;
    CTestEncoderInput mIn;
    CTestEncoderOutput mOut;
};

// Serves new test encoders of one class id while it lives.
class CEncoderFactory : public IClassFactory {
public:
    CEncoderFactory(const GUID& id, bool audio, TAccepts accepts, std::vector<CMediaType> types)
        : mId(id), mAudio(audio), mAccepts(accepts), mTypes(types) {
        // Registered for repeated use, so CoCreateInstance in this process can ask for this id
        // many times. If registration fails the cookie stays 0 and the destructor revokes nothing.
        CoRegisterClassObject(id, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &mCookie);
    }
    virtual ~CEncoderFactory() {
        if (mCookie)
            CoRevokeClassObject(mCookie);
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives as long as its C++ owner keeps it, and no Release deletes it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        // The filter is built without an outer object, so aggregation is refused.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CTestEncoder* filter = new CTestEncoder(mId, mAudio, mAccepts, mTypes);
        // A new filter starts at count 0. Holding it makes 1, a successful query 2, and the
        // release below leaves the caller's 1. If the query fails, that release drops it to 0 and
        // deletes the filter.
        filter->NonDelegatingAddRef();
        HRESULT hr = filter->NonDelegatingQueryInterface(riid, ppv);
        filter->NonDelegatingRelease();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    GUID mId;
    bool mAudio;
    TAccepts mAccepts;
    std::vector<CMediaType> mTypes;
    DWORD mCookie = 0;
};
