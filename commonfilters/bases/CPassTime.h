#pragma once

#include "contracts/FilterInterfaces.h"

// The pass time a filter answers IPassTime with. It lives inside its filter,
// so its IUnknown is the owner's: the owner hands out `this` as IPassTime.
class CPassTime : public IPassTime {
public:
    explicit CPassTime(IUnknown *owner) : m_Owner(owner), m_PassTime(0.0) {}
    virtual ~CPassTime() {}
    CPassTime(const CPassTime &) = delete;
    CPassTime &operator=(const CPassTime &) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override {
        return m_Owner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_Owner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_Owner->Release(); }

    STDMETHODIMP GetPassTime(double *seconds) override;

    void SetPassTime(double seconds) { m_PassTime = seconds; }
    void Clear() { m_PassTime = 0.0; }
    double Get() const { return m_PassTime; }

private:
    IUnknown *const m_Owner;
    volatile double m_PassTime;
};
