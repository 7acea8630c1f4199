#pragma once

#include <windows.h>
#include <unknwn.h>

// The interfaces of filters this system does not provide are known only by
// their method slots; every slot takes up to two pointer-sized arguments,
// which the callee reads as its own parameter types.
struct IOutsideSlots : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Slot1(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot2(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot3(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot4(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot5(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot6(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot7(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot8(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot9(LONG_PTR a, LONG_PTR b) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot10(LONG_PTR a, LONG_PTR b) = 0;
};
