#pragma once

#include "platform/dshowbase/CMediaType.h"

// Small steps the module's transforms share on samples and allocators.
class UMediaSampleUtils {
public:
    // When the sample carries a new media type, it becomes the current type
    // and the sample's copy is freed; true then.
    static bool TakeMediaType(IMediaSample* sample, CMediaType& current);
    // Asks the allocator for one buffer of the size; the allocator's error,
    // or E_FAIL when it grants less.
    static HRESULT SetSingleBuffer(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties, LONG size);
};
