// The test module's filters and the interfaces the tests read them through.
#pragma once

#include <guiddef.h>
#include <strmif.h>
#include <windows.h>

// {C2EBF623-1F01-434C-BA24-39E083E32E60}
DEFINE_GUID(CLSID_TestSource, 0xc2ebf623, 0x1f01, 0x434c, 0xba, 0x24, 0x39, 0xe0, 0x83, 0xe3, 0x2e, 0x60);
// {A0134486-E7B4-4458-B673-93129CC94C75}
DEFINE_GUID(CLSID_TestInvert, 0xa0134486, 0xe7b4, 0x4458, 0xb6, 0x73, 0x93, 0x12, 0x9c, 0xc9, 0x4c, 0x75);
// {34F4E4FC-D192-4649-9B0A-39F2F9C95DB6}
DEFINE_GUID(CLSID_TestInPlace, 0x34f4e4fc, 0xd192, 0x4649, 0x9b, 0x0a, 0x39, 0xf2, 0xf9, 0xc9, 0x5d, 0xb6);
// {63D157D2-0A19-4921-81B1-52EA5721990E}
DEFINE_GUID(CLSID_TestSink, 0x63d157d2, 0x0a19, 0x4921, 0x81, 0xb1, 0x52, 0xea, 0x57, 0x21, 0x99, 0x0e);
// Private subtypes: the source's video, the inverted video, the source's audio.
// {8A887FE5-8D7A-4C7B-B6A5-D7606F5D3364}
DEFINE_GUID(MEDIASUBTYPE_TestRaw, 0x8a887fe5, 0x8d7a, 0x4c7b, 0xb6, 0xa5, 0xd7, 0x60, 0x6f, 0x5d, 0x33, 0x64);
// {19A1649A-D527-463F-9A41-AFECD3030D34}
DEFINE_GUID(MEDIASUBTYPE_TestInverted, 0x19a1649a, 0xd527, 0x463f, 0x9a, 0x41, 0xaf, 0xec, 0xd3, 0x03, 0x0d,
            0x34);
// {034E9525-F624-4AAC-8BAD-20F737D15AB0}
DEFINE_GUID(MEDIASUBTYPE_TestAudio, 0x034e9525, 0xf624, 0x4aac, 0x8b, 0xad, 0x20, 0xf7, 0x37, 0xd1, 0x5a,
            0xb0);
// {C8DDC26A-CE05-4284-842F-685C1441B022}
DEFINE_GUID(IID_ITestSink, 0xc8ddc26a, 0xce05, 0x4284, 0x84, 0x2f, 0x68, 0x5c, 0x14, 0x41, 0xb0, 0x22);
// {DFAA6ECB-1B6D-49BC-A6CC-9EE4420C1C75}
DEFINE_GUID(IID_ITestSource, 0xdfaa6ecb, 0x1b6d, 0x49bc, 0xa6, 0xcc, 0x9e, 0xe4, 0x42, 0x0c, 0x1c, 0x75);
// {FE11AB50-7CFC-49DA-89D9-9D0BE052D84B}
DEFINE_GUID(IID_ITestInPlace, 0xfe11ab50, 0x7cfc, 0x49da, 0x89, 0xd9, 0x9d, 0x0b, 0xe0, 0x52, 0xd8, 0x4b);

// The stream the test source sends: video frames of a 16x8 32-bit picture
// (also offered as 32x4) at 30 frames per second, audio blocks of 50 ms of 8 kHz 16-bit mono.
// Each payload starts with the sample's index, followed by bytes
// (index + offset) & 0xFF.
namespace TestStream {
const LONG kVideoFrames = 300;
const LONG kVideoWidth = 16;
const LONG kVideoHeight = 8;
const LONG kVideoFrameBytes = kVideoWidth * kVideoHeight * 4;
const LONG kVideoWideWidth = 32;
const LONG kVideoWideHeight = 4;
const REFERENCE_TIME kVideoPeriod = 333333;
const LONG kAudioBlocks = 200;
const LONG kAudioBlockBytes = 800;
const REFERENCE_TIME kAudioPeriod = 500000;
// The in-place test filter writes this into a payload's last byte.
const BYTE kInPlaceMark = 0x5A;
} // namespace TestStream

struct TestSampleRecord {
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    HRESULT timeResult;
    LONG length;
    BYTE head[8];
    BYTE last;
    BOOL discontinuity;
};

// What the sink saw.
struct ITestSink : public IUnknown {
    // The types accepted: the major type and subtype, or, with a null
    // subtype, any uncompressed video picture.
    virtual HRESULT STDMETHODCALLTYPE SetAccept(const GUID* majortype, const GUID* subtype) = 0;
    // Accept only the pin's own allocator.
    virtual HRESULT STDMETHODCALLTYPE SetRefuseForeignAllocator(BOOL refuse) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSampleCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSample(LONG index, TestSampleRecord* record) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFlushCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // Accept only pictures of this width (0: any).
    virtual HRESULT STDMETHODCALLTYPE SetAcceptWidth(LONG width) = 0;
};

struct ITestSource : public IUnknown {
    // Streaming threads that exist now.
    virtual HRESULT STDMETHODCALLTYPE GetThreadCount(LONG* count) = 0;
    // Hand the buffers downstream read-only from the next connection on.
    virtual HRESULT STDMETHODCALLTYPE SetReadOnly(BOOL readOnly) = 0;
};

// {3D63356A-F2BA-4EBA-ABBF-C02EB4D759E0}
DEFINE_GUID(IID_ITestInvert, 0x3d63356a, 0xf2ba, 0x4eba, 0xab, 0xbf, 0xc0, 0x2e, 0xb4, 0xd7, 0x59, 0xe0);

struct ITestInvert : public IUnknown {
    // Drops every frame whose index is a multiple of n (0: none).
    virtual HRESULT STDMETHODCALLTYPE SetDropEvery(LONG n) = 0;
};

struct ITestInPlace : public IUnknown {
    // Samples copied because input and output had different allocators.
    virtual HRESULT STDMETHODCALLTYPE GetCopyCount(LONG* count) = 0;
};
