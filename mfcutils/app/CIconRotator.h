#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "basicutils/framework/CPointerList.h"
#include "mfcutils/app/CTimer.h"

#include <windows.h>

// One icon of the application's resources. The handle comes from LoadIcon
// and is not destroyed with the object.
class CRunIcon {
public:
    CRunIcon();
    CRunIcon(const CRunIcon& other) = default;
    CRunIcon& operator=(const CRunIcon& other) = default;
    virtual ~CRunIcon();

    void Load(DWORD id);
    DWORD GetId() const { return mId; }
    HICON GetIcon() const { return mIcon; }

private:
    DWORD mId;
    HICON mIcon;
};

// Steps through a list of icons, about one cycle a second while rotating.
// Starts on index 0, not rotating.
class CIconRotator : public CBroadcaster, public CListener {
public:
    enum : LONG { kIconChanged = 88342340 }; // p: the rotator

    CIconRotator();
    ~CIconRotator() override;

    void AddIcon(DWORD id);
    // Deletes the icons; the current index stays.
    void Reset();
    // Turning on without icons only sets the flag: there is nothing to step through.
    void SetRotate(bool rotate);
    bool GetRotate() const { return mRotate; }
    void Advance();
    void SetCurrent(int index);
    int GetCurrent() const { return mCurrent; }
    int GetIconCount() const { return mIcons.GetItemCount(); }
    CTimer& GetTimer() { return mTimer; }

    // 0 and null when the current index designates no icon.
    DWORD GetId() const;
    HICON GetIcon() const;

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    CIconRotator(const CIconRotator&) = delete;
    CIconRotator& operator=(const CIconRotator&) = delete;

    CRunIcon* GetCurrentIcon() const;

    CTimer mTimer;
    CPointerList mIcons;
    int mCurrent;
    bool mRotate;
};
