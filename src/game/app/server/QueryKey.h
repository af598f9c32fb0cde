#pragma once

#include "engine/utils/text/String.h"

/// The short secret by which the master server and the browsers know servers of this game: the server gives it to
/// the status kit and the LAN browser asks with it. The setting "query_key" of [icServer] holds it; its default
/// is put together here as the program runs, so that the whole key stands nowhere in the library.
FcString GameQueryKey();
