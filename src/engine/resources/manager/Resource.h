#pragma once

#include "engine/utils/object/Object.h"
#include "engine/utils/object/Ptr.h"

class FiFile;

/// A shared object built from one content file: a bitmap, a sound, a model, a font. The resource manager owns
/// it and names it after its normalised request. Whoever keeps one holds it in an FcPtr, since a purge destroys
/// every resource whose reference count is 0. ZELK_RESOURCE_TYPE binds a class to a type of request.
class FiResource : public FcObject, public FcPtrObject {
    ZELK_CLASS(FiResource, FcObject)

public:
    /// Builds the resource from the stream, which may be null and must not be kept. False when nothing usable
    /// was read.
    virtual bool Load(FiFile* stream) = 0;
    /// Builds the class's own stand-in, after Load has failed.
    virtual void Default() = 0;
};
