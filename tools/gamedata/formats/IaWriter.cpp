/*
 * The array sizes are fixed, so no check is needed.
 */
#include "formats/IaWriter.h"

Bytes WriteIa(const AiRecordTable& records) {
    ByteWriter w;
    for (const AiRecord& r : records)
        for (int16_t v : r) w.I16(v);
    return w.Take();
}
