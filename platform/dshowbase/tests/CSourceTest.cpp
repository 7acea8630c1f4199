/*
 * Builds a source filter with two bare stream pins and checks the pin table its base class keeps:
 * how pins enter and leave it, how an open enumerator reacts, and how a pin is found by its id. No
 * data flows here; the stream class supplies just the overrides that let it be created.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/DShowBase.h"

namespace {

// {5E2B7C1A-9F43-4D6E-8A21-3C4B5D6E7F80}
const CLSID CLSID_PinSource = {0x5e2b7c1a, 0x9f43, 0x4d6e, {0x8a, 0x21, 0x3c, 0x4b, 0x5d, 0x6e, 0x7f, 0x80}};

class CEmptyStream : public CSourceStream {
public:
    CEmptyStream(CSource* pSource, LPCWSTR name) : CSourceStream(NAME("Empty"), NULL, pSource, name) {}
    HRESULT FillBuffer(IMediaSample*) override { return S_FALSE; }
    HRESULT DecideBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    HRESULT GetMediaType(CMediaType* pmt) override {
        pmt->SetType(&MEDIATYPE_Stream);
        return S_OK;
    }
};

class CPinSource : public CSource {
public:
    CPinSource() : CSource(NAME("Pin source"), NULL, CLSID_PinSource) {}
};

} // namespace

TEST(CSource, PinsAddThemselvesAndEnumeratorsNoticeTheChange) {
    CPinSource* source = new CPinSource;
    // The count starts at zero, so this is the one reference that the closing Release gives back.
    source->AddRef();
    // The pointer need not be kept: the constructor puts the pin into the source's table, and the
    // source deletes the pins it still has when it goes.
    new CEmptyStream(source, L"First");
    IEnumPins* pins = NULL;
    ASSERT_EQ(S_OK, source->EnumPins(&pins));
    CEmptyStream* second = new CEmptyStream(source, L"Second");

    IPin* pin = NULL;
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, pins->Next(1, &pin, NULL));
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, pins->Skip(1));
    ASSERT_EQ(S_OK, pins->Reset());
    IPin* all[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, hence S_FALSE with 2 fetched.
    EXPECT_EQ(S_FALSE, pins->Next(3, all, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(static_cast<IPin*>(second), all[1]);
    all[0]->Release();
    all[1]->Release();

    // Pins are known by their number from 1.
    LPWSTR id = NULL;
    ASSERT_EQ(S_OK, second->QueryId(&id));
    EXPECT_EQ(0, lstrcmpW(L"2", id));
    EXPECT_EQ(S_OK, source->FindPin(id, &pin));
    EXPECT_EQ(static_cast<IPin*>(second), pin);
    pin->Release();
    CoTaskMemFree(id);

    // A pin that goes takes its place in the table with it.
    delete second;
    EXPECT_EQ(1, source->GetPinCount());
    EXPECT_EQ(VFW_E_ENUM_OUT_OF_SYNC, pins->Next(1, &pin, NULL));
    pins->Release();
    EXPECT_EQ(0u, source->Release());
}
