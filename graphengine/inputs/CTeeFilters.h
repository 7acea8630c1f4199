#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

// The platform's tees: one input, a preview and a capture output; the
// bridges reach them as the wrapper's first, second and third pin.
class CTeeFilterBase : public CDirectShowFilter {
public:
    CTeeFilterBase(CDirectShowGraph* graph, const char* name, const GUID& id, const char* previewName,
                   const char* captureName);
    ~CTeeFilterBase() override;

    void Release() override;
    // 0 input, 1 preview, 2 capture; null otherwise.
    CFilterPin* GetPin(int index) const;
    CFilterPin* GetInputPin() const { return mInputPin; }
    CFilterPin* GetPreviewPin() const { return mPreviewPin; }
    CFilterPin* GetCapturePin() const { return mCapturePin; }
    IAMStreamControl* GetStreamControl() const { return mStreamControl; }

protected:
    // The capture pin's stream control, when the pin is there.
    bool QueryStreamControl();

    CFilterPin* mInputPin;
    CFilterPin* mPreviewPin;
    CFilterPin* mCapturePin;
    IAMStreamControl* mStreamControl;

private:
    CTeeFilterBase(const CTeeFilterBase&) = delete;
    CTeeFilterBase& operator=(const CTeeFilterBase&) = delete;
};

// The Smart Tee: its capture pin and that pin's stream control are required.
class CSmartTeeFilter : public CTeeFilterBase {
public:
    CSmartTeeFilter(CDirectShowGraph* graph, const char* name);
    bool Create() override;
};

// The Infinite Pin Tee, whose outputs are "Output1", "Output2" and so on.
class CTeeFilter : public CTeeFilterBase {
public:
    CTeeFilter(CDirectShowGraph* graph, const char* name);
    bool Create() override;
};
