#pragma once

#include "engine/utils/object/Object.h"

/// The player's mail. No mail is kept yet: the store saves an empty box, and has no windows to close.
class icEmailStore : public FcObject {
    ZELK_CLASS(icEmailStore, FcObject)

public:
    static void Create();
    static void Destroy();
    static icEmailStore* Instance() { return m_p_instance; }

    /// Becomes the instance.
    icEmailStore();
    icEmailStore(const icEmailStore&) = delete;
    icEmailStore& operator=(const icEmailStore&) = delete;
    ~icEmailStore() override;

    void ResetWindows() {}
    /// The number of messages, always 0; a stored box holding any fails the load.
    void Serialise(FcArchive& archive) override;

    static icEmailStore* m_p_instance;

protected:
    static void SetInstance(icEmailStore* store) { m_p_instance = store; }
};
