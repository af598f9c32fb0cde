/*
 * Prints an identifier as five dash-separated hexadecimal groups of varying length: bytes 0x0A and
 * 0x01 give A1.
 */
#include "engine/utils/text/GUID.h"

#include "engine/utils/text/String.h"

FcString FcGUID::String() const {
    return FcString::Formatted("%X-%X-%X-%X%X-%X%X%X%X%X%X", data1, data2, data3, data4[0], data4[1], data4[2],
                               data4[3], data4[4], data4[5], data4[6], data4[7]);
}
