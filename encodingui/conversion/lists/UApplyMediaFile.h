#pragma once

class CFileCheckAdministrator2;
class CMediaFile2;

// Copies what a finished file check found into a media file: the filters
// that opened it, its duration (also the maximum of its whole-file slice)
// and one track per video, audio and subtitle stream.
class UApplyMediaFile {
public:
    static void ApplyMediaFile(CMediaFile2* file, CFileCheckAdministrator2* administrator);
};
