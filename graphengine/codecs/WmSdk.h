#pragma once

// The Windows Media runtime's declarations, included only through here. Its
// header defines its media-type constants in every file that includes it,
// which an ELF link rejects; they are only declared here (the engine does
// not use them), and WmGuids.cpp defines the interface identifiers it asks for.
#include <windows.h>

#include <dshow.h>

#undef EXTERN_GUID
#define EXTERN_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) EXTERN_C const GUID name
#include <wmsdkidl.h>
