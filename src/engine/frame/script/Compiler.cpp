/*
 * Registers FiCompiler as abstract, in keeping with its protected constructor.
 */
#include "engine/frame/script/Compiler.h"

ZELK_REGISTER_ABSTRACT(FiCompiler);
