/*
 * Declares the settings of a screen recording as a persistent object whose properties follow one
 * pattern: a change code, a Validate hook, a SideEffect hook, a setter and a getter. A derived
 * class can alter or refuse a value in the first hook and react to a change in the second, without
 * replacing the setter. All properties except the window also have a storage tag.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "windowsutils/EScreenCapture.h"

#include <afx.h>

// The part of the screen a recording takes: the whole screen, a region, a
// window or the area round the cursor, at a frame rate.
class CScreenSource2 : public CPersistObject {
public:
    // One code per property, passed to UDataCommon::Change by its setter. The last characters run
    // on in ASCII order, so '9' is followed by ':' for the window. Each code has to stay different
    // from the others to tell the properties apart.
    enum : LONG {
        kScreenSourceType = 'scc2',
        kScreenSourceCaptureChanged = 'scc3',
        kScreenSourceXChanged = 'scc4',
        kScreenSourceYChanged = 'scc5',
        kScreenSourceWidthChanged = 'scc6',
        kScreenSourceHeightChanged = 'scc7',
        kScreenSourceFrameRateChanged = 'scc8',
        kScreenSourceCaptureCursorChanged = 'scc9',
        kScreenSourceWindowChanged = 'scc:'
    };
    // These names are part of the stored document. A storage that finds values by name no longer
    // finds an existing value once its tag is changed.
    static constexpr const char* kScreenSourceCaptureTag = "capture";
    static constexpr const char* kScreenSourceXTag = "x";
    static constexpr const char* kScreenSourceYTag = "y";
    static constexpr const char* kScreenSourceWidthTag = "width";
    static constexpr const char* kScreenSourceHeightTag = "height";
    static constexpr const char* kScreenSourceFrameRateTag = "frame rate";
    static constexpr const char* kScreenSourceCaptureCursorTag = "cursor";
    static constexpr const char* kScreenSourceNoWindowText = "Please specify the window for the recording.";

    CScreenSource2();
    CScreenSource2(const CScreenSource2& other);
    CScreenSource2& operator=(const CScreenSource2& other);
    ~CScreenSource2() override;

    LONG GetObjectType() const override { return kScreenSourceType; }
    bool IsInstanceOf(LONG type) const override;
    // Gives the texts of the capture modes for the property "capture".
    bool GetEnumText(const char* property, CEnumMap& map) override;
    // A window recording needs its window.
    const char* ValidateSelf() override;
    CPersistObject* Clone() const override;
    // The window is a handle of this session and is not stored.
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The Validate hooks return the value to store, not a verdict: a derived class refuses a value
    // by returning the current one, as ValidateFrameRate does.
    virtual EScreenCapture ValidateCapture(EScreenCapture capture) { return capture; }
    virtual void SideEffectCaptureChanged() {}
    virtual unsigned short ValidateX(unsigned short x) { return x; }
    virtual void SideEffectXChanged() {}
    virtual unsigned short ValidateY(unsigned short y) { return y; }
    virtual void SideEffectYChanged() {}
    virtual unsigned short ValidateWidth(unsigned short width) { return width; }
    virtual void SideEffectWidthChanged() {}
    virtual unsigned short ValidateHeight(unsigned short height) { return height; }
    virtual void SideEffectHeightChanged() {}
    // A negative rate keeps the stored one; 0 is accepted.
    virtual double ValidateFrameRate(double rate);
    virtual void SideEffectFrameRateChanged() {}
    virtual bool ValidateCaptureCursor(bool on) { return on; }
    virtual void SideEffectCaptureCursorChanged() {}
    virtual HWND ValidateWindow(HWND window) { return window; }
    virtual void SideEffectWindowChanged() {}

    bool SetCapture(EScreenCapture capture);
    // Positions and sizes range from 0 to 65535. A negative int is converted before the hook sees
    // it, so -1 arrives as 65535; callers have to check signed values beforehand.
    bool SetX(unsigned short x);
    bool SetY(unsigned short y);
    bool SetWidth(unsigned short width);
    bool SetHeight(unsigned short height);
    bool SetFrameRate(double rate);
    bool SetCaptureCursor(bool on);
    bool SetWindow(HWND window);
    EScreenCapture GetCapture() const { return mCapture; }
    unsigned short GetX() const { return mX; }
    unsigned short GetY() const { return mY; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }
    bool GetCaptureCursor() const { return mCaptureCursor; }
    HWND GetWindow() const { return mWindow; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    EScreenCapture mCapture;
    unsigned short mX;
    unsigned short mY;
    unsigned short mWidth;
    unsigned short mHeight;
    double mFrameRate;
    bool mCaptureCursor;
    // Null until a window is chosen. LoadSelf does not touch it.
    HWND mWindow;
};
