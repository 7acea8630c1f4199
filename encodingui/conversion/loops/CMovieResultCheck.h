#pragma once

#include <afx.h>

// What a written movie must be before its item counts as converted: it is
// read back in the program's own process and must hold the streams asked for,
// last as long as the part converted and have its thumbnail beside it. A
// converter that only sees its graph end cannot tell a whole movie from one
// whose source ended early or carried broken times.
class CMovieResultCheck {
public:
    static constexpr const char* kNotWrittenText = "The output file was not written.";
    static constexpr const char* kUnreadableText = "The movie %s cannot be read back: it is no movie.";
    static constexpr const char* kNoVideoText = "No video was written to the movie.";
    static constexpr const char* kNoAudioText = "No sound was written to the movie.";
    static constexpr const char* kShortText =
        "The source ended early: the movie lasts %.1f s of the %.1f s converted.";
    static constexpr const char* kLongText =
        "The movie lasts %.1f s, longer than the %.1f s converted: the source's times are broken.";
    static constexpr const char* kNoThumbnailText = "The thumbnail %s was not written.";
    // A length within a second of the part's, or within this share of it, is the part's.
    static constexpr double kLengthShare = 0.02;
    static constexpr double kLengthSeconds = 1.0;

    CMovieResultCheck();

    void SetMoviePath(const char* path) { mMoviePath = path ? path : ""; }
    // Empty when the movie has no thumbnail to check.
    void SetThumbnailPath(const char* path) { mThumbnailPath = path ? path : ""; }
    // The part's length in seconds; 0 or less checks no length.
    void SetLength(double seconds) { mLength = seconds; }
    void SetWantsVideo(bool wants) { mWantsVideo = wants; }
    void SetWantsAudio(bool wants) { mWantsAudio = wants; }

    // Why the movie is not what was asked for; empty when it is.
    CString Check() const;

    // What was read back by the last Check.
    int GetVideoStreams() const { return mVideoStreams; }
    int GetAudioStreams() const { return mAudioStreams; }
    double GetMovieLength() const { return mMovieLength; }

    // How far a movie's length may be from the part's.
    static double Tolerance(double seconds);

private:
    // Reads the movie's streams and length; false when it cannot be read as a movie.
    bool ReadMovie() const;

    CString mMoviePath;
    CString mThumbnailPath;
    double mLength;
    bool mWantsVideo;
    bool mWantsAudio;
    mutable int mVideoStreams;
    mutable int mAudioStreams;
    mutable double mMovieLength;
};
