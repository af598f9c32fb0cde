#pragma once

#include "engine/resources/formats/LWO.h"

// The contents of a LightWave object's "SURF" chunk, for FcLWO's own use.

/// Reads the rest of the current chunk.
FcLWO::sSurface FReadLWOSurface(FcIFFFile& iff);
bool FWriteLWOSurface(FcIFFFile& iff, const FcLWO::sSurface& surface);

/// The format's strings are padded to an even length. Reading stops at the end of the current chunk.
FcString FReadLWOString(FcIFFFile& iff);
bool FWriteLWOString(FcIFFFile& iff, const FcString& text);
