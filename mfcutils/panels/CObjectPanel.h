#pragma once

#include "mfcutils/panels/CPanel.h"

class CObjectController2;
class CPersistObject;

// The base of every settings panel: bound to one or two controllers that
// edit a persisted object, it turns their events into panel messages.
class CObjectPanel : public CPanel, public CListener {
public:
    CObjectPanel(UINT templateId, CWnd* parent);
    ~CObjectPanel() override;

    virtual void SetController(CObjectController2* controller);
    virtual void SetController2(CObjectController2* controller);
    // Each settings panel hands its controls to its controllers here.
    virtual void SetupController() = 0;
    virtual void SetObject(CPersistObject* object);

    CObjectController2* GetController() const { return mController; }
    CObjectController2* GetController2() const { return mController2; }
    // With auto show the panel is enabled only while it has an object.
    void SetAutoShow(bool autoShow);
    CPersistObject* GetObjectA() const;
    void ReflectObject();

    CString GetDetailedText(bool& valid) override;
    BOOL OnInitDialog() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    void Bind(CObjectController2*& slot, CObjectController2* controller);

    CObjectController2* mController;
    CObjectController2* mController2;
    bool mAutoShow;
};
