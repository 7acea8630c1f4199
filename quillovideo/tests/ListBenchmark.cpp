// Not a test: prints how long the program takes to start with a list of
// items in "Data.xml" until every row is shown, and to close until its
// process has ended, for an empty list and for the list asked for
// (1000 items unless the first argument says otherwise).

#include "mediadata/CQuilloVideoData.h"
#include "mediadata/UMediaData.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "quillovideo/tests/ProgramDriver.h"
#include "windowsutils/UApplicationUtils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const DWORD kApplicationId = 63387;

// The program's own data folder: this program runs with the user's folders.
std::string DataFilePath() {
    const char* profile = getenv("USERPROFILE");
    return std::string(profile ? profile : "C:\\users\\root") + "\\AppData\\Roaming" +
           UDirectoryUtils::kMakerFolder + UApplicationUtils::GetShortApplicationName(kApplicationId) +
           "\\Data.xml";
}

bool WriteDocument(const std::string& path, int items) {
    CQuilloVideoData document;
    document.GetFilePath().SetFilePath("Z:\\media\\psp");
    for (int n = 0; n < items; ++n) {
        CMediaConversionData* item = new CMediaConversionData;
        char text[MAX_PATH];
        std::snprintf(text, sizeof text, "Z:\\home\\user\\Videos\\holiday clip %04d.mp4", n);
        item->GetInput().GetFilePath().SetFilePath(text);
        item->GetInput().SetDuration(60.0 + n % 300);
        std::snprintf(text, sizeof text, "M4V%d.MP4", 10000 + n);
        item->GetInput().GetOutputFile().SetFilePath(text);
        document.GetConversionList().AddFile(item);
    }
    CXmlPersistStorage storage("Settings", path.c_str());
    document.Save("Settings", storage);
    return storage.IsWritten();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Start: from the process's creation until the list shows every row.
// Close: from WM_CLOSE until the process has ended (the list is saved on the way).
bool Measure(int items, double& start, double& close) {
    if (!WriteDocument(DataFilePath(), items))
        return false;
    ProgramDriver program;
    auto begin = std::chrono::steady_clock::now();
    if (!program.Start(300000, 0))
        return false;
    HWND list = program.List();
    while (program.RowCount(list) < items && Seconds(begin) < 300)
        Sleep(5);
    start = Seconds(begin);
    if (program.RowCount(list) != items)
        return false;
    begin = std::chrono::steady_clock::now();
    if (!program.Close(300000))
        return false;
    close = Seconds(begin);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    UMediaData::Initialize();
    int items = argc > 1 ? atoi(argv[1]) : 1000;
    const std::string path = DataFilePath();
    // The user's own list is put back at the end.
    const std::string kept = path + ".benchmark";
    bool existed = CopyFileA(path.c_str(), kept.c_str(), FALSE) != 0;
    int result = 0;
    for (int count : {0, items}) {
        double start = 0, close = 0;
        if (!Measure(count, start, close)) {
            std::printf("%d items: the program did not start, show the list or close\n", count);
            result = 1;
            break;
        }
        std::printf("%d items: start %.2f s, close %.2f s\n", count, start, close);
    }
    DeleteFileA(path.c_str());
    if (existed)
        MoveFileA(kept.c_str(), path.c_str());
    return result;
}
