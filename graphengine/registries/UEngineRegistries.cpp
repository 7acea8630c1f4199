/*
 * Registers the persistent classes of the engine and manages the lifetime of its three shared
 * objects: the splitter registry and the video and audio decoder infos. StartUp creates them and
 * connects the file-type lookup to CMediaFile2; ShutDown undoes this in reverse order.
 */
#include "graphengine/registries/UEngineRegistries.h"

#include "datacommon/UDataCommon.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/CFileExtensionChain.h"
#include "graphengine/registries/CGlobalSetting.h"
#include "graphengine/registries/CLocalSetting.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "mediadata/CMediaFile2.h"

#include <new>

// The chain stops at the first call that returns false. The setting and splitter classes already
// ran theirs during static initialisation, so Initialize must tolerate repeated calls.
bool UEngineRegistries::Initialize() {
    // Each call refers to the class's object file, which registers it.
    return UDataCommon::Initialize() && CFilterData::Initialize() && CFileExtensionData::Initialize() &&
           CFileExtensionFilterData::Initialize() && CFileTypeData::Initialize() &&
           CFileFilterData::Initialize() && CSplitterInfo::Initialize() &&
           CFileExtensionChain::Initialize() && CSettingDecodeMpeg::Initialize() &&
           CSettingMinimizeTaskBar::Initialize() && CSettingLameDll::Initialize() &&
           CSettingQuilloVideoPsp::Initialize() && CSettingQuilloVideoiPod::Initialize() &&
           CGlobalSetting::Initialize() && CLocalSetting::Initialize() && CQuilloVideoSetting::Initialize() &&
           CDecoderItem::Initialize();
}

bool UEngineRegistries::StartUp() {
    if (!Initialize())
        return false;
    // The null test lets StartUp run again without replacing a live object. A failed allocation
    // leaves null, which the return statement reports; what was created stays until ShutDown.
    if (!CSplitterInfo::sSplitterInfo)
        CSplitterInfo::sSplitterInfo = new (std::nothrow) CSplitterInfo;
    CMediaFile2::SetExtensionTypeName(CSplitterInfo::FileTypeNameOf);
    if (!CVideoDecoderInfo::sDecoderInfo)
        CVideoDecoderInfo::sDecoderInfo = new (std::nothrow) CVideoDecoderInfo;
    if (!CAudioDecoderInfo::sDecoderInfo)
        CAudioDecoderInfo::sDecoderInfo = new (std::nothrow) CAudioDecoderInfo;
    return CSplitterInfo::sSplitterInfo && CVideoDecoderInfo::sDecoderInfo && CAudioDecoderInfo::sDecoderInfo;
}

void UEngineRegistries::ShutDown() {
    delete CAudioDecoderInfo::sDecoderInfo;
    CAudioDecoderInfo::sDecoderInfo = nullptr;
    delete CVideoDecoderInfo::sDecoderInfo;
    CVideoDecoderInfo::sDecoderInfo = nullptr;
    // Disconnected before the registry behind the lookup is deleted.
    CMediaFile2::SetExtensionTypeName(nullptr);
    // This delete also saves the registry to its file.
    delete CSplitterInfo::sSplitterInfo;
    CSplitterInfo::sSplitterInfo = nullptr;
}
