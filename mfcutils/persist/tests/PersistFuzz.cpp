// Loads many thousands of altered copies of a document the program writes,
// through the XML reader and through the binary stream, and reports every
// copy whose load crashed, ran out of time or took too much memory.
//
//   mfcutils_persist_fuzz [cases] [seed] [timeout ms] [memory MB]
//   mfcutils_persist_fuzz --replay kept-file
//
// The copies are made one by one in a worker process (this program started
// again with --worker) that the program watches: a worker that dies or stops
// making progress is replaced and the copy it was loading is kept in the
// fuzz folder of the temp folder (crash-N.xml, timeout-N.bin ...). Each copy
// follows from the seed and its number, so a run can be repeated.
#include "basicutils/framework/CPersistHandle.h"
#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"
#include "basicutils/framework/CTaggedCollection.h"
#include "datacommon/CAppControl.h"
#include "datacommon/CDuration.h"
#include "datacommon/CFtpInfo2.h"
#include "datacommon/CHotKey2.h"
#include "datacommon/CNamedData.h"
#include "datacommon/CNamedObject.h"
#include "datacommon/CPersistDateTime.h"
#include "datacommon/CPersistDuration.h"
#include "datacommon/CPersistFile2.h"
#include "datacommon/CPersistTime.h"
#include "datacommon/CPropertyList.h"
#include "datacommon/CScheduler.h"
#include "datacommon/UDataCommon.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

#include <psapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Settings";

enum EStorage { kXml, kStream, kStorages };
const char* const kStorageNames[kStorages] = {"XML", "stream"};
const char* const kExtensions[kStorages] = {"xml", "bin"};

// What the worker and the watcher share, in a named mapping.
struct Shared {
    volatile LONG current;            // the copy being loaded, -1 before the first
    volatile LONG done;               // the last copy loaded
    volatile LONG finished;           // the worker loaded its last copy
    volatile DWORD started;           // tick count at the start of the current copy
    volatile DWORD exception;         // the code of an exception that ended the worker
    volatile LONG loaded[kStorages];  // loads that reported no failure
    volatile LONG failed[kStorages];  // loads that reported a failure
    volatile LONG refused[kStorages]; // files the XML reader did not accept
    volatile DWORD slowest;           // the longest load, in milliseconds
    volatile LONG slowestCase;
    volatile ULONGLONG peak; // the worker's largest working set
    volatile LONG peakCase;
};

// splitmix64: every copy follows from the seed and its number alone.
class Random {
public:
    explicit Random(ULONGLONG seed) : mState(seed) {}
    ULONGLONG Next() {
        ULONGLONG z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

private:
    ULONGLONG mState;
};

// The document: thirteen objects of the common data classes and the
// framework's containers, with texts, numbers, times, a password, bytes and
// nested lists.
CPersistList* MakeDocument() {
    CPersistList* root = new CPersistList(true);
    CNamedObject* named = new CNamedObject;
    named->SetName("Holiday clip");
    root->Add(named);
    CPersistFile2* file = new CPersistFile2;
    file->SetFilePath("Z:\\home\\user\\Videos\\holiday & friends <2>.avi");
    root->Add(file);
    CDuration* duration = new CDuration;
    duration->SetMax(120.5);
    duration->SetStart(1.25);
    duration->SetEnd(99.75);
    root->Add(duration);
    CPersistTime* time = new CPersistTime;
    time->SetHour(13);
    time->SetMinute(45);
    time->SetSecond(30);
    root->Add(time);
    root->Add(new CPersistDateTime);
    root->Add(new CPersistDuration);
    CPropertyList* properties = new CPropertyList;
    properties->AddProperty("codec", "mpeg4");
    properties->AddProperty("bit rate", "768");
    root->Add(properties);
    CFtpInfo2* ftp = new CFtpInfo2;
    ftp->SetServer("ftp.example.invalid");
    ftp->SetUserName("user");
    ftp->SetPassword("secret");
    ftp->SetPort(2121);
    ftp->SetPassive(true);
    root->Add(ftp);
    root->Add(new CHotKey2);
    root->Add(new CAppControl);
    CScheduler* scheduler = new CScheduler;
    scheduler->SetStartOn(true);
    root->Add(scheduler);
    CPersistValueList* values = new CPersistValueList;
    for (LONG v : {3, 0, -1, 0x7FFFFFFF})
        values->Add(v);
    root->Add(values);
    CPersistList* inner = new CPersistList(true);
    inner->Add(new CNamedData);
    CTaggedCollection* tags = new CTaggedCollection;
    tags->AddTag(0x74616731, "\x01\x02\x03", 3);
    tags->AddTag(0x74616732, "", 0);
    inner->Add(tags);
    CPersistHandle* handle = new CPersistHandle;
    handle->SetData("\x00\xFF\x10 bytes", 9);
    inner->Add(handle);
    CPersistList* innermost = new CPersistList(true);
    innermost->Add(new CNamedObject);
    inner->Add(innermost);
    root->Add(inner);
    return root;
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string StreamBytes(CPersistStorage& storage) {
    ULONG length = 0;
    const BYTE* data = storage.GetData(length);
    return std::string(reinterpret_cast<const char*>(data), length);
}

// Numbers that have broken loads: limits, wrap-arounds and huge counts.
const char* const kNumbers[] = {"0",
                                "-1",
                                "1",
                                "65536",
                                "1000000",
                                "2147483647",
                                "-2147483648",
                                "4294967295",
                                "4294967296",
                                "99999999999999999999999",
                                "-99999999999999999999999",
                                "1e308",
                                "nan"};
const ULONG kWords[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 1000000, 65536, 0x6C697374, 0x76616C73};

// One altered copy of base: one to four changes of the kinds that found faults.
std::string Mutate(const std::string& base, EStorage storage, Random& random) {
    std::string s = base;
    int changes = 1 + static_cast<int>(random.Below(4));
    for (int n = 0; n < changes && !s.empty(); ++n) {
        size_t at = random.Below(s.size());
        switch (random.Below(9)) {
        case 0: // a bit
            s[at] = static_cast<char>(s[at] ^ (1 << random.Below(8)));
            break;
        case 1: { // a byte, often one that means something to the parser
            const char special[] = "<>/&;0123456789-_ \r\n";
            s[at] = random.Below(2) ? static_cast<char>(random.Next())
                                    : special[random.Below(sizeof special - 1)];
            break;
        }
        case 2: // a range removed
            s.erase(at, 1 + random.Below(64));
            break;
        case 3: { // random bytes inserted
            std::string bytes(1 + random.Below(16), '\0');
            for (char& c : bytes)
                c = static_cast<char>(random.Next());
            s.insert(at, bytes);
            break;
        }
        case 4: { // a range repeated in place, up to thousands of times: nesting and long lists
            size_t len = 1 + random.Below(std::min<size_t>(s.size() - at, 256));
            std::string part = s.substr(at, len);
            size_t times = random.Below(2) ? 1 + random.Below(8) : 1 + random.Below(8000);
            std::string repeated;
            repeated.reserve(part.size() * times);
            for (size_t i = 0; i < times; ++i)
                repeated += part;
            s.insert(at, repeated);
            break;
        }
        case 5: // cut short
            s.resize(at);
            break;
        case 6: { // a copied range spliced elsewhere
            size_t from = random.Below(s.size());
            std::string part = s.substr(from, 1 + random.Below(512));
            s.insert(at, part);
            break;
        }
        case 7: // a number replaced by a hostile one
            if (storage == kXml) {
                size_t digit = s.find_first_of("0123456789", at);
                if (digit == std::string::npos)
                    break;
                size_t end = s.find_first_not_of("0123456789", digit);
                s.replace(digit, (end == std::string::npos ? s.size() : end) - digit,
                          kNumbers[random.Below(sizeof kNumbers / sizeof *kNumbers)]);
            } else {
                // A 32-bit word written as the stream writes it, big-endian and substituted.
                ULONG w = kWords[random.Below(sizeof kWords / sizeof *kWords)];
                for (int i = 0; i < 4 && at + i < s.size(); ++i)
                    s[at + i] = static_cast<char>(CPersistStorage::sSaveLookup[(w >> (24 - 8 * i)) & 0xFF]);
            }
            break;
        default: { // an opening tag (or, in a stream, four bytes) repeated: the open nesting of a hostile
                   // file
            size_t open = storage == kXml ? s.find('<', at) : at;
            if (open == std::string::npos)
                break;
            size_t close = storage == kXml ? s.find('>', open) : std::min(s.size(), open + 4) - 1;
            if (close == std::string::npos || close - open > 64)
                break;
            std::string tag = s.substr(open, close - open + 1);
            size_t times = 100 + random.Below(10000);
            std::string repeated;
            repeated.reserve(tag.size() * times);
            for (size_t i = 0; i < times; ++i)
                repeated += tag;
            s.insert(open, repeated);
            break;
        }
        }
    }
    return s;
}

// What a program does with a loaded document: it validates, copies, saves and deletes it.
void Use(CPersistList& root) {
    root.Validate(false);
    CPersistObject* copy = root.Clone();
    CPersistStorage out;
    if (copy) {
        copy->Save(kRoot, out);
        delete copy;
    }
}

enum EOutcome { kWhole, kFailed, kRefused };

// Loads one copy (the XML from its file, the stream from its bytes) and uses it.
EOutcome LoadCopy(EStorage storage, const std::string& path, const std::string& bytes) {
    CPersistList root(true);
    EOutcome outcome = kRefused;
    if (storage == kXml) {
        CXmlReaderPersistStorage reader(kRoot, path.c_str());
        if (reader.IsValid()) {
            root.Load(kRoot, reader);
            outcome = reader.HasLoadFailed() ? kFailed : kWhole;
        }
    } else {
        CPersistStorage in;
        in.SetData(bytes.data(), static_cast<ULONG>(bytes.size()));
        root.Load(kRoot, in);
        outcome = in.HasLoadFailed() ? kFailed : kWhole;
    }
    Use(root);
    root.Clean();
    return outcome;
}

// A kept copy loaded once in this process, as a debugger would want it.
int Replay(const char* path) {
    UDataCommon::Initialize();
    std::string name(path);
    EStorage storage = name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 ? kXml : kStream;
    EOutcome outcome = LoadCopy(storage, name, ReadFileBytes(name));
    const char* const kOutcomes[] = {"loaded whole", "reported failure", "refused as not XML"};
    std::printf("%s: %s\n", path, kOutcomes[outcome]);
    return 0;
}

SIZE_T WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

Shared* gShared = nullptr;

LONG WINAPI RecordException(EXCEPTION_POINTERS* info) {
    if (gShared)
        gShared->exception = info->ExceptionRecord->ExceptionCode;
    TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::string FuzzFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "persist-fuzz";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string CasePath(const std::string& folder, EStorage storage) {
    return folder + "\\case." + kExtensions[storage];
}

int RunWorker(const char* mapping, LONG from, LONG cases, ULONGLONG seed) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(RecordException);
    HANDLE map = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, mapping);
    if (!map)
        return 2;
    gShared = static_cast<Shared*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
    UDataCommon::Initialize();
    std::string folder = FuzzFolder();

    // The document as the program writes it, in both forms.
    CPersistList* document = MakeDocument();
    std::string xmlPath = folder + "\\document.xml";
    {
        CXmlPersistStorage writer(kRoot, xmlPath.c_str());
        document->Save(kRoot, writer);
    }
    std::string base[kStorages];
    base[kXml] = ReadFileBytes(xmlPath);
    CPersistStorage stream;
    document->Save(kRoot, stream);
    base[kStream] = StreamBytes(stream);
    delete document;

    for (LONG i = from; i < cases; ++i) {
        EStorage storage = static_cast<EStorage>(i % kStorages);
        Random random(seed * 1000003ull + static_cast<ULONGLONG>(i));
        std::string copy = Mutate(base[storage], storage, random);
        std::string path = CasePath(folder, storage);
        WriteFileBytes(path, copy);
        gShared->started = GetTickCount();
        gShared->current = i;

        switch (LoadCopy(storage, path, copy)) {
        case kWhole:
            InterlockedIncrement(&gShared->loaded[storage]);
            break;
        case kFailed:
            InterlockedIncrement(&gShared->failed[storage]);
            break;
        case kRefused:
            InterlockedIncrement(&gShared->refused[storage]);
            break;
        }

        DWORD elapsed = GetTickCount() - gShared->started;
        if (elapsed > gShared->slowest) {
            gShared->slowest = elapsed;
            gShared->slowestCase = i;
        }
        SIZE_T set = WorkingSet();
        if (set > gShared->peak) {
            gShared->peak = set;
            gShared->peakCase = i;
        }
        gShared->done = i;
    }
    gShared->finished = 1;
    return 0;
}

PROCESS_INFORMATION StartWorker(const char* mapping, LONG from, LONG cases, ULONGLONG seed) {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    char command[MAX_PATH + 128];
    std::snprintf(command, sizeof command, "\"%s.so\" --worker %s %ld %ld %llu", program, mapping,
                  static_cast<long>(from), static_cast<long>(cases), static_cast<unsigned long long>(seed));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        std::fprintf(stderr, "cannot start a worker (%lu)\n", static_cast<unsigned long>(GetLastError()));
    return process;
}

SIZE_T WorkingSetOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return counters.WorkingSetSize;
}

int RunWatcher(LONG cases, ULONGLONG seed, DWORD timeout, SIZE_T memoryLimit) {
    char mapping[64];
    std::snprintf(mapping, sizeof mapping, "persist-fuzz-%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE map =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared), mapping);
    Shared* shared = static_cast<Shared*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
    std::memset(const_cast<Shared*>(shared), 0, sizeof(Shared));
    std::string folder = FuzzFolder();

    struct Problem {
        const char* kind;
        LONG index;
        DWORD code;
    };
    std::vector<Problem> problems;
    DWORD begin = GetTickCount();
    LONG next = 0;
    int workers = 0;
    while (next < cases) {
        shared->current = -1;
        shared->done = next - 1;
        shared->finished = 0;
        shared->exception = 0;
        PROCESS_INFORMATION worker = StartWorker(mapping, next, cases, seed);
        if (!worker.hProcess)
            return 2;
        ++workers;
        const char* kind = nullptr;
        DWORD code = 0;
        for (;;) {
            DWORD wait = WaitForSingleObject(worker.hProcess, 20);
            LONG current = shared->current;
            bool busy = current > shared->done;
            if (wait == WAIT_OBJECT_0) {
                GetExitCodeProcess(worker.hProcess, &code);
                if (!shared->finished)
                    kind = "crash";
                break;
            }
            if (busy && GetTickCount() - shared->started > timeout)
                kind = "time-out";
            else if (busy && WorkingSetOf(worker.hProcess) > memoryLimit)
                kind = "memory";
            if (kind) {
                TerminateProcess(worker.hProcess, 1);
                WaitForSingleObject(worker.hProcess, INFINITE);
                break;
            }
        }
        CloseHandle(worker.hThread);
        CloseHandle(worker.hProcess);
        if (!kind)
            break;
        LONG index = shared->current > shared->done ? shared->current : shared->done + 1;
        if (shared->exception)
            code = shared->exception;
        problems.push_back({kind, index, code});
        EStorage storage = static_cast<EStorage>(index % kStorages);
        char kept[MAX_PATH];
        std::snprintf(kept, sizeof kept, "%s\\%s-%ld.%s", folder.c_str(), kind, static_cast<long>(index),
                      kExtensions[storage]);
        CopyFileA(CasePath(folder, storage).c_str(), kept, FALSE);
        std::printf("%s at copy %ld (%s, code 0x%08lX): kept as %s\n", kind, static_cast<long>(index),
                    kStorageNames[storage], static_cast<unsigned long>(code), kept);
        std::fflush(stdout);
        next = index + 1;
    }

    DWORD seconds = (GetTickCount() - begin) / 1000;
    std::printf("%ld copies (seed %llu) in %lu s, %d worker(s)\n", static_cast<long>(cases),
                static_cast<unsigned long long>(seed), static_cast<unsigned long>(seconds), workers);
    for (int s = 0; s < kStorages; ++s)
        std::printf("  %-6s loaded whole %ld, reported failure %ld, refused as not XML %ld\n",
                    kStorageNames[s], static_cast<long>(shared->loaded[s]),
                    static_cast<long>(shared->failed[s]), static_cast<long>(shared->refused[s]));
    std::printf("  slowest load %lu ms (copy %ld), largest working set %llu MB (copy %ld)\n",
                static_cast<unsigned long>(shared->slowest), static_cast<long>(shared->slowestCase),
                static_cast<unsigned long long>(shared->peak >> 20), static_cast<long>(shared->peakCase));
    int crashes = 0, timeouts = 0, memory = 0;
    for (const Problem& p : problems) {
        crashes += std::strcmp(p.kind, "crash") == 0;
        timeouts += std::strcmp(p.kind, "time-out") == 0;
        memory += std::strcmp(p.kind, "memory") == 0;
    }
    std::printf("  crashes %d, time-outs %d (over %lu ms), over the memory limit %d (%lu MB)\n", crashes,
                timeouts, static_cast<unsigned long>(timeout), memory,
                static_cast<unsigned long>(memoryLimit >> 20));
    UnmapViewOfFile(const_cast<Shared*>(shared));
    CloseHandle(map);
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--replay") == 0)
        return Replay(argv[2]);
    if (argc >= 6 && std::strcmp(argv[1], "--worker") == 0)
        return RunWorker(argv[2], std::atol(argv[3]), std::atol(argv[4]),
                         std::strtoull(argv[5], nullptr, 10));
    LONG cases = argc > 1 ? std::atol(argv[1]) : 20000;
    ULONGLONG seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    DWORD timeout = argc > 3 ? static_cast<DWORD>(std::atol(argv[3])) : 5000;
    SIZE_T memory = (argc > 4 ? static_cast<SIZE_T>(std::atol(argv[4])) : 1024) << 20;
    return RunWatcher(cases, seed, timeout, memory);
}
