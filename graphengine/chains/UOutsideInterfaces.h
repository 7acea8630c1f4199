#pragma once

#include <unknwn.h>
#include <windows.h>

struct IWMProfile;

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

// The platform ASF writer's configuration interface, which the platform's
// headers lack; asked for by kConfigAsfWriter2.
struct IOutsideAsfWriter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ConfigureFilterUsingProfileId(DWORD id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentProfileId(DWORD* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConfigureFilterUsingProfileGuid(REFGUID profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentProfileGuid(GUID* profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConfigureFilterUsingProfile(IWMProfile* profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentProfile(IWMProfile** profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetIndexMode(BOOL index) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndexMode(BOOL* index) = 0;
};

extern const GUID kConfigAsfWriter2;
