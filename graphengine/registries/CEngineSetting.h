#pragma once

#include "basicutils/framework/CPersistObject.h"
#include <afx.h>

// What the three settings containers share: the type they report, and their
// XML file, kept as the object "Settings" either in the common folder of the
// system or in the user's folder of the application.
class CEngineSetting : public CPersistObject {
public:
    enum : LONG { kEngineSettingType = 'glst' };
    static constexpr const char* kEngineSettingKey = "Settings";
    static constexpr const char* kPreferenceFileName = "Preference.xml";
    static constexpr const char* kQuilloVideoFileName = "Quillo.xml";

    CEngineSetting(const CEngineSetting& other);
    CEngineSetting& operator=(const CEngineSetting& other);
    ~CEngineSetting() override;

    LONG GetObjectType() const override { return kEngineSettingType; }
    bool IsInstanceOf(LONG type) const override;

    // False, with the settings unchanged, when there was nothing to read.
    bool LoadXml();
    bool SaveXml();
    // The file LoadXml reads and SaveXml writes.
    CString GetXmlPath() const;

protected:
    CEngineSetting(const char* fileName, bool system);

private:
    const char* mFileName;
    bool mSystem;
};
