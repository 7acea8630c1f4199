/*
 * Goes through a property list and, in the rows named kDecoderValueName, replaces an identifier
 * with the name of the decoder registered under it.
 */
#include "encodingui/conversion/lists/UDecoderGuids.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/CPropertyList.h"
#include "graphengine/registries/CDecoderInfo.h"

#include <cstring>

void UDecoderGuids::ReplaceGuid(CPropertyList& properties) {
    for (int i = 0; i < properties.GetValueCount(); ++i) {
        CPropertyValue* value = properties.GetValue(i);
        if (!value || std::strcmp(value->GetName(), kDecoderValueName) != 0)
            continue;
        GUID id = UGuidUtils::GuidFromString(value->GetValue());
        // Text that is no identifier names no decoder.
        if (IsEqualGUID(id, GUID_NULL))
            continue;
        CDecoderItem* item = nullptr;
        if (CVideoDecoderInfo::sDecoderInfo)
            item = CVideoDecoderInfo::sDecoderInfo->Find(id);
        // Audio decoders are searched only when no video decoder matched; either registry may be
        // null.
        if (!item && CAudioDecoderInfo::sDecoderInfo)
            item = CAudioDecoderInfo::sDecoderInfo->Find(id);
        // An identifier found in neither registry stays as it is.
        if (item)
            value->SetValue(item->GetName());
    }
}
