/*
 * Gathers the registration of the library's persisted classes in one call and gives them a common
 * way to read a text.
 */
#include "datacommon/UDataCommon.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/CAppControl.h"
#include "datacommon/CDuration.h"
#include "datacommon/CFtpInfo2.h"
#include "datacommon/CHotKey2.h"
#include "datacommon/CNamedData.h"
#include "datacommon/CPersistDateTime.h"
#include "datacommon/CPersistDuration.h"
#include "datacommon/CPersistFile2.h"
#include "datacommon/CPropertyList.h"
#include "datacommon/CScheduler.h"
#include "mfcutils/persist/UPersistUtils.h"

// The chain stops at the first class that reports failure and returns false. A new persisted class
// needs its own term here to be linked in the same way.
bool UDataCommon::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return CNamedObject::Initialize() && CNamedData::Initialize() && CPropertyValue::Initialize() &&
           CPropertyList::Initialize() && CPersistTime::Initialize() && CPersistDateTime::Initialize() &&
           CPersistDuration::Initialize() && CScheduler::Initialize() && CDuration::Initialize() &&
           CPersistFile2::Initialize() && CFtpInfo2::Initialize() && CAppControl::Initialize() &&
           CHotKey2::Initialize();
}

void UDataCommon::LoadText(CPersistStorage& storage, const char* key, CString& text) {
    // Must come before the load, or a missing key would leave the old text in place.
    text.Empty();
    UPersistUtils::Load(storage, key, text);
}
