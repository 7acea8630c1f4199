/*
 * Looks up web addresses by tag in the links file and filters what it finds. The named getters and
 * the application lookup all end in GetAddressByTag, which reads the file on each call, stores the
 * home page for an empty entry and passes other values through IsWebAddress. Callers must be ready
 * for an empty result, which means the stored value was refused.
 */
#include "mfcutils/app/UWebAddresses.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/UApplicationUtils.h"

const char* const UWebAddresses::kHomePageAddress = "http://www.selvane.com/";
const char* const UWebAddresses::kLinksFile = "links.ini";
const char* const UWebAddresses::kLinkSection = "Link";

namespace {

// Compares a prefix without regard to case; `scheme` must be given in lower case. Setting bit 0x20
// turns 'H' (0x48) into 'h' (0x68) and leaves ':' and '/' as they are, since they already have it.
// The end of `text` is tested first, so a short text is never read past its terminator.
bool HasScheme(const char* text, const char* scheme) {
    for (; *scheme; ++text, ++scheme)
        if (!*text || (*text | 0x20) != *scheme)
            return false;
    return true;
}

} // namespace

CString UWebAddresses::GetDxDownloadAddress() { return GetAddressByTag("Download DX"); }
CString UWebAddresses::GetWmfDownloadAddress() { return GetAddressByTag("Download WMF"); }
CString UWebAddresses::GetAspiDownloadAddress() { return GetAddressByTag("Download ASPI"); }
CString UWebAddresses::GetOggVorbisDownloadAddress() { return GetAddressByTag("Download OGG Vorbis"); }
CString UWebAddresses::GetAc3DownloadAddress() { return GetAddressByTag("Download AC3"); }
CString UWebAddresses::GetDivxDownloadAddress() { return GetAddressByTag("Download Divx"); }
CString UWebAddresses::GetQuickTimeDownloadAddress() { return GetAddressByTag("Download QT"); }
CString UWebAddresses::GetTtsEngineDownloadAddress() { return GetAddressByTag("Download TTS English"); }
CString UWebAddresses::GetXvidDownloadAddress() { return GetAddressByTag("Download Xvid"); }
CString UWebAddresses::GetLameAcmDownloadAddress() { return GetAddressByTag("Download Lame"); }
CString UWebAddresses::Get3ivxDownloadAddress() { return GetAddressByTag("Download 3ivx"); }
CString UWebAddresses::GetffdShowDownloadAddress() { return GetAddressByTag("Download ffdShow"); }
CString UWebAddresses::GetRealAlternativeDownloadAddress() {
    return GetAddressByTag("Download Real Alternative");
}
CString UWebAddresses::GetMatroskaDownloadAddress() { return GetAddressByTag("Download Matroska"); }

CString UWebAddresses::GetApplicationAddress(DWORD applicationId) {
    return GetAddressByTag(UApplicationUtils::GetShortApplicationName(applicationId));
}

CString UWebAddresses::GetProductAddress() {
    // Without an application id there is no short name to use as a tag.
    if (!StApplicationId::sId)
        return CString(kHomePageAddress);
    return GetApplicationAddress(StApplicationId::Id());
}

CString UWebAddresses::GetLinksFile() { return UDirectoryUtils::GetCommonAppDataDirectory() + kLinksFile; }

bool UWebAddresses::IsWebAddress(const char* text) {
    if (!text)
        return false;
    size_t scheme = HasScheme(text, "http://") ? 7 : HasScheme(text, "https://") ? 8 : 0;
    if (scheme == 0)
        return false;
    if (!text[scheme])
        return false;
    // Unsigned bytes matter here: as signed chars, values from 0x80 up would be negative and count
    // as blanks.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        if (*c <= ' ' || *c == '"' || *c == 0x7F)
            return false;
    return true;
}

CString UWebAddresses::GetAddressByTag(const char* tag) {
    CString file = GetLinksFile();
    CIniProfile profile;
    profile.SetIniFile(file);
    CRegistry link(kLinkSection, tag ? tag : "", &profile);
    CString address = link.GetTextValue("");
    if (address.IsEmpty()) {
        address = kHomePageAddress;
        // The folder has to exist before the value can be written into a file there.
        UDirectoryUtils::EstablishPath(file);
        // Storing the default leaves an entry under this tag that later calls find and that can be
        // edited.
        link.SetTextValue(address);
        return address;
    }
    // Anything but a web address could make the shell run or open a local file.
    if (!IsWebAddress(address))
        return CString();
    return address;
}
