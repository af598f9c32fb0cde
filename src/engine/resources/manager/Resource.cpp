/*
 * Enters the abstract base of loadable content in the class registry.
 */
#include "engine/resources/manager/Resource.h"

ZELK_REGISTER_ABSTRACT(FiResource);
