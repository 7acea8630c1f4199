/*
 * Finds out whether a file format can be written on this machine by creating its filters on trial,
 * and opens the dialogs of video encoders. A format id leads to up to two multiplexers and a file
 * writer; each is created in a temporary graph, and the answer is kept per class id in the filter
 * tracker and per format in its type entry. Formats that are an alias of another must also have
 * their codec in the codec list.
 */
#include "graphengine/outputs/UFilterUtils2.h"

#include "basicutils/framework/CHandle.h"
#include "graphengine/chains/CCompressorFilters.h"
#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/COutsideWriters.h"
#include "graphengine/chains/CQuickTimeWriters.h"
#include "graphengine/chains/CWmFileWriters2.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatType.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/outputs/CFilterTracker.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UFileUtils.h"

namespace {

// Null means that the format names no multiplexer. Otherwise the caller owns the wrapper, whose
// filter is not created yet.
CMuxFilter* CreateMux(CDirectShowGraph* graph, const GUID& id) {
    if (IsEqualGUID(id, GUID_NULL))
        return nullptr;
    CMuxFilter* mux = new CMuxFilter(graph, "Mux");
    mux->SetId(id, false, false, false);
    return mux;
}

// Creates the filter once per class id; the tracker remembers the answer.
bool TestMux(CMuxFilter* mux) {
    // A format without a multiplexer has nothing that could be lacking, so null passes. Any other
    // wrapper is deleted here, whichever way the answer was found.
    if (!mux)
        return true;
    bool installed = false;
    if (!CFilterTracker::sFilterTracker().IsTested(mux->GetId(), installed)) {
        installed = mux->Create();
        mux->Release();
        CFilterTracker::sFilterTracker().Add(mux->GetId(), installed);
    }
    delete mux;
    return installed;
}

// A directory of that name counts as existing too; any failure to read the attributes counts as
// absent.
bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

} // namespace

CMuxFilter* UFilterUtils2::CreateMultiplexer(CDirectShowGraph* graph, ESplitterType id) {
    CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(id);
    return type ? CreateMux(graph, type->GetMuxId()) : nullptr;
}

CMuxFilter* UFilterUtils2::CreateMultiplexer2(CDirectShowGraph* graph, ESplitterType id) {
    CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(id);
    return type ? CreateMux(graph, type->GetMux2Id()) : nullptr;
}

// Returns a wrapper that the caller must delete, or null for an id not listed. The file path has
// to be set before its Create.
COutputFilter* UFilterUtils2::CreateOutput(CDirectShowGraph* graph, ESplitterType id) {
    switch (static_cast<LONG>(id)) {
    case 100:
    case 110:
    case 120:
    case 130:
    case 190:
    case 500:
    case 700:
    case 1100:
    case 1200:
    case 1600:
        return new CStandardFileWriter(graph, "File Writer");
    case 200:
        return new CWmCodecFileWriter2(graph, "WMV Writer");
    case 250:
        return new CWmProfileFileWriter2(graph, "WMV Writer");
    case 251:
        return new CWmProfileResizingFileWriter2(graph, "WMV Writer");
    case 300:
    case 310:
    case 400:
    case 410:
    case 420:
        return new CDornelMpegWriter(graph, "Dornel MPEG Writer");
    case 350:
    case 900:
        return new CMediaFileWriter(graph, "File Writer");
    case 600:
        return new CQuickTimeFileWriter(graph, "QuickTime Writer");
    case 610:
    case 611:
        return new CQuickTimeDvExportWriter(graph, "QuickTime DV Export");
    case 620:
        return new CQuickTimeFlcExportWriter(graph, "QuickTime FLC Export");
    case 630:
    case 631:
        return new CQuickTime3gpExportWriter(graph, "QuickTime 3GP Export");
    case 640:
        return new CQuickTimeMp4ExportWriter(graph, "QuickTime MP4 Export");
    case 650:
        return new CQuickTimeAifExportWriter(graph, "QuickTime AIF Export");
    case 1000:
        return new CRealFileWriter(graph, "RealMedia Writer");
    case 1300:
        return new CFlashFileWriter(graph, "Flash Writer");
    case 1700:
        return new CImageFileWriter(graph, "File Writer");
    case 1800:
        return new CFtpFileWriter(graph, "File Writer");
    case 2000:
        return new CffMpeg1Writer(graph, "ff MPEG1 Writer");
    case 2022:
        return new CffPspWriter(graph, "ff MPEG4 PSP Writer");
    default:
        return nullptr;
    }
}

CString UFilterUtils2::GetUniqueTestPath(const char* folder, const char* extension) {
    CString base = folder ? folder : "";
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\')
        base += "\\";
    // Folder C:\Data, extension avi and process 1234 give C:\Data\test_1234_0.avi, then
    // test_1234_1.avi if that is taken. The process id keeps two running instances from choosing
    // the same name.
    for (int n = 0;; ++n) {
        CString path;
        path.Format("%stest_%lu_%d.%s", static_cast<const char*>(base), GetCurrentProcessId(), n,
                    extension ? extension : "");
        if (!FileExists(path))
            return path;
    }
}

bool UFilterUtils2::NoneAliasFormatInstalled(ESplitterType id) {
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    CFormatType* type = types.FindFileType(id);
    if (!type)
        return false;
    // Each format is probed once; while the tested flag stands, later calls return the stored
    // answer without building a graph.
    if (type->GetTested())
        return type->GetLoaded();

    StWaitCursor wait;
    bool result = false;
    CDirectShowGraph* graph = new CDirectShowGraph;
    if (graph->Create()) {
        result = TestMux(CreateMultiplexer(graph, id));
        if (result)
            result = TestMux(CreateMultiplexer2(graph, id));
        if (result) {
            COutputFilter* writer = CreateOutput(graph, id);
            if (writer) {
                CFilterTracker& tracker = CFilterTracker::sFilterTracker();
                // For a class id already tested the tracker puts its answer into result and no
                // file is written. Otherwise result is set by Create below.
                if (!tracker.IsTested(writer->GetId(), result)) {
                    // A file of the user's may stand at any fixed name: the
                    // probe writes to a name nobody uses and removes only what
                    // it made.
                    CString path = GetUniqueTestPath(UDirectoryUtils::GetUserAppDataDirectory(),
                                                     types.GetFileExtension(id, false, false));
                    writer->SetFilePath(path);
                    result = writer->Create();
                    // The filter is released before the file is looked for, as a file still held
                    // open might refuse deletion.
                    writer->Release();
                    if (FileExists(path))
                        UFileUtils::DeleteFileA(path);
                    tracker.Add(writer->GetId(), result);
                }
                delete writer;
            }
        }
        graph->Release();
    }
    delete graph;
    // Reached on success and failure alike, so a negative answer is remembered as well.
    type->SetTested(true);
    type->SetLoaded(result);
    return result;
}

bool UFilterUtils2::FormatInstalled(ESplitterType id) {
    if (!NoneAliasFormatInstalled(id))
        return false;
    CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(id);
    // The alias check needs the codec list. Without that list the filter test alone decides here,
    // whereas AliasSupported answers false.
    if (type && type->GetAlias() != kSplitterNone && CVideoCodecsInfo::sInfo)
        return CVideoCodecsInfo::sInfo->ContainFilteredCodec(type->GetAlias(), type->GetAliasFilter());
    return true;
}

bool UFilterUtils2::AliasSupported(ESplitterType id, const char* filter) {
    if (!CVideoCodecsInfo::sInfo)
        return false;
    return CVideoCodecsInfo::sInfo->ContainFilteredCodec(id, filter);
}

void UFilterUtils2::PromptVideoAbout(const char* codecName) {
    CVideoEncoderFilter encoder(nullptr, "Encoder");
    encoder.SetCodecName(codecName);
    // The encoder works without a graph. If it cannot be created, no dialog appears and there is
    // nothing to release.
    if (encoder.Create()) {
        encoder.ShowAbout(nullptr);
        encoder.Release();
    }
}

void UFilterUtils2::PromptVideoSetting(const char* codecName, CHandle& state) {
    CVideoEncoderFilter encoder(nullptr, "Encoder");
    encoder.SetCodecName(codecName);
    // The state goes in before Create so that the dialog can start from it, and is read back
    // before Release. If Create fails, the caller's state is left as it was.
    encoder.SetState(state);
    if (encoder.Create()) {
        encoder.ShowConfig(nullptr);
        state = encoder.GetState();
        encoder.Release();
    }
}
