// Everything a filter module needs of the base classes in one include.
#pragma once

#include <windows.h>

#include <strmif.h>

#include <amvideo.h>
#include <control.h>
#include <dvdmedia.h>
#include <evcode.h>
#include <mmreg.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include "platform/dshowbase/AMovieSetup.h"
#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CAMThread.h"
#include "platform/dshowbase/CBaseAllocator.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CBaseOutputPin.h"
#include "platform/dshowbase/CBasePin.h"
#include "platform/dshowbase/CBasePropertyPage.h"
#include "platform/dshowbase/CBaseRenderer.h"
#include "platform/dshowbase/CCritSec.h"
#include "platform/dshowbase/CEnumMediaTypes.h"
#include "platform/dshowbase/CEnumPins.h"
#include "platform/dshowbase/CFactoryTemplate.h"
#include "platform/dshowbase/CMediaSample.h"
#include "platform/dshowbase/CMediaType.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "platform/dshowbase/CPullPin.h"
#include "platform/dshowbase/CRefTime.h"
#include "platform/dshowbase/CRenderedInputPin.h"
#include "platform/dshowbase/CSource.h"
#include "platform/dshowbase/CTransInPlaceFilter.h"
#include "platform/dshowbase/CTransformFilter.h"
#include "platform/dshowbase/CUnknown.h"
#include "platform/dshowbase/DbgLog.h"
