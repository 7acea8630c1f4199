#pragma once

// Standard sound compression: a component (OpenDefaultComponent with type
// 'scdi', subtype 'soun') that keeps a sound compressor choice, the format
// and for AAC its bit rate, beside the format of the sound it is given, and
// asks the user for the choice in the compression dialog. The movie export
// components compress their sound as it says.
//
// Its infos (SCGetInfo, SCSetInfo): 'ssct' the format (OSType), 'sbrt' the
// bit rate (int32_t bits a second, 0: the encoder's own), 'ssrt' the sample
// rate (UnsignedFixed), 'sscc' the channels and 'ssss' the bits of a sample
// (int16_t each), 'ssta' the choice as state. The atom containers carry the
// choice too; the sound's format is the client's to give.
#include "platform/standins/ImageCompression.h"

constexpr OSType StandardSoundCompressionSubType = SoundMediaType;

// The compressors offered: AAC and uncompressed 16-bit sound in either byte
// order (8-bit sound stays offset binary, 'raw ').
constexpr OSType kMPEG4AudioFormat = FourCC('m', 'p', '4', 'a');
constexpr OSType k16BitBigEndianFormat = FourCC('t', 'w', 'o', 's');
constexpr OSType k16BitLittleEndianFormat = FourCC('s', 'o', 'w', 't');

constexpr OSType scSoundBitRateType = FourCC('s', 'b', 'r', 't');
