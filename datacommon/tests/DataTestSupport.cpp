/*
 * Saves one object and loads the result into another, through a binary stream in memory or through
 * an XML file. Both ways use the same key for saving and loading.
 */
#include "datacommon/tests/DataTestSupport.h"

#include "basicutils/framework/CPersistStorage.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

void StreamRoundTrip(CPersistObject& from, CPersistObject& to) {
    CPersistStorage out;
    from.Save("Settings", out);
    ULONG length = 0;
    // The writing storage stays in scope until the load is done, so these bytes remain valid
    // throughout.
    const BYTE* bytes = out.GetData(length);
    CPersistStorage in;
    in.SetData(bytes, length);
    to.Load("Settings", in);
}

std::string XmlRoundTrip(CPersistObject& from, CPersistObject& to, const TestTempFolder& folder) {
    std::string path = folder.Path("data.xml");
    {
        // The inner scope destroys the writer before the reader opens the same file.
        CXmlPersistStorage out("Settings", path.c_str());
        from.Save("Settings", out);
    }
    CXmlReaderPersistStorage in("Settings", path.c_str());
    to.Load("Settings", in);
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with zero bytes, so both conditions are needed
        // to stop.
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read != 0)
            text.append(buffer, read);
        CloseHandle(file);
    }
    return text;
}
