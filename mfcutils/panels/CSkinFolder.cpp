/*
 * Keeps window positions and sizes in a skin folder's ini file. The first folder constructed
 * becomes the shared one, and a location binds its four values to that folder's profile and
 * listens to it, so the folder must exist before the location. A load or save broadcast then makes
 * the listening locations read or write their values. Saving writes the stored numbers, not the
 * window's present rectangle.
 */
#include "mfcutils/panels/CSkinFolder.h"

#include "mfcutils/app/UWindowsUtils.h"

CSkinFolder* CSkinFolder::sSkinFolder = nullptr;

CSkinFolder::CSkinFolder(const char* folder) : mFolder(folder ? folder : "") {
    mIniFile.SetIniFile(mFolder + kSkinFile);
    // A folder made while another is registered leaves the shared pointer alone.
    if (!sSkinFolder)
        sSkinFolder = this;
}

CSkinFolder::CSkinFolder(const CSkinFolder& other)
    : CBroadcaster(other), mIniFile(other.mIniFile), mFolder(other.mFolder) {}

CSkinFolder& CSkinFolder::operator=(const CSkinFolder& other) {
    CBroadcaster::operator=(other);
    mIniFile = other.mIniFile;
    mFolder = other.mFolder;
    return *this;
}

CSkinFolder::~CSkinFolder() {
    // Destroying a copy or a later folder must not unregister the shared one. Once the pointer is
    // null, LoadAll and SaveAll do nothing.
    if (sSkinFolder == this)
        sSkinFolder = nullptr;
}

void CSkinFolder::SetFolder(const char* folder) {
    CString text = folder ? folder : "";
    if (text == mFolder)
        return;
    mFolder = text;
    // The profile must name the new file before the broadcast, because the locations read through
    // it while the broadcast runs. A folder of "C:\Blue\" gives "C:\Blue\skin.ini".
    mIniFile.SetIniFile(mFolder + kSkinFile);
    Broadcast(kSkinLoadAll, nullptr, nullptr);
}

void CSkinFolder::LoadAll() {
    if (sSkinFolder)
        sSkinFolder->Broadcast(kSkinLoadAll, nullptr, nullptr);
}

void CSkinFolder::SaveAll() {
    if (sSkinFolder)
        sSkinFolder->Broadcast(kSkinSaveAll, nullptr, nullptr);
}

CSkinLocation::CSkinLocation(const char* name)
    : mLeftValue(name, kLeftKey, nullptr), mTopValue(name, kTopKey, nullptr),
      mWidthValue(name, kWidthKey, nullptr), mHeightValue(name, kHeightKey, nullptr), mLeft(0), mTop(0),
      mWidth(0), mHeight(0), mFolder(nullptr) {
    // With no folder, mFolder stays null, and Load and Save return false.
    if (!CSkinFolder::sSkinFolder)
        return;
    mFolder = CSkinFolder::sSkinFolder;
    CIniProfile* profile = &mFolder->GetIniFile();
    mLeftValue.SetIniFile(profile);
    mTopValue.SetIniFile(profile);
    mWidthValue.SetIniFile(profile);
    mHeightValue.SetIniFile(profile);
    mFolder->AddListener(this);
}

// The copy reads the same file but is not told by the folder.
CSkinLocation::CSkinLocation(const CSkinLocation& other)
    : CListener(other), mLeftValue(other.mLeftValue), mTopValue(other.mTopValue),
      mWidthValue(other.mWidthValue), mHeightValue(other.mHeightValue), mLeft(other.mLeft), mTop(other.mTop),
      mWidth(other.mWidth), mHeight(other.mHeight), mFolder(other.mFolder) {}

CSkinLocation& CSkinLocation::operator=(const CSkinLocation& other) {
    CListener::operator=(other);
    mLeftValue = other.mLeftValue;
    mTopValue = other.mTopValue;
    mWidthValue = other.mWidthValue;
    mHeightValue = other.mHeightValue;
    mLeft = other.mLeft;
    mTop = other.mTop;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mFolder = other.mFolder;
    return *this;
}

CSkinLocation::~CSkinLocation() {}

bool CSkinLocation::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CSkinFolder::kSkinLoadAll:
        Load();
        return true;
    case CSkinFolder::kSkinSaveAll:
        Save();
        return true;
    case kMessageBroadcasterDied:
        // Its ini profile goes with it: never read through it again.
        if (p == static_cast<CBroadcaster*>(mFolder))
            mFolder = nullptr;
        return CListener::ListenToMessage(message, p, q);
    default:
        return CListener::ListenToMessage(message, p, q);
    }
}

bool CSkinLocation::Load() {
    // Both the shared folder and the bound one must still exist; otherwise the current numbers
    // stay as they are.
    if (!CSkinFolder::sSkinFolder || !mFolder)
        return false;
    mLeft = mLeftValue.GetValue(mLeft);
    mTop = mTopValue.GetValue(mTop);
    mWidth = mWidthValue.GetValue(mWidth);
    mHeight = mHeightValue.GetValue(mHeight);
    return true;
}

bool CSkinLocation::Save() {
    if (!CSkinFolder::sSkinFolder || !mFolder)
        return false;
    mLeftValue.SetValue(mLeft);
    mTopValue.SetValue(mTop);
    mWidthValue.SetValue(mWidth);
    mHeightValue.SetValue(mHeight);
    return true;
}

CSkinWindowLocation::CSkinWindowLocation(const char* name, CWnd* window)
    : CSkinLocation(name), mWindow(window) {}

CSkinWindowLocation::~CSkinWindowLocation() {}

// Taking the rectangle at once replaces values loaded earlier, if the window already has a handle.
void CSkinWindowLocation::SetWindow(CWnd* window) {
    mWindow = window;
    GetWindowInfo();
}

void CSkinWindowLocation::GetWindowInfo() {
    if (!mWindow || !mWindow->GetSafeHwnd())
        return;
    CRect rect;
    if (!UWindowsUtils::GetInParentRect(mWindow, &rect))
        return;
    // A rectangle of 10, 20, 110, 70 is stored as left 10, top 20, width 100, height 50. A
    // negative left such as -8 is held as 4294967288 and becomes -8 again when MoveWindow takes it
    // as an int.
    SetLeft(rect.left);
    SetTop(rect.top);
    SetWidth(rect.Width());
    SetHeight(rect.Height());
}

bool CSkinWindowLocation::Load() {
    if (!mWindow || !CSkinLocation::Load())
        return false;
    // Before the window is created the values are still loaded and the result is true; only the
    // move is left out.
    if (mWindow->GetSafeHwnd())
        mWindow->MoveWindow(GetLeft(), GetTop(), GetWidth(), GetHeight(), TRUE);
    return true;
}
