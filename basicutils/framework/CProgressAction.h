#pragma once

#include <windows.h>

// What a long operation reports: a text, the fraction done from 0.0 to 1.0,
// and optionally the sub-operation under way for a detail line.
class CProgressAction {
public:
    CProgressAction() {}
    CProgressAction(const CProgressAction&) {}
    CProgressAction& operator=(const CProgressAction&) { return *this; }
    virtual ~CProgressAction();

    virtual const char* GetText();
    virtual double GetProgress() { return 0.0; }
    virtual CProgressAction* GetChildAction() { return nullptr; }

    bool HasDetail() { return GetChildAction() != nullptr; }
    // The child's text, or null without a child.
    const char* GetDetailText();
    double GetDetailProgress();
    const char* GetDetail(double& progress);
};
