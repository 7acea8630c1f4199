#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CRealOutput;
class CRealProfile;

// The RealMedia profile of an output, among the profiles whose video flag
// matches the output's; empty and inert while RealMedia is not loaded.
class CRealProfileOutputController : public CObjectController2 {
public:
    CRealProfileOutputController();
    ~CRealProfileOutputController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;

    virtual void SetOutput(CRealOutput* output);
    virtual void SetDefaultProfile();

    void SetControls(CComboBox* profileCombo);
    bool WantsVideo();
    bool WantsAudio();
    CRealProfile* GetProfile();
    void PopulateProfileCombo();
    void ReflectProfile();
    void EnterProfile();

    CRealOutput* GetRealOutput() const { return mOutput; }

private:
    CRealOutput* mOutput;
    CComboBox* mProfileCombo;
};
