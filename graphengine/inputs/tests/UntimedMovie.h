#pragma once

#include <string>

// An MPEG-4 movie made broken for tests: the media header of each of its
// video tracks (moov > trak > mdia > mdhd, beside the "vide" handler) is
// given a time scale of 0, in place. Returns the number of tracks changed.
int ZeroVideoTimeScale(std::string& movie);
