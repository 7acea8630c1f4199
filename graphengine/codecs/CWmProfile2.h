#pragma once

#include "graphengine/codecs/CMediaProfile.h"

#include "graphengine/codecs/WmSdk.h"

// A profile of the Windows Media runtime with its manager. It holds a
// reference to each; a copy takes references of its own. Clone gives a plain
// CMediaProfile; CloneProfile copies the runtime profile itself.
class CWmProfile2 : public CMediaProfile {
public:
    static constexpr const char* kProfileFolder = "WM Profiles";
    static constexpr const char* kProfileExtension = ".prx";

    // Adds a reference to the manager and takes over the caller's reference
    // to the profile; name, flags and bit rate come from the profile.
    CWmProfile2(IWMProfileManager* manager, IWMProfile* profile);
    CWmProfile2(const CWmProfile2& other);
    CWmProfile2& operator=(const CWmProfile2& other);
    ~CWmProfile2() override;

    IWMProfile* GetProfile() const { return mProfile; }
    IWMProfileManager* GetProfileManager() const { return mManager; }

    // Null when the manager or the profile is missing or the runtime fails.
    CWmProfile2* CloneProfile() const;
    CWmProfile2* CloneVideoOnly() const;
    CWmProfile2* CloneWith(unsigned short width, unsigned short height, double frameRate,
                           bool keepAudio) const;
    // Removes every stream that is not video.
    void MakeVideoOnly();
    // Sets the frame size (both non-zero) and the frame rate (non-zero) of
    // every video stream that has a video-info format.
    void Modify(unsigned short width, unsigned short height, double frameRate);
    // Writes the profile's text, UTF-16, as "<name>.prx" into the "WM
    // Profiles" folder of the program; false when nothing was written.
    bool Dump() const;

    // The profile's text from the manager; empty when it cannot be had.
    static bool SaveText(IWMProfileManager* manager, IWMProfile* profile, WCHAR*& text, DWORD& length);

private:
    void GetProfileInfo();
    void ModifyType(IWMStreamConfig* stream, unsigned short width, unsigned short height, double frameRate);
    static void ModifyInfo(VIDEOINFOHEADER* info, unsigned short width, unsigned short height,
                           double frameRate);

    IWMProfileManager* mManager;
    IWMProfile* mProfile;
};
