#pragma once

#include <string>
#include <vector>

#include "tests/support/RecordingDevice.h"

using FtPicture = std::vector<std::string>;

/// Reads back what was drawn with TestFont and DrawFilledRect, and clears the device. A text is given without its
/// spaces and with its top left, as "white 5,463 Hello", and a rectangle by its edges, as "red 0,0-30,8".
FtPicture TakePicture(RecordingDevice& device);
