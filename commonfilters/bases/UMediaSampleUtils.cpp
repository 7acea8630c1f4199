/*
 * Handles format changes that arrive on samples and the sizing of one-buffer allocators.
 */
#include "commonfilters/bases/UMediaSampleUtils.h"

bool UMediaSampleUtils::TakeMediaType(IMediaSample* sample, CMediaType& current) {
    AM_MEDIA_TYPE* type = nullptr;
    // GetMediaType answers S_FALSE, a success code, when the type has not changed, so the test is
    // for S_OK exactly.
    if (!sample || sample->GetMediaType(&type) != S_OK || !type)
        return false;
    // The assignment copies the format block too, so the original can be freed.
    current = *type;
    DeleteMediaType(type);
    return true;
}

HRESULT UMediaSampleUtils::SetSingleBuffer(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties,
                                           LONG size) {
    properties->cBuffers = 1;
    properties->cbAlign = 1;
    properties->cbBuffer = size;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(properties, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers < 1 || actual.cbBuffer < size ? E_FAIL : S_OK;
}
