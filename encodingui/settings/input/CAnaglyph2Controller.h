#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// How a stereo pair is drawn as an anaglyph: colour or grey scale, and the
// pair of colour filters (only grey scale offers all three).
class CAnaglyph2Controller : public CObjectController2 {
public:
    CAnaglyph2Controller();
    ~CAnaglyph2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    void SetControls(CComboBox* colorCombo, CComboBox* filterCombo);
    void PopulateColorCombo();
    void PopulateFilterCombo();
    void ReflectColor();
    void ReflectFilter();
    void EnterColor();
    void EnterFilter();

    // "Color" is 0, any other text grey scale.
    static LONG GetColor(const char* text);
    // "Red / Cyan" is 0, "Red / Blue" 1, any other text 2.
    static LONG GetFilter(const char* text);

private:
    CComboBox* mColorCombo;
    CComboBox* mFilterCombo;
};
