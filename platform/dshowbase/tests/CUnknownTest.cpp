/*
 * Creates the test filters by class id and checks COM rules on them: which interfaces they answer,
 * that those lead back to one identity, and who holds references on whom. Everything is seen from
 * outside, through QueryInterface and the counts that Release returns. A final Release that
 * returns 0 shows that no pin, enumerator or interface pointer still holds the object. The last
 * test puts a filter inside an outer object and watches the outer's count instead.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/tests/GraphHelpers.h"
#include "platform/dshowbase/tests/TestFilters.h"

#include <control.h>
#include <uuids.h>
#include <vfwmsgs.h>

namespace {

class ComRules : public RegisteredModuleTest {};

// The result is for comparison: its reference is given back at once, so the caller must go on
// holding p. COM makes the IUnknown pointer an object's identity, while its other interface
// pointers may differ in value.
IUnknown* Identity(IUnknown* p) {
    IUnknown* unk = NULL;
    p->QueryInterface(IID_IUnknown, (void**)&unk);
    unk->Release();
    return unk;
}

// Release returns the count that is left, so the added reference cancels out and the caller's own
// view remains.
ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

// An object that aggregates another and counts its own references.
class COuter : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Reaching zero frees nothing, because the test keeps this object on its stack.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    IUnknown* inner = NULL;
    // The 1 stands for the test itself; anything above it is held through the filter's interfaces.
    ULONG refs = 1;
};

} // namespace

TEST_F(ComRules, FiltersAnswerTheirInterfacesWithOneIdentity) {
    const struct {
        const CLSID* clsid;
        const IID* iid;
        bool answered;
    } cases[] = {
        {&CLSID_TestSource, &IID_IBaseFilter, true},    {&CLSID_TestSource, &IID_IMediaFilter, true},
        {&CLSID_TestSource, &IID_IPersist, true},       {&CLSID_TestSource, &IID_ITestSource, true},
        {&CLSID_TestSource, &IID_IMediaSeeking, false}, {&CLSID_TestSource, &IID_IPin, false},
        {&CLSID_TestInvert, &IID_IBaseFilter, true},    {&CLSID_TestInvert, &IID_IMediaSeeking, false},
        {&CLSID_TestInvert, &IID_ITestSink, false},     {&CLSID_TestInPlace, &IID_ITestInPlace, true},
        {&CLSID_TestSink, &IID_IMediaSeeking, true},    {&CLSID_TestSink, &IID_IMediaPosition, true},
        {&CLSID_TestSink, &IID_ITestSink, true},        {&CLSID_TestSink, &IID_IMemInputPin, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        IBaseFilter* filter = CreateFilter(*c.clsid);
        ASSERT_NE(nullptr, filter);
        EXPECT_EQ(1u, RefCount(filter));
        // A non-null start value makes the later null check prove that a refusal clears the
        // pointer.
        void* p = (void*)1;
        HRESULT hr = filter->QueryInterface(*c.iid, &p);
        if (c.answered) {
            ASSERT_EQ(S_OK, hr);
            IUnknown* unk = (IUnknown*)p;
            EXPECT_EQ(Identity(filter), Identity(unk));
            // Back again from the new interface.
            IBaseFilter* back = NULL;
            EXPECT_EQ(S_OK, unk->QueryInterface(IID_IBaseFilter, (void**)&back));
            EXPECT_EQ(filter, back);
            back->Release();
            // The reference from CreateFilter and the one behind unk make 2: interfaces of a
            // filter share one count.
            EXPECT_EQ(2u, RefCount(filter));
            unk->Release();
        } else {
            EXPECT_EQ(E_NOINTERFACE, hr);
            EXPECT_EQ(nullptr, p);
        }
        EXPECT_EQ(0u, filter->Release());
    }
}

TEST_F(ComRules, PinsAndEnumeratorsKeepTheirFilterAlive) {
    IBaseFilter* filter = CreateFilter(CLSID_TestInvert);
    ASSERT_NE(nullptr, filter);
    IEnumPins* pins = NULL;
    ASSERT_EQ(S_OK, filter->EnumPins(&pins));
    EXPECT_EQ(2u, RefCount(filter));
    IPin* pin[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, pins->Next(3, pin, &fetched));
    EXPECT_EQ(2u, fetched);
    // One from CreateFilter, one from the enumerator and one for each of the two pins make 4.
    EXPECT_EQ(4u, RefCount(filter)) << "each pin holds its filter";
    // A pin is an object of its own that counts on its filter.
    EXPECT_NE(Identity(filter), Identity(pin[0]));
    PIN_INFO info;
    ASSERT_EQ(S_OK, pin[1]->QueryPinInfo(&info));
    EXPECT_EQ(filter, info.pFilter);
    EXPECT_EQ(PINDIR_OUTPUT, info.dir);
    EXPECT_EQ(0, lstrcmpW(L"XForm Out", info.achName));
    // QueryPinInfo hands out a counted filter pointer; if it were kept, the later counts would be
    // one too high.
    info.pFilter->Release();
    LPWSTR id = NULL;
    ASSERT_EQ(S_OK, pin[1]->QueryId(&id));
    EXPECT_EQ(0, lstrcmpW(L"Out", id));
    IPin* found = NULL;
    EXPECT_EQ(S_OK, filter->FindPin(id, &found));
    EXPECT_EQ(pin[1], found);
    CoTaskMemFree(id);
    found->Release();
    EXPECT_EQ(VFW_E_NOT_FOUND, filter->FindPin(L"Nowhere", &found));

    pins->Reset();
    EXPECT_EQ(S_OK, pins->Skip(2));
    EXPECT_EQ(S_FALSE, pins->Skip(1));
    IEnumPins* clone = NULL;
    ASSERT_EQ(S_OK, pins->Clone(&clone));
    pins->Release();
    pin[0]->Release();
    pin[1]->Release();
    EXPECT_EQ(2u, RefCount(filter)) << "the clone holds the filter";
    clone->Release();
    EXPECT_EQ(0u, filter->Release());
}

TEST_F(ComRules, AnAggregatedFilterDelegatesToItsOuterObject) {
    COuter outer;
    // Under aggregation COM lets the creator ask for IUnknown alone. The pointer that comes back
    // is the inner object's own IUnknown, which does not forward to the outer.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TestSink, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     (void**)&outer.inner));
    EXPECT_EQ(1u, outer.refs) << "the inner object holds no reference on its outer";
    IBaseFilter* filter = NULL;
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IBaseFilter, (void**)&filter));
    EXPECT_EQ(2u, outer.refs);
    IUnknown* unk = NULL;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IUnknown, (void**)&unk));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), unk);
    unk->Release();
    IMediaSeeking* seeking = NULL;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IMediaSeeking, (void**)&seeking));
    EXPECT_EQ(3u, outer.refs);
    seeking->Release();
    filter->Release();
    EXPECT_EQ(1u, outer.refs);
    // This goes to the inner object's own count, so it destroys the filter; outer must still exist
    // then.
    EXPECT_EQ(0u, outer.inner->Release());
}
