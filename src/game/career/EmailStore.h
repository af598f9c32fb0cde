#pragma once

#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

/// The player's mail. No mail is kept yet: the store saves an empty box, and has no windows to close.
class icEmailStore : public iiSingleton<icEmailStore> {
    ZELK_CLASS(icEmailStore, iiSingleton<icEmailStore>)

public:
    /// Becomes the instance.
    icEmailStore() = default;
    ~icEmailStore() override = default;

    void ResetWindows() {}
    /// The number of messages, always 0; a stored box holding any fails the load.
    void Serialise(FcArchive& archive) override;
};
