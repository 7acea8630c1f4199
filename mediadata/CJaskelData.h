/*
 * Declares the media writer document that carries a camera recorder, handed out by reference for
 * changes in place.
 */
#pragma once

#include "mediadata/CMediaWriter2.h"
#include "mediadata/CVideoRecorder2.h"

// The document of the Jaskel edition: camera recordings.
class CJaskelData : public CMediaWriter2 {
public:
    enum : LONG { kJaskelDataType = 'jskl' };
    // LoadSelf looks for the recorder under the text SaveSelf wrote it with, so a changed text
    // cuts off stored recorders.
    static constexpr const char* kJaskelVideoSourceTag = "video recorder";

    CJaskelData();
    CJaskelData(const CJaskelData& other);
    CJaskelData& operator=(const CJaskelData& other);
    ~CJaskelData() override;

    LONG GetObjectType() const override { return kJaskelDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CVideoRecorder2& GetVideoSource() { return mVideoSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    // Held by value, so a reference from GetVideoSource lasts only as long as the document.
    CVideoRecorder2 mVideoSource;
};
