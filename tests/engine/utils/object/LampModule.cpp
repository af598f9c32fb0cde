// The module "lamps", which the registry tests load and unload.

#include "engine/utils/memory/Pool.h"
#include "engine/utils/object/Object.h"

class Lamp : public FcObject, public FcPooled<Lamp> {
    ZELK_CLASS(Lamp, FcObject)

    static inline int32_t m_watts = 40;
};

ZELK_REGISTER(Lamp, StaticProperty("watts", &m_watts));
