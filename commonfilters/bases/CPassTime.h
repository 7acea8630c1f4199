#pragma once

#include "contracts/FilterInterfaces.h"

// The pass time a filter answers IPassTime with. It lives inside its filter,
// so its IUnknown is the owner's: the owner hands out `this` as IPassTime.
class CPassTime : public IPassTime {
public:
    explicit CPassTime(IUnknown* owner) : mOwner(owner), mPassTime(0.0) {}
    virtual ~CPassTime() {}
    CPassTime(const CPassTime&) = delete;
    CPassTime& operator=(const CPassTime&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return mOwner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return mOwner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return mOwner->Release(); }

    STDMETHODIMP GetPassTime(double* seconds) override;

    void SetPassTime(double seconds) { mPassTime = seconds; }
    void Clear() { mPassTime = 0.0; }
    double Get() const { return mPassTime; }

private:
    IUnknown* const mOwner;
    volatile double mPassTime;
};
