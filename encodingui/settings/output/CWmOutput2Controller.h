/*
 * Declares a controller that can settle a valid version and profile without any controls, since
 * SetDefault and SetDefaultProfile work on the output and the profile list alone.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CWmOutput2;
class CWmProfile2;
class CWmProfileVersion;

// The Windows Media profile of an output: a version of the engine's
// profile list and a profile of it whose video flag matches the output's.
class CWmOutput2Controller : public CObjectController2 {
public:
    CWmOutput2Controller();
    ~CWmOutput2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;

    virtual void SetOutput(CWmOutput2* output);
    // Keeps the current profile if it belongs to the version and has the wanted video flag, and
    // replaces it otherwise.
    virtual void SetDefaultProfile();

    void SetControls(CComboBox* versionCombo, CComboBox* profileCombo);
    bool WantsVideo();
    bool WantsAudio();
    CWmProfileVersion* GetVersion();
    CWmProfile2* GetProfile();
    static CString GetVersionText(unsigned short version);
    // Reverses GetVersionText, whereas the overload without arguments looks the stored version up
    // in the profile list.
    static unsigned short GetVersion(const char* text);
    void PopulateVersionCombo();
    void PopulateProfileCombo();
    void ReflectVersion();
    void ReflectProfile();
    void EnterVersion();
    void EnterProfile();

    CWmOutput2* GetWmOutput() const { return mOutput; }

private:
    // Points at the part of the bound media output that GetWmOutput() returns; null while none is
    // bound.
    CWmOutput2* mOutput;
    CComboBox* mVersionCombo;
    CComboBox* mProfileCombo;
};
