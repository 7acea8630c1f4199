/*
 * Supplies the identifiers, constants and method tables needed to query a device's type and drive
 * its tape transport over COM. A caller asks an object for either interface by its IID, and calls
 * then go by position in the table, not by name.
 */
#pragma once

// The external-device control of capture devices (a camcorder's tape
// transport). Wine's headers only name the two interfaces; their method order
// is the platform's binary interface, declared here up to the last method the
// system calls.
#include <windows.h>

#include <strmif.h>

// Being inline, the identifiers can be included in several source files without duplicate
// definitions.
inline constexpr GUID IID_IAMExtDevice = {
    0xB5730A90, 0x1A2C, 0x11CF, {0x8C, 0x23, 0x00, 0xAA, 0x00, 0x6B, 0x68, 0x14}};
inline constexpr GUID IID_IAMExtTransport = {
    0xA03CD5F0, 0x3045, 0x11CF, {0x8C, 0x44, 0x00, 0xAA, 0x00, 0x6B, 0x68, 0x14}};

// Capability asked of the device, and its answer for a tape recorder.
enum : LONG { ED_DEVCAP_DEVICE_TYPE = 4103, ED_DEVTYPE_VCR = 4104 };

// Transport modes.
enum : LONG {
    // Values for put_Mode and get_Mode. They are not consecutive, 4298 being followed by 4300, so
    // compare them by name and not by range.
    ED_MODE_PLAY = 4296,
    ED_MODE_STOP = 4297,
    ED_MODE_FREEZE = 4298,
    ED_MODE_FF = 4300,
    ED_MODE_REW = 4301,
    ED_MODE_STEP_FWD = 4304,
    ED_MODE_STEP_REV = 4905,
    ED_MODE_PLAY_FASTEST_FWD = 5029,
    ED_MODE_PLAY_FASTEST_REV = 5031,
};

// Reordering, removing or inserting a method would shift later calls to the wrong entry. The three
// IUnknown methods take slots 0 to 2, so GetCapability is slot 3 and get_DevicePort slot 10.
struct IAMExtDevice : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCapability(LONG capability, LONG* value, double* doubleValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExternalDeviceID(LPOLESTR* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExternalDeviceVersion(LPOLESTR* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DevicePower(LONG power) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DevicePower(LONG* power) = 0;
    virtual HRESULT STDMETHODCALLTYPE Calibrate(LONG_PTR event, LONG mode, LONG* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DevicePort(LONG port) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DevicePort(LONG* port) = 0;
};

// The methods before put_Mode must stay even when nobody calls them: they hold slots 3 to 14,
// which puts put_Mode at 15 and get_Mode at 16.
struct IAMExtTransport : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCapability(LONG capability, LONG* value, double* doubleValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MediaState(LONG state) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MediaState(LONG* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_LocalControl(LONG state) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LocalControl(LONG* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatus(LONG item, LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransportBasicParameters(LONG parameter, LONG* value,
                                                                  LPOLESTR* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransportBasicParameters(LONG parameter, LONG value,
                                                                  LPCOLESTR data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransportVideoParameters(LONG parameter, LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransportVideoParameters(LONG parameter, LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransportAudioParameters(LONG parameter, LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransportAudioParameters(LONG parameter, LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mode(LONG mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mode(LONG* mode) = 0;
};
