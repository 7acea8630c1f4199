/*
 * Fills a file prompter with filters from two fixed tables. For opening, family and media choose
 * one column of the open table, and the rows with a nonzero number in that column are added in the
 * order of those numbers. For saving, media and format together choose a single row. Both
 * functions only add to the prompter, and a combination the tables do not know adds nothing.
 */
#include "mfcutils/persist/UFilePrompterTypes.h"

#include "mfcutils/persist/CFilePrompter.h"

#include <algorithm>
#include <vector>

namespace {

// One open-dialog filter and its place in each list (0: not in it).
struct SOpenFilter {
    // The title is what the user reads and the pattern is what selects files, so a new extension
    // has to be entered in both.
    const char* title;
    const char* pattern;
    // The numbers in one column have to differ from each other, since they alone decide the order
    // of that list. Gaps do no harm, as the numbers are only compared.
    int video;      // family 1
    int videoAll;   // family 2, media 1
    int audio;      // family 2, media 2
    int everything; // family 2, other media
    int image;      // family 8
};

// The rows stand roughly by title, and their order here has no effect on the lists. A format has
// two rows where its title differs between lists: GIF is "Animated GIF" as number 8 of the video
// list and plain "GIF" as number 2 of the images. A new format in the middle of a list means
// renumbering the later rows of that column.
const SOpenFilter kOpenFilters[] = {
    {"3GPP/3GPP2 - Mobile Phone Video (*.3gp;*.3g2)", "*.3gp;*.3g2", 1, 1, 0, 1, 0},
    {"AC3 - Dolby Digital (*.ac3)", "*.ac3", 0, 0, 1, 2, 0},
    {"AIFF/AIFC - MacOS AIFF (*.aif;*.aifc;*.aiff)", "*.aif;*.aifc;*.aiff", 0, 0, 3, 3, 0},
    {"APE - Monkey Audio (*.ape)", "*.ape", 0, 0, 2, 4, 0},
    {"ASF - Advanced Streaming Format (*.asf;*.asx)", "*.asf;*.asx", 2, 2, 0, 5, 0},
    {"AU - Sun Microsystems and NeXT Audio (*.au)", "*.au", 0, 0, 4, 6, 0},
    {"AVI - Audio Visual Interleave (*.avi)", "*.avi", 3, 3, 0, 7, 0},
    {"BMP - Windows Bitmap (*.bmp)", "*.bmp", 0, 0, 0, 0, 1},
    {"DAT - VCD Media File (*.dat)", "*.dat", 4, 4, 0, 8, 0},
    {"DIVX - DivX Video (*.divx)", "*.divx", 5, 5, 0, 9, 0},
    {"DV - Digital Video (*.dv)", "*.dv", 6, 6, 0, 10, 0},
    {"FLAC - Free Lossless Audio Codec (*.flac)", "*.flac", 0, 0, 5, 11, 0},
    {"FLC/FLI - Autodesk Animator Flic Files (*.flc;*.fli)", "*.flc;*.fli", 7, 0, 0, 0, 0},
    {"GIF - Animated GIF (*.gif)", "*.gif", 8, 0, 0, 0, 0},
    {"GIF - GIF (*.gif)", "*.gif", 0, 0, 0, 0, 2},
    {"IVF - Intel Video Technology (*.ivf)", "*.ivf", 9, 0, 0, 12, 0},
    {"JPG - JPEG (*.jpg;*.jpeg)", "*.jpg;*.jpeg", 0, 0, 0, 0, 3},
    {"M4A - MPEG-4 Audio(*.mp4;*.m4a)", "*.mp4;*m4a", 0, 0, 6, 13, 0},
    {"MKA - Matroska Audio (*.mka)", "*.mka", 0, 0, 7, 14, 0},
    {"MKV - Matroska (*.mkv)", "*.mkv", 10, 7, 0, 15, 0},
    {"MOV - QuickTime (*.mov;*.qt)", "*.mov;*.qt", 0, 0, 0, 16, 0},
    {"MOV/QT - QuickTime (*.mov;*.qt)", "*.mov;*.qt", 11, 8, 0, 0, 0},
    {"MP3 - MPEG Layer-3 Audio(*.mp3)", "*.mp3", 0, 0, 8, 17, 0},
    {"MP4 - MPEG-4 (*.mp4)", "*.mp4", 12, 9, 0, 18, 0},
    {"MPA - MPEG Audio(*.mpa;*.mp1;*mp2)", "*.mpa;*.mp1;*.mp2", 0, 0, 9, 19, 0},
    {"MPC - MPEG Plus/Musepack(*.mpc)", "*.mpc", 0, 0, 10, 20, 0},
    {"MPG - MPEG Video (*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe)", "*.mpg;*.mpeg;*.mp1;*.mpe", 13, 0, 0, 21, 0},
    {"MPG - MPEG Video (*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe;*.mpe)", "*.mpg;*.mpeg;*.mp1;*.mpe;*.mpe", 0, 10,
     0, 0, 0},
    {"OFR - OptimFROG (*.ofr)", "*.ofr", 0, 0, 11, 22, 0},
    {"OGG - OGG Vorbis (*.ogg)", "*.ogg", 0, 0, 12, 23, 0},
    {"OGM - OGG Media (*.ogm)", "*.ogm", 14, 11, 0, 24, 0},
    {"RA - RealAudio (*.ra;*.ram)", "*.ra;*.ram", 0, 0, 13, 25, 0},
    {"RM - RealMedia (*.rm;*.rmvb;*.rpx;*.smi;*.smil)", "*.rm;*.rmvb;*.rpx;*.smi;*.smil", 15, 12, 0, 26, 0},
    {"SD2 - Sound Designer 2 (*.sd2)", "*.sd2", 0, 0, 15, 27, 0},
    {"SHN - Shortened WAV Format (*.shn)", "*.shn", 0, 0, 16, 28, 0},
    {"SND - Sound File (*.snd)", "*.snd", 0, 0, 17, 29, 0},
    {"TTA - The True Audio Encoder(*.tta)", "*.tta", 0, 0, 14, 30, 0},
    {"VOB - DVD Media File (*.vob)", "*.vob", 0, 13, 0, 31, 0},
    {"WAV - Audio for Windows (*.wav)", "*.wav", 0, 0, 18, 32, 0},
    {"WMA - Windows Media Audio (*.wma)", "*.wma", 0, 0, 19, 33, 0},
    {"WMV - Windows Media Video (*.wmv)", "*.wmv", 16, 14, 0, 34, 0},
    {"XVID - XviD Video (*.xvid)", "*.xvid", 17, 15, 0, 35, 0},
};

// Media and format form the key together: format 1100 is "*.ogm" for media 1 but "*.ogg" for media
// 2.
struct SSaveFilter {
    LONG media;
    LONG format;
    const char* title;
    const char* pattern;
};

// The search stops at the first match, so a second row with the same media and format would never
// be used. There are no rows for media 3, so a save prompter asked for it gets no filter.
const SSaveFilter kSaveFilters[] = {
    {1, 100, "Audio Visual Interleave (*.avi)", "*.avi"},
    {1, 120, "DivX Video (*.divx)", "*.divx"},
    {1, 130, "XviD Video (*.xvid)", "*.xvid"},
    {1, 200, "Windows Media Video (*.wmv)", "*.wmv"},
    {1, 250, "Windows Media Video (*.wmv)", "*.wmv"},
    {1, 251, "Windows Media Video (*.wmv)", "*.wmv"},
    {1, 300, "MPEG Video (*.mpg)", "*.mpg"},
    {1, 400, "MPEG Video (*.mpg)", "*.mpg"},
    {1, 620, "FLIC Animation (*.flc)", "*.flc"},
    {1, 900, "Digital video (*.dv)", "*.dv"},
    {1, 1100, "OGG Media (*.ogm)", "*.ogm"},
    {2, 100, "Audio Visual Interleave (*.avi)", "*.avi"},
    {2, 200, "Windows Media Audio (*.wma)", "*.wma"},
    {2, 250, "Windows Media Audio (*.wma)", "*.wma"},
    {2, 300, "MPEG Layer-3 Audio(*.mp3)", "*.mp3"},
    {2, 500, "Audio for Windows (*.wav)", "*.wav"},
    {2, 1100, "OGG Vorbis (*.ogg)", "*.ogg"},
};

} // namespace

void UFilePrompterTypes::FillOpenPrompter(CFilePrompter* prompter, LONG media, LONG family) {
    if (!prompter)
        return;
    // A pointer to a member stands for the chosen column, so that one filter and sort routine
    // serves all five lists.
    int SOpenFilter::*column = nullptr;
    // Media is looked at for family 2 only. Family 1 with media 2 still gives the video list.
    if (family == kFamilyVideo)
        column = &SOpenFilter::video;
    else if (family == kFamilyMedia)
        column = media == kMediaVideo   ? &SOpenFilter::videoAll
                 : media == kMediaAudio ? &SOpenFilter::audio
                                        : &SOpenFilter::everything;
    else if (family == kFamilyImage)
        column = &SOpenFilter::image;
    if (!column)
        return;
    std::vector<const SOpenFilter*> list;
    for (const SOpenFilter& filter : kOpenFilters)
        if (filter.*column)
            list.push_back(&filter);
    // The table order differs from the list order: in the audio column AC3, AIFF and APE carry 1,
    // 3 and 2, so they are offered as AC3, APE, AIFF. The sort is not stable, so rows with equal
    // numbers would come out in no fixed order.
    std::sort(list.begin(), list.end(),
              [column](const SOpenFilter* a, const SOpenFilter* b) { return a->*column < b->*column; });
    for (const SOpenFilter* filter : list)
        prompter->AddFilter(filter->pattern, filter->title);
}

void UFilePrompterTypes::FillSavePrompter(CFilePrompter* prompter, LONG media, LONG format) {
    if (!prompter)
        return;
    for (const SSaveFilter& filter : kSaveFilters) {
        if (filter.media == media && filter.format == format) {
            prompter->AddFilter(filter.pattern, filter.title);
            return;
        }
    }
}
