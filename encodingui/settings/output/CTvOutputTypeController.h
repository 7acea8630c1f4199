#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// The TV standard of an output (NTSC or PAL), through one combo.
class CTvOutputTypeController : public CObjectController2 {
public:
    static constexpr const char* kNtscText = "NTSC";
    static constexpr const char* kPalText = "PAL";

    CTvOutputTypeController();
    ~CTvOutputTypeController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    // Fills and selects the combo at once.
    void SetControls(CComboBox* tvCombo);
    static const char* GetTvTypeText(LONG tv);
    static LONG GetTvType(const char* text);
    void PopulateTvTypeCombo();
    void ReflectTvType();
    void EnterTvType();

private:
    CComboBox* mTvCombo;
};
