/*
 * Wraps three filters that work on the time stamps of a stream. The cleaner needs no more than its
 * class id; the dropper and the shifter each require one interface, through which Create sends the
 * stored setting. A setting changed afterwards waits for the next Create.
 */
#include "graphengine/chains/CTimeFilters.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"

namespace {

// A shift of 0.25 seconds becomes 2,500,000 units.
const double kUnitsPerSecond = 10000000.0;

} // namespace

CTimeCleaner::CTimeCleaner(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name) {
    mId = CLSID_SelvaneTimeCleaner;
    mOwnComponent = true;
    MakePins("Input", GUID_NULL, "Output", GUID_NULL);
}

CTimeDropper::CTimeDropper(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mDrop(false), mDropper(nullptr) {
    mId = CLSID_SelvaneTimeDropper;
    mOwnComponent = true;
    MakePins("Input", GUID_NULL, "Output", GUID_NULL);
}

// Once the base destructor runs, a virtual call no longer reaches this class's Release, so the
// interface is given back here.
CTimeDropper::~CTimeDropper() { Release(); }

bool CTimeDropper::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (!mDropper)
        mDropper = QueryFilterInterface<ITimeDropper>(mFilter, IID_ITimeDropper);
    // The base class's Create has already succeeded at this point, so a caller that gives up still
    // has to call Release or destroy the object.
    if (!mDropper)
        return false;
    mDropper->SetContinuous(mDrop);
    return true;
}

void CTimeDropper::Release() {
    ReleaseFilterInterface(mDropper);
    CInOutFilter::Release();
}

CTimeShifter::CTimeShifter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mShift(0.0), mShifter(nullptr) {
    mId = CLSID_SelvaneTimeShifter;
    mOwnComponent = true;
    MakePins("Input", GUID_NULL, "Output", GUID_NULL);
}

CTimeShifter::~CTimeShifter() { Release(); }

bool CTimeShifter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (!mShifter)
        mShifter = QueryFilterInterface<ITimeShifter>(mFilter, IID_ITimeShifter);
    if (!mShifter)
        return false;
    // The filter counts in 100-ns units.
    if (mShift != 0.0)
        mShifter->SetShift(mShift * kUnitsPerSecond);
    return true;
}

void CTimeShifter::Release() {
    ReleaseFilterInterface(mShifter);
    CInOutFilter::Release();
}
